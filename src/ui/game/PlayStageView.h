// What every single-player play scene holds under its screens: the stage camera with its
// wind and underwater children, the overlay camera, the "Clones" parent of spawned objects
// and the scene's effects.
#pragma once

namespace engine {
class Camera;
}

// Half the visible height of the stage camera, in world units: enough to see from the ground
// to the rope's ceiling on a stage whose camera stays level.
inline constexpr float kGameViewHalfHeight = 16.0f;

struct PlayStageView {
    engine::Camera* cameraMain = nullptr;
    engine::Camera* cameraOverlay = nullptr;

    // Made in the scene being built.
    static PlayStageView Build();
};
