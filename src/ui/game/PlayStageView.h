// What every single-player play scene holds under its screens: the stage camera with its
// wind and underwater children, the overlay camera, the "Clones" parent of spawned objects
// and the scene's effects.
#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

// Half the visible height of the stage camera, in world units: enough to see from the ground
// to the rope's ceiling on a stage whose camera stays level.
inline constexpr float kGameViewHalfHeight = 16.0f;

// The water's tint under the sea, over the background and behind the stage: the ground, the
// hazards and the creature keep their own colours.
inline constexpr engine::Color kUnderWaterTint = engine::Color::Rgb(0x1E6FB8, 0.28f);
inline constexpr int kUnderWaterOrder = -70;

struct PlayStageView {
    engine::Camera* cameraMain = nullptr;
    engine::Camera* cameraOverlay = nullptr;

    // Made in the scene being built.
    static PlayStageView Build();
    // The view, and the scene's manager on an object of that name, looking through it.
    template <class Manager>
    static Manager& BuildWith(const char* name) {
        const PlayStageView view = Build();
        auto* manager = engine::NewObject(name).AddComponent<Manager>();
        manager->cameraMain = view.cameraMain;
        manager->cameraOverlay = view.cameraOverlay;
        return *manager;
    }
};
