// Draws a sprite (or a tinted shape) at its object's place, size, rotation and scale.
#pragma once

#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
  public:
    const engine::Sprite& Sprite() const { return m_sprite; }
    void Sprite(const engine::Sprite& sprite) { m_sprite = sprite; }
    const engine::Color& Color() const { return m_color; }
    void Color(const engine::Color& color) { m_color = color; }
    bool FlipX() const { return m_bFlipX; }
    void FlipX(bool flip) { m_bFlipX = flip; }
    // Draw size in world units (before the object's scale); the sprite's own size if unset.
    Vector2 Size() const;
    void Size(Vector2 size) { m_size = size; }

    void Render(FrameContext& frame) override;

  private:
    engine::Sprite m_sprite;
    engine::Color m_color;
    bool m_bFlipX = false;
    Vector2 m_size;  // zero: the sprite's own size
};

}  // namespace engine
