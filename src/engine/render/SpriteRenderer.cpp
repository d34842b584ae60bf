#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

Vector2 SpriteRenderer::Size() const {
    return m_size.x > 0.0f || m_size.y > 0.0f ? m_size : m_sprite.WorldSize();
}

void SpriteRenderer::Render(FrameContext& frame) {
    const Vector2 size = Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (!frame.backend.DrawsPixels()) {
        frame.backend.DrawGeometry(m_sprite.texture, {}, indices);
        return;
    }
    const Transform& t = transform();
    const Vector2 lo = {-m_sprite.pivot.x * size.x, -m_sprite.pivot.y * size.y};
    const Vector2 hi = lo + size;
    const Vector2 corners[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
    const float u0 = m_bFlipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const Vector2 uvs[4] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        quad[i] = {frame.WorldToWindow(t.TransformPoint(corners[i])), m_color, uvs[i]};
    }
    frame.backend.DrawGeometry(m_sprite.texture, quad, indices);
}

}  // namespace engine
