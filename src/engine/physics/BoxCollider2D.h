// An axis-aligned box in the object's own space (it turns with the object).
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
  public:
    Vector2 Size() const { return m_vSize; }
    void Size(Vector2 size) {
        m_vSize = size;
        ShapeChanged();
    }

    // The collider's fields and size "w h".
    void Load(FieldReader& fields);

  protected:
    void Describe(const Affine2& toBody, ColliderShape& shape) const override;

  private:
    Vector2 m_vSize{1.0f, 1.0f};
};

}  // namespace engine
