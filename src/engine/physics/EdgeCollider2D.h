// An open chain of line segments (ground lines, rails).
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
  public:
    const std::vector<Vector2>& Points() const { return m_points; }
    void Points(std::vector<Vector2> points) {
        m_points = std::move(points);
        ShapeChanged();
    }

    // The collider's fields and points "x y; x y; ...".
    void Load(FieldReader& fields);

  protected:
    void Describe(const Affine2& toBody, ColliderShape& shape) const override;

  private:
    std::vector<Vector2> m_points;
};

}  // namespace engine
