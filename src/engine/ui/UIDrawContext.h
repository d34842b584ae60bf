// What a widget needs to draw itself: the map from its local space to reference
// coordinates, the frame to draw into, and the colour its panels and state leave it.
#pragma once

#include <span>

#include "engine/core/Transform.h"
#include "engine/render/Color.h"
#include "engine/render/FrameContext.h"
#include "engine/ui/UIRect.h"

namespace engine {

struct UIDrawContext {
    FrameContext& frame;
    Affine2 toReference;
    // The widget's colour times its state tint, alpha multiplied by every panel above it.
    Color color;

    // A textured rectangle in local space. uv is a part of the texture measured from its
    // bottom-left corner, like local space.
    void Quad(TextureHandle texture, const UIRect& rect, const UIRect& uv, const Color& tint) const;
    // Triangles in local space; uvs as for Quad.
    void Triangles(TextureHandle texture, std::span<const Vector2> points,
                   std::span<const Vector2> uvs, std::span<const int> indices,
                   const Color& tint) const;
};

}  // namespace engine
