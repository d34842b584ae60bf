// A closed polygon outline, convex or not (the physics world splits concave ones).
#pragma once

#include "engine/physics/PointListCollider2D.h"

namespace engine {

class PolygonCollider2D : public PointListCollider2D {
  protected:
    void Describe(const Affine2& toBody, ColliderShape& shape) const override;
};

}  // namespace engine
