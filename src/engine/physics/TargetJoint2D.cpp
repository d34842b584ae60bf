/*
 * Ties a point of the body to a world target through a Box2D mouse joint. Setters keep their value
 * and pass target and force limit to a joint that exists; Create reads the kept values when one is
 * made. Later changes of frequency and damping ratio reach the joint through PreStep, which turns
 * them into stiffness and damping again.
 */
#include "engine/physics/TargetJoint2D.h"

#include <box2d/box2d.h>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsLog.h"

namespace engine {

void TargetJoint2D::Anchor(Vector2 anchor) {
    if (!CheckValue(*this, "target joint anchor", anchor)) return;
    m_vAnchor = anchor;
    // A mouse joint's anchor on the body is fixed when it is made, so a new anchor needs a new
    // joint.
    Rebuild();
}

void TargetJoint2D::Target(Vector2 target) {
    if (!CheckValue(*this, "target joint target", target)) return;
    m_vTarget = target;
    m_bTargetSet = true;
    if (auto* joint = static_cast<b2MouseJoint*>(Joint())) joint->SetTarget({target.x, target.y});
}

void TargetJoint2D::MaxForce(float force) {
    if (!CheckValue(*this, "target joint max force", force, 0.0f)) return;
    m_fMaxForce = force;
    if (auto* joint = static_cast<b2MouseJoint*>(Joint())) joint->SetMaxForce(force);
}

void TargetJoint2D::Frequency(float hertz) {
    if (!CheckValue(*this, "target joint frequency", hertz, 0.0f)) return;
    if (hertz == 0.0f) {
        // With no spring the joint would only brake the body, never pull it.
        PhysicsError(gameObject(), "target joint frequency must be above 0");
        return;
    }
    m_fFrequency = hertz;
}

void TargetJoint2D::DampingRatio(float ratio) {
    if (CheckValue(*this, "target joint damping ratio", ratio, 0.0f)) m_fDampingRatio = ratio;
}

void TargetJoint2D::Load(FieldReader& fields) {
    Joint2D::Load(fields);
    if (fields.Has("anchor")) Anchor(fields.Vec2("anchor", m_vAnchor));
    if (fields.Has("target")) Target(fields.Vec2("target", m_vTarget));
    if (fields.Has("maxForce")) MaxForce(fields.Float("maxForce", m_fMaxForce));
    if (fields.Has("frequency")) Frequency(fields.Float("frequency", m_fFrequency));
    if (fields.Has("dampingRatio")) DampingRatio(fields.Float("dampingRatio", m_fDampingRatio));
}

b2Joint* TargetJoint2D::Create(b2World& world, b2Body& self, b2Body& other) {
    const Vector2 anchor = transform().TransformPoint(m_vAnchor);
    b2MouseJointDef def;
    // A mouse joint pulls only body B, so this object's body must be that one.
    def.bodyA = &other;
    def.bodyB = &self;
    def.collideConnected = EnableCollision();
    def.target.Set(anchor.x, anchor.y);  // fixes the anchor on the body
    def.maxForce = m_fMaxForce;
    b2LinearStiffness(def.stiffness, def.damping, m_fFrequency, m_fDampingRatio, &other, &self);
    auto* joint = static_cast<b2MouseJoint*>(world.CreateJoint(&def));
    if (m_bTargetSet) {
        // The target may move only now: given in the def, it would have become the anchor.
        joint->SetTarget({m_vTarget.x, m_vTarget.y});
    } else {
        m_vTarget = anchor;
    }
    return joint;
}

void TargetJoint2D::PreStep() {
    // The spring follows the body's mass, which changes with its colliders.
    auto* joint = static_cast<b2MouseJoint*>(Joint());
    float stiffness = 0.0f, damping = 0.0f;
    // For a body of mass 2 held against a static one, at 5 Hz and ratio 1, stiffness is 2 * (2 *
    // pi * 5)^2, about 1974, and damping is 2 * 2 * 31.4, about 126.
    b2LinearStiffness(stiffness, damping, m_fFrequency, m_fDampingRatio, joint->GetBodyA(),
                      joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
}

}  // namespace engine
