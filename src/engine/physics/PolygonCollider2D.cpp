#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/FieldReader.h"

namespace engine {

void PolygonCollider2D::Load(FieldReader& fields) {
    Collider2D::Load(fields);
    if (fields.Has("points")) Points(fields.Points("points"));
}

void PolygonCollider2D::Describe(const Affine2& toBody, ColliderShape& shape) const {
    std::vector<Vector2> outline;
    outline.reserve(m_points.size());
    for (const Vector2 p : m_points) outline.push_back(toBody.Apply(p + Offset()));
    shape.outlines.push_back(std::move(outline));
}

}  // namespace engine
