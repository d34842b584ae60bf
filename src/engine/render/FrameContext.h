// What a renderer needs while the frame is drawn: the backend and the mappings from world
// and reference-screen coordinates to window pixels.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;

// The reference screen every layout is made for.
inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

struct FrameContext {
    RenderBackend& backend;
    float scale = 1.0f;    // window pixels per reference pixel
    Vector2 centre;        // window pixel of the reference screen's centre
    const Camera* camera;  // may be null: then nothing of the world is drawn
    // The camera's view at the frame's start, so that no vertex asks its transform again.
    Vector2 eye;
    float viewWidth = 0.0f;  // world units across the view
    float viewHeight = 0.0f;

    // Reference coordinates: origin at the screen's centre, y up, 1280 x 720.
    Vector2 ReferenceToWindow(Vector2 ref) const {
        return {centre.x + ref.x * scale, centre.y - ref.y * scale};
    }
    Vector2 WorldToWindow(Vector2 world) const {
        const float vx = (world.x - eye.x) / viewWidth + 0.5f;
        const float vy = (world.y - eye.y) / viewHeight + 0.5f;
        return ReferenceToWindow({(vx - 0.5f) * kReferenceWidth, (vy - 0.5f) * kReferenceHeight});
    }
    // Window pixels per world unit under the camera.
    float WorldScale() const;
    PixelRect ReferenceRectToWindow(Vector2 min, Vector2 max) const;
};

}  // namespace engine
