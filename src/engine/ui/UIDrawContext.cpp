/*
 * Quad builds four corners and passes them to Triangles, which converts points to window space and
 * hands vertices and indices to the backend.
 */
#include "engine/ui/UIDrawContext.h"

#include <vector>

namespace engine {

void UIDrawContext::Quad(TextureHandle texture, const UIRect& rect, const UIRect& uv,
                         const Color& tint) const {
    // Clockwise from (min.x, max.y); uvs follow the same order, so each corner keeps its own
    // coordinate. The two triangles share the diagonal from 0 to 2.
    const Vector2 points[4] = {
        {rect.min.x, rect.max.y}, rect.max, {rect.max.x, rect.min.y}, rect.min};
    const Vector2 uvs[4] = {{uv.min.x, uv.max.y}, uv.max, {uv.max.x, uv.min.y}, uv.min};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    Triangles(texture, points, uvs, indices, tint);
}

void UIDrawContext::Triangles(TextureHandle texture, std::span<const Vector2> points,
                              std::span<const Vector2> uvs, std::span<const int> indices,
                              const Color& tint) const {
    if (tint.a <= 0.0f || indices.empty()) return;
    // A backend without pixels still gets the texture and indices, but the vertex conversion is
    // skipped.
    if (!frame.backend.DrawsPixels()) {
        frame.backend.DrawGeometry(texture, {}, indices);
        return;
    }
    // One uv is read per point, so uvs must be at least as long as points.
    std::vector<Vertex> vertices(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Textures store their rows top first.
        vertices[i] = {frame.ReferenceToWindow(toReference.Apply(points[i])),
                       tint,
                       {uvs[i].x, 1.0f - uvs[i].y}};
    }
    frame.backend.DrawGeometry(texture, vertices, indices);
}

}  // namespace engine
