#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/FieldReader.h"

namespace engine {

void EdgeCollider2D::Load(FieldReader& fields) {
    Collider2D::Load(fields);
    if (fields.Has("points")) Points(fields.Points("points"));
}

void EdgeCollider2D::Describe(const Affine2& toBody, ColliderShape& shape) const {
    std::vector<Vector2> chain;
    chain.reserve(m_points.size());
    for (const Vector2 p : m_points) chain.push_back(toBody.Apply(p + Offset()));
    shape.chains.push_back(std::move(chain));
}

}  // namespace engine
