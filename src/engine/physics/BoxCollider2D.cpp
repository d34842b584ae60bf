/*
 * Turns a box's size and offset into one closed four-corner outline in body space; a size that
 * cannot make an area leaves an error and no outline.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/FieldReader.h"

namespace engine {

void BoxCollider2D::Load(FieldReader& fields) {
    Collider2D::Load(fields);
    if (fields.Has("size")) Size(fields.Vec2("size", m_vSize));
}

void BoxCollider2D::Describe(const Affine2& toBody, ColliderShape& shape) const {
    // Negating the whole test also rejects a NaN size, which fails both comparisons with 0.
    if (!(m_vSize.x > 0.0f && m_vSize.y > 0.0f && std::isfinite(m_vSize.x) &&
          std::isfinite(m_vSize.y))) {
        shape.error = fmt::format("box size {} x {} has no area", m_vSize.x, m_vSize.y);
        return;
    }
    const Vector2 h = m_vSize * 0.5f, o = Offset();
    shape.outlines.push_back(
        {toBody.Apply(o + Vector2{-h.x, -h.y}), toBody.Apply(o + Vector2{h.x, -h.y}),
         toBody.Apply(o + Vector2{h.x, h.y}), toBody.Apply(o + Vector2{-h.x, h.y})});
}

}  // namespace engine
