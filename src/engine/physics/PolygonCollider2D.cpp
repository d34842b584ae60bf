/*
 * Adds the points, offset and mapped to body space, as one outline.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/physics/ColliderShape.h"

namespace engine {

void PolygonCollider2D::Describe(const Affine2& toBody, ColliderShape& shape) const {
    shape.outlines.push_back(PointsInBody(toBody));
}

}  // namespace engine
