// Lets the body turn about a point shared with the connected body (or fixed in the world),
// optionally within angle limits and driven by a motor.
#pragma once

#include "engine/physics/Joint2D.h"

namespace engine {

class HingeJoint2D : public Joint2D {
  public:
    // The pivot in the object's own space.
    Vector2 Anchor() const { return m_vAnchor; }
    void Anchor(Vector2 anchor);
    // The pivot in the connected body's own space (in the world without one); by default
    // wherever the anchor is when the joint is made.
    Vector2 ConnectedAnchor() const { return m_vConnectedAnchor; }
    void ConnectedAnchor(Vector2 anchor);
    bool AutoConfigureConnectedAnchor() const { return m_bAutoConnectedAnchor; }
    void AutoConfigureConnectedAnchor(bool automatic);

    // The body's turn relative to the connected one, in degrees, within [lower, upper].
    bool UseLimits() const { return m_bUseLimits; }
    void UseLimits(bool use);
    float LowerAngle() const { return m_fLowerAngle; }
    float UpperAngle() const { return m_fUpperAngle; }
    void Limits(float lowerDegrees, float upperDegrees);
    float JointAngle() const;

    bool UseMotor() const { return m_bUseMotor; }
    void UseMotor(bool use);
    // Degrees per second, with at most that torque.
    float MotorSpeed() const { return m_fMotorSpeed; }
    void MotorSpeed(float degreesPerSecond);
    float MaxMotorTorque() const { return m_fMaxMotorTorque; }
    void MaxMotorTorque(float torque);

    // Template fields: the joint's, anchor, connectedAnchor, useLimits, lowerAngle,
    // upperAngle, useMotor, motorSpeed, maxMotorTorque.
    void Load(FieldReader& fields);

  protected:
    b2Joint* Create(b2World& world, b2Body& self, b2Body& other) override;

  private:
    Vector2 m_vAnchor;
    Vector2 m_vConnectedAnchor;
    bool m_bAutoConnectedAnchor = true;
    bool m_bUseLimits = false;
    float m_fLowerAngle = 0.0f, m_fUpperAngle = 0.0f;
    bool m_bUseMotor = false;
    float m_fMotorSpeed = 0.0f;
    float m_fMaxMotorTorque = 10000.0f;
};

}  // namespace engine
