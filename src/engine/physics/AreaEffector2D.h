// Pushes every body overlapping the object's trigger colliders with a steady force (wind,
// currents).
#pragma once

#include "engine/physics/Effector2D.h"

namespace engine {

class FieldReader;

class AreaEffector2D : public Effector2D {
  public:
    // A negative magnitude pushes the opposite way.
    float ForceMagnitude() const { return m_fForceMagnitude; }
    void ForceMagnitude(float magnitude);
    // Degrees from the x axis, turned with the object unless the angle is global.
    float ForceAngle() const { return m_fForceAngle; }
    void ForceAngle(float degrees);
    bool UseGlobalAngle() const { return m_bGlobalAngle; }
    void UseGlobalAngle(bool global) { m_bGlobalAngle = global; }

    // Template fields: forceMagnitude, forceAngle, useGlobalAngle.
    void Load(FieldReader& fields);

  protected:
    void Apply() override;

  private:
    float m_fForceMagnitude = 0.0f;
    float m_fForceAngle = 0.0f;
    bool m_bGlobalAngle = false;
};

}  // namespace engine
