/*
 * Places a sprite's rectangle around its pivot in local units and hands it to DrawQuad.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

Vector2 SpriteRenderer::Size() const {
    return m_size.x > 0.0f || m_size.y > 0.0f ? m_size : m_sprite.WorldSize();
}

void SpriteRenderer::Render(FrameContext& frame) {
    const Vector2 size = Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // A centred pivot and size 2 x 1 give lo (-1, -0.5) and hi (1, 0.5).
    const Vector2 lo = {-m_sprite.pivot.x * size.x, -m_sprite.pivot.y * size.y};
    const float u0 = m_bFlipX ? 1.0f : 0.0f;
    DrawQuad(frame, m_sprite.texture, lo, lo + size, u0, 1.0f - u0, m_color);
}

}  // namespace engine
