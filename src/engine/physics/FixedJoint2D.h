// Holds the body in its place relative to the connected body, or to the world.
#pragma once

#include "engine/physics/Joint2D.h"

namespace engine {

class FixedJoint2D : public Joint2D {
  public:
    // The point the two are held at, in the object's own space.
    Vector2 Anchor() const { return m_vAnchor; }
    void Anchor(Vector2 anchor);
    // 0 holds rigidly; above 0 the hold gives like a spring of that many hertz.
    float Frequency() const { return m_fFrequency; }
    void Frequency(float hertz);
    float DampingRatio() const { return m_fDampingRatio; }
    void DampingRatio(float ratio);

    // Template fields: the joint's, anchor, frequency, dampingRatio.
    void Load(FieldReader& fields);

  protected:
    b2Joint* Create(b2World& world, b2Body& self, b2Body& other) override;

  private:
    Vector2 m_vAnchor;
    float m_fFrequency = 0.0f;
    float m_fDampingRatio = 0.0f;
};

}  // namespace engine
