// An open chain of line segments (ground lines, rails).
#pragma once

#include "engine/physics/PointListCollider2D.h"

namespace engine {

class EdgeCollider2D : public PointListCollider2D {
  protected:
    void Describe(const Affine2& toBody, ColliderShape& shape) const override;
};

}  // namespace engine
