// A circle around the object's place plus the offset.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
  public:
    float Radius() const { return m_fRadius; }
    void Radius(float radius) {
        m_fRadius = radius;
        ShapeChanged();
    }

    // The collider's fields and radius.
    void Load(FieldReader& fields);

  protected:
    // A scaled object scales the radius by its larger scale.
    void Describe(const Affine2& toBody, ColliderShape& shape) const override;

  private:
    float m_fRadius = 0.5f;
};

}  // namespace engine
