/*
 * Turns a line of points into a ribbon with two vertices per point and two triangles per segment,
 * passed to the backend in one call. Indices come first because they depend only on the point
 * count. One pass then finds window positions and running lengths, and a second derives sides,
 * widths and colours from them. The index and vertex buffers are members, refilled on each Render.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? m_points[index] : Vector3{};
}

void LineRenderer::SetPosition(int index, const Vector3& point) {
    if (index >= 0 && index < PositionCount()) m_points[index] = point;
}

void LineRenderer::Render(FrameContext& frame) {
    const int n = PositionCount();
    if (n < 2) return;
    m_indices.clear();
    for (int i = 1; i < n; ++i) {
        const int b = 2 * (i - 1);
        // Point k owns vertices 2k and 2k + 1. For i = 2, b is 2 and the triangles are 2, 3, 4 and
        // 3, 5, 4, sharing the edge 3-4.
        m_indices.insert(m_indices.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
    }
    // Unseen, a line is only the triangles the backend counts.
    if (!frame.backend.DrawsPixels()) {
        frame.backend.DrawGeometry({}, {}, m_indices);
        return;
    }
    // Total length, so that width and colour run along the line, not by point count.
    std::vector<Vector2> window(n);
    std::vector<float> along(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        const Vector2 p =
            m_bWorldSpace ? m_points[i].XY() : transform().TransformPoint(m_points[i].XY());
        window[i] = frame.WorldToWindow(p);
        if (i > 0) along[i] = along[i - 1] + (window[i] - window[i - 1]).Magnitude();
    }
    // When all points coincide the length is 0; dividing by 1 instead keeps t at 0.
    const float total = along[n - 1] > 0.0f ? along[n - 1] : 1.0f;
    const float pixels = frame.WorldScale();

    m_vertices.clear();
    for (int i = 0; i < n; ++i) {
        // The side direction at a point averages the two segments meeting there.
        const Vector2 in = i > 0 ? (window[i] - window[i - 1]).Normalized() : Vector2{};
        const Vector2 out = i + 1 < n ? (window[i + 1] - window[i]).Normalized() : Vector2{};
        Vector2 dir = (in + out).Normalized();
        // Where the line turns straight back the two directions cancel, so the outgoing segment
        // decides alone, or the incoming one if that is too short.
        if (dir.Magnitude() < 0.5f) dir = out.Magnitude() > 0.5f ? out : in;
        const Vector2 side{-dir.y, dir.x};
        const float t = along[i] / total;
        // Widths are in world units: 0.2 at 72 pixels per unit puts each vertex 7.2 pixels from
        // the line.
        const float half = 0.5f * pixels * (m_fStartWidth + (m_fEndWidth - m_fStartWidth) * t);
        const Color color = Color::Lerp(m_startColor, m_endColor, t);
        m_vertices.push_back({window[i] + side * half, color, {t, 0}});
        m_vertices.push_back({window[i] - side * half, color, {t, 1}});
    }
    frame.backend.DrawGeometry({}, m_vertices, m_indices);
}

}  // namespace engine
