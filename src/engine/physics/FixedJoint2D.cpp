/*
 * Describes a weld between two bodies and hands it to the physics world when that calls Create.
 * The setters check a value, store it and mark the joint for rebuilding, since each of them feeds
 * the weld's definition.
 */
#include "engine/physics/FixedJoint2D.h"

#include <box2d/box2d.h>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsLog.h"

namespace engine {

// A value that is not finite is logged and the old anchor stays, without a rebuild.
void FixedJoint2D::Anchor(Vector2 anchor) {
    if (!CheckValue(*this, "fixed joint anchor", anchor)) return;
    m_vAnchor = anchor;
    Rebuild();
}

void FixedJoint2D::Frequency(float hertz) {
    if (!CheckValue(*this, "fixed joint frequency", hertz, 0.0f)) return;
    m_fFrequency = hertz;
    Rebuild();
}

void FixedJoint2D::DampingRatio(float ratio) {
    if (!CheckValue(*this, "fixed joint damping ratio", ratio, 0.0f)) return;
    m_fDampingRatio = ratio;
    Rebuild();
}

void FixedJoint2D::Load(FieldReader& fields) {
    Joint2D::Load(fields);
    if (fields.Has("anchor")) Anchor(fields.Vec2("anchor", m_vAnchor));
    if (fields.Has("frequency")) Frequency(fields.Float("frequency", m_fFrequency));
    if (fields.Has("dampingRatio")) DampingRatio(fields.Float("dampingRatio", m_fDampingRatio));
}

b2Joint* FixedJoint2D::Create(b2World& world, b2Body& self, b2Body& other) {
    const Vector2 anchor = transform().TransformPoint(m_vAnchor);
    b2WeldJointDef def;
    // Initialize takes the local anchors and the reference angle from where the bodies are now, so
    // each rebuild holds them in their present relative placement.
    def.Initialize(&other, &self, {anchor.x, anchor.y});
    def.collideConnected = EnableCollision();
    if (m_fFrequency > 0.0f) {
        // Turns hertz into stiffness using the bodies' inertia, so their masses must be settled
        // first. With inertia 1, 2 hertz and ratio 0.5 this gives a stiffness of about 158 and a
        // damping of about 12.6. Skipped at 0 hertz, both stay 0 and the weld is rigid.
        b2AngularStiffness(def.stiffness, def.damping, m_fFrequency, m_fDampingRatio, &other,
                           &self);
    }
    return world.CreateJoint(&def);
}

}  // namespace engine
