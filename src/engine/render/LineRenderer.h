// Draws a polyline with a width and colour that run from its start to its end.
#pragma once

#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

// Keeps the points of a line with one width and one colour for each end. The setters only store
// what they are given, and drawing happens when Render is called through the Renderer base.
class LineRenderer : public Renderer {
  public:
    int PositionCount() const { return static_cast<int>(m_points.size()); }
    // A negative count gives an empty line. Growing keeps the present points and appends default
    // ones: going from 2 to 4 leaves the first two as they were.
    void PositionCount(int count) { m_points.resize(count > 0 ? count : 0); }
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& point);
    // Refers to the line's own list, so resizing or replacing the points can invalidate iterators
    // a caller has kept.
    const std::vector<Vector3>& Positions() const { return m_points; }
    void SetPositions(std::vector<Vector3> points) { m_points = std::move(points); }

    // Points in world space, or in the object's own space.
    bool UseWorldSpace() const { return m_bWorldSpace; }
    void UseWorldSpace(bool world) { m_bWorldSpace = world; }
    void Width(float start, float end) {
        m_fStartWidth = start;
        m_fEndWidth = end;
    }
    float StartWidth() const { return m_fStartWidth; }
    float EndWidth() const { return m_fEndWidth; }
    void Colors(const Color& start, const Color& end) {
        m_startColor = start;
        m_endColor = end;
    }
    const Color& StartColor() const { return m_startColor; }
    const Color& EndColor() const { return m_endColor; }

    void Render(FrameContext& frame) override;

  private:
    std::vector<Vector3> m_points;
    bool m_bWorldSpace = true;
    float m_fStartWidth = 0.1f;
    float m_fEndWidth = 0.1f;
    Color m_startColor;
    Color m_endColor;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace engine
