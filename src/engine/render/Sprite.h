// A picture to draw: a texture with its size in pixels and how many pixels make a world unit.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct Sprite {
    TextureHandle texture;
    float pixelsPerUnit = 100.0f;
    Vector2 pivot{0.5f, 0.5f};  // 0..1 within the picture, from its bottom-left

    bool Valid() const { return texture.Valid(); }
    Vector2 PixelSize() const {
        return {static_cast<float>(texture.width), static_cast<float>(texture.height)};
    }
    // Size in world units at scale 1.
    Vector2 WorldSize() const { return PixelSize() / pixelsPerUnit; }
};

}  // namespace engine
