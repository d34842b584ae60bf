/*
 * Describes a circle as one centre and radius in body space, or as an error when the scaled radius
 * is unusable.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/FieldReader.h"

namespace engine {

void CircleCollider2D::Load(FieldReader& fields) {
    Collider2D::Load(fields);
    if (fields.Has("radius")) Radius(fields.Float("radius", m_fRadius));
}

void CircleCollider2D::Describe(const Affine2& toBody, ColliderShape& shape) const {
    // Scales of 2 and 3 turn a radius of 0.5 into 1.5; the shape stays round.
    const float scale = std::max(std::hypot(toBody.a, toBody.b), std::hypot(toBody.c, toBody.d));
    const float radius = m_fRadius * scale;
    if (!(radius > 0.0f && std::isfinite(radius))) {
        shape.error = fmt::format("circle radius {} (scaled {}) is not above 0", m_fRadius, radius);
        return;
    }
    shape.circles.push_back({toBody.Apply(Offset()), radius});
}

}  // namespace engine
