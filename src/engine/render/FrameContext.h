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

    // Reference coordinates: origin at the screen's centre, y up, 1280 x 720.
    Vector2 ReferenceToWindow(Vector2 ref) const {
        return {centre.x + ref.x * scale, centre.y - ref.y * scale};
    }
    Vector2 WorldToWindow(Vector2 world) const;
    // Window pixels per world unit under the camera.
    float WorldScale() const;
    PixelRect ReferenceRectToWindow(Vector2 min, Vector2 max) const;
};

}  // namespace engine
