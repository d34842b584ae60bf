// What the scene "Game" holds: the stage camera with its wind and underwater children, the
// overlay camera, the "Clones" parent of spawned objects, and the level scene's manager with
// its screens.
#pragma once

namespace engine {
class Scene;
}

// Half the visible height of the stage camera, in world units: enough to see from the ground
// to the rope's ceiling on a stage whose camera stays level.
inline constexpr float kGameViewHalfHeight = 16.0f;

void BuildGameScene(engine::Scene& scene);
