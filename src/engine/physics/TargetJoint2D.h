// Pulls a point of the body towards a target in the world, like a spring with a capped
// force (the rope's pull on a hand).
#pragma once

#include "engine/physics/Joint2D.h"

namespace engine {

class TargetJoint2D : public Joint2D {
  public:
    // The point pulled, in the object's own space.
    Vector2 Anchor() const { return m_vAnchor; }
    void Anchor(Vector2 anchor);
    // Until set, the target is where the anchor was when the joint was made.
    Vector2 Target() const { return m_vTarget; }
    void Target(Vector2 target);
    float MaxForce() const { return m_fMaxForce; }
    void MaxForce(float force);
    // Spring frequency in hertz (above 0) and damping ratio (0 = none, 1 = critical).
    float Frequency() const { return m_fFrequency; }
    void Frequency(float hertz);
    float DampingRatio() const { return m_fDampingRatio; }
    void DampingRatio(float ratio);

    // Template fields: anchor, target, maxForce, frequency, dampingRatio.
    void Load(FieldReader& fields);

  protected:
    b2Joint* Create(b2World& world, b2Body& self, b2Body& other) override;
    bool UsesConnectedBody() const override { return false; }
    void PreStep() override;

  private:
    Vector2 m_vAnchor;
    Vector2 m_vTarget;
    bool m_bTargetSet = false;
    float m_fMaxForce = 1000.0f;
    float m_fFrequency = 5.0f;
    float m_fDampingRatio = 1.0f;
};

}  // namespace engine
