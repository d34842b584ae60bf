// Carries the bodies touching the object's solid colliders along their surface, like a
// conveyor belt (friction does the carrying).
#pragma once

#include "engine/physics/Effector2D.h"

namespace engine {

class FieldReader;

class SurfaceEffector2D : public Effector2D {
  public:
    // Along the surface: positive carries what touches it clockwise round its outline, so
    // rightwards along its top.
    float Speed() const { return m_fSpeed; }
    void Speed(float speed);

    // Template field: speed.
    void Load(FieldReader& fields);

  protected:
    void Apply() override;
    void Release() override;

  private:
    void SetContactSpeed(float speed) const;

    float m_fSpeed = 0.0f;
};

}  // namespace engine
