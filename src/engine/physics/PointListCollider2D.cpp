/*
 * Reads a collider's points from its fields and hands them out in body space.
 */
#include "engine/physics/PointListCollider2D.h"

#include "engine/core/FieldReader.h"

namespace engine {

void PointListCollider2D::Load(FieldReader& fields) {
    Collider2D::Load(fields);
    if (fields.Has("points")) Points(fields.Points("points"));
}

std::vector<Vector2> PointListCollider2D::PointsInBody(const Affine2& toBody) const {
    std::vector<Vector2> points;
    points.reserve(m_points.size());
    // The offset is added first, so toBody transforms it too.
    for (const Vector2 p : m_points) points.push_back(toBody.Apply(p + Offset()));
    return points;
}

}  // namespace engine
