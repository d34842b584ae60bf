/*
 * Keeps the settings of a pivot joint and turns them into a Box2D revolute joint when the physics
 * world calls Create. Changes to the anchors go through Rebuild, because Box2D fixes them at
 * creation; limits and motor values are stored and also passed straight to a joint that exists.
 * Angles are degrees on this side and radians on Box2D's, converted at each crossing.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <fmt/format.h>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsLog.h"

namespace engine {

namespace {
// The cast is unchecked and relies on Create making nothing but revolute joints; callers test
// Joint() for null before they use the result.
b2RevoluteJoint* Revolute(b2Joint* joint) {
    return static_cast<b2RevoluteJoint*>(joint);
}
}  // namespace

void HingeJoint2D::Anchor(Vector2 anchor) {
    if (!CheckValue(*this, "hinge anchor", anchor)) return;
    m_vAnchor = anchor;
    Rebuild();
}

// Giving the point by hand ends the automatic mode, otherwise Create would overwrite it at the
// next build.
void HingeJoint2D::ConnectedAnchor(Vector2 anchor) {
    if (!CheckValue(*this, "hinge connected anchor", anchor)) return;
    m_vConnectedAnchor = anchor;
    m_bAutoConnectedAnchor = false;
    Rebuild();
}

void HingeJoint2D::AutoConfigureConnectedAnchor(bool automatic) {
    m_bAutoConnectedAnchor = automatic;
    Rebuild();
}

// Switched on the live joint, not by a rebuild, which would take the present pose as the new zero
// angle.
void HingeJoint2D::UseLimits(bool use) {
    m_bUseLimits = use;
    if (Joint() != nullptr) Revolute(Joint())->EnableLimit(use);
}

void HingeJoint2D::Limits(float lowerDegrees, float upperDegrees) {
    if (!CheckValue(*this, "hinge lower angle", lowerDegrees) ||
        !CheckValue(*this, "hinge upper angle", upperDegrees)) {
        return;
    }
    // Box2D requires lower <= upper. A reversed pair is refused whole, so both old limits stay.
    if (lowerDegrees > upperDegrees) {
        PhysicsError(gameObject(), fmt::format("hinge limits {} to {} are the wrong way round",
                                               lowerDegrees, upperDegrees));
        return;
    }
    m_fLowerAngle = lowerDegrees;
    m_fUpperAngle = upperDegrees;
    if (Joint() != nullptr) {
        Revolute(Joint())->SetLimits(lowerDegrees * math::kDeg2Rad, upperDegrees * math::kDeg2Rad);
    }
}

// Measured from the relative pose at the last build; 0 while the joint is not built.
float HingeJoint2D::JointAngle() const {
    return Joint() != nullptr ? Revolute(Joint())->GetJointAngle() * math::kRad2Deg : 0.0f;
}

void HingeJoint2D::UseMotor(bool use) {
    m_bUseMotor = use;
    if (Joint() != nullptr) Revolute(Joint())->EnableMotor(use);
}

void HingeJoint2D::MotorSpeed(float degreesPerSecond) {
    if (!CheckValue(*this, "hinge motor speed", degreesPerSecond)) return;
    m_fMotorSpeed = degreesPerSecond;
    if (Joint() != nullptr) Revolute(Joint())->SetMotorSpeed(degreesPerSecond * math::kDeg2Rad);
}

void HingeJoint2D::MaxMotorTorque(float torque) {
    if (!CheckValue(*this, "hinge motor torque", torque, 0.0f)) return;
    m_fMaxMotorTorque = torque;
    if (Joint() != nullptr) Revolute(Joint())->SetMaxMotorTorque(torque);
}

void HingeJoint2D::Load(FieldReader& fields) {
    Joint2D::Load(fields);
    if (fields.Has("anchor")) Anchor(fields.Vec2("anchor", m_vAnchor));
    // The field must be present before the setter runs, since calling it turns the automatic
    // anchor off.
    if (fields.Has("connectedAnchor")) {
        ConnectedAnchor(fields.Vec2("connectedAnchor", m_vConnectedAnchor));
    }
    if (fields.Has("useLimits")) UseLimits(fields.Bool("useLimits", m_bUseLimits));
    // Both ends are set in one call, with the current value standing in for a missing one. Set
    // singly from 0 and 0, a lower limit of 20 would be refused before an upper limit of 45
    // arrived.
    if (fields.Has("lowerAngle") || fields.Has("upperAngle")) {
        Limits(fields.Float("lowerAngle", m_fLowerAngle),
               fields.Float("upperAngle", m_fUpperAngle));
    }
    if (fields.Has("useMotor")) UseMotor(fields.Bool("useMotor", m_bUseMotor));
    if (fields.Has("motorSpeed")) MotorSpeed(fields.Float("motorSpeed", m_fMotorSpeed));
    if (fields.Has("maxMotorTorque")) {
        MaxMotorTorque(fields.Float("maxMotorTorque", m_fMaxMotorTorque));
    }
}

b2Joint* HingeJoint2D::Create(b2World& world, b2Body& self, b2Body& other) {
    const Vector2 anchor = transform().TransformPoint(m_vAnchor);
    const Rigidbody2D* connected = ConnectedBody();
    Vector2 connectedWorld = anchor;
    if (m_bAutoConnectedAnchor) {
        // The computed point is stored, so ConnectedAnchor() reports what the joint was built
        // with.
        m_vConnectedAnchor =
            connected != nullptr ? connected->transform().InverseTransformPoint(anchor) : anchor;
    } else {
        // A point given by hand may lie away from the anchor in the world; the solver then pulls
        // the two together.
        connectedWorld = connected != nullptr
                             ? connected->transform().TransformPoint(m_vConnectedAnchor)
                             : m_vConnectedAnchor;
    }
    b2RevoluteJointDef def;
    def.bodyA = &other;
    def.bodyB = &self;
    def.localAnchorA = other.GetLocalPoint({connectedWorld.x, connectedWorld.y});
    def.localAnchorB = self.GetLocalPoint({anchor.x, anchor.y});
    // Makes the present pose angle zero, from which limits count. With this body at 30 degrees and
    // the other at 10 the reference is 20; turning this body to 50 then reads as 20.
    def.referenceAngle = self.GetAngle() - other.GetAngle();
    def.collideConnected = EnableCollision();
    def.enableLimit = m_bUseLimits;
    def.lowerAngle = m_fLowerAngle * math::kDeg2Rad;
    def.upperAngle = m_fUpperAngle * math::kDeg2Rad;
    def.enableMotor = m_bUseMotor;
    def.motorSpeed = m_fMotorSpeed * math::kDeg2Rad;
    def.maxMotorTorque = m_fMaxMotorTorque;
    return world.CreateJoint(&def);
}

}  // namespace engine
