/*
 * Keeps each renderer listed in the RenderWorld for as long as it exists, and turns a local
 * rectangle into the two textured triangles that derived renderers draw.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Renderer::Renderer() {
    RenderWorld::Get().Add(this);
}
Renderer::~Renderer() {
    RenderWorld::Get().Remove(this);
}

void Renderer::DrawQuad(FrameContext& frame, TextureHandle texture, Vector2 lo, Vector2 hi,
                        float u0, float u1, Color color) const {
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (!frame.backend.DrawsPixels()) {
        // No corners are worked out for a backend without pixels; the six indices alone still
        // stand for two triangles.
        frame.backend.DrawGeometry(texture, {}, indices);
        return;
    }
    const Transform& t = transform();
    // Clockwise from the top left; v is 0 along the top edge.
    const Vector2 corners[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
    const Vector2 uvs[4] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        quad[i] = {frame.WorldToWindow(t.TransformPoint(corners[i])), color, uvs[i]};
    }
    frame.backend.DrawGeometry(texture, quad, indices);
}

}  // namespace engine
