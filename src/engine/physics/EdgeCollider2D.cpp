/*
 * Adds the collider's points, brought into the body's space, to the shape as one chain.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/physics/ColliderShape.h"

namespace engine {

void EdgeCollider2D::Describe(const Affine2& toBody, ColliderShape& shape) const {
    shape.chains.push_back(PointsInBody(toBody));
}

}  // namespace engine
