// Base of the colliders whose shape is a list of points in the object's own space (outlines
// and chains), read from templates as "x y; x y; ...".
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PointListCollider2D : public Collider2D {
  public:
    const std::vector<Vector2>& Points() const { return m_points; }
    void Points(std::vector<Vector2> points) {
        m_points = std::move(points);
        ShapeChanged();
    }

    // The collider's fields and "points".
    void Load(FieldReader& fields);

  protected:
    // The points with the offset, in the body's space.
    std::vector<Vector2> PointsInBody(const Affine2& toBody) const;

  private:
    std::vector<Vector2> m_points;
};

}  // namespace engine
