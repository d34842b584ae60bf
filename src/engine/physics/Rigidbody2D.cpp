/*
 * Gives game code a handle on one Box2D body that may not exist yet. Setters keep their value in a
 * field and pass it on when there is a body; motion getters read the body once it exists, and the
 * kept value or the transform before that. The physics world keeps m_pWorld and m_pBody, and is
 * asked to flush before work that needs the body up to date. Pushes made too early are summed in
 * pending fields.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Box2DTypes.h"
#include "engine/physics/PhysicsLog.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (m_pWorld != nullptr) m_pWorld->Remove(*this);
}

void Rigidbody2D::OnEnable() {
    gameObject().GetEngine().Service<PhysicsWorld>().Add(*this);
}

void Rigidbody2D::OnDisable() {
    if (m_pWorld != nullptr) m_pWorld->Remove(*this);
}

// The flush comes first because it may build or change the body, so m_pBody is read only
// afterwards. The result can still be null, and callers must handle that.
b2Body* Rigidbody2D::LiveBody() const {
    if (m_pWorld != nullptr) m_pWorld->Flush();
    return m_pBody;
}

// Brings the Box2D mass in line with m_bAutoMass and m_fMass. It starts from ResetMassData, so the
// result depends on the fixtures and not on a mass set earlier, and it can be run repeatedly.
// Bodies that are not dynamic have no mass in Box2D and are left alone.
void Rigidbody2D::ApplyMass() {
    m_bMassDirty = false;
    if (m_pBody == nullptr || m_pBody->GetType() != b2_dynamicBody) return;
    m_pBody->ResetMassData();
    if (m_bAutoMass) {
        // Shapes without area (or none at all) would leave a body that nothing can move.
        if (m_pBody->GetMass() <= 0.0f) {
            b2MassData unit;
            unit.mass = 1.0f;
            unit.center.SetZero();
            unit.I = 0.0f;
            m_pBody->SetMassData(&unit);
        }
        return;
    }
    // A set mass keeps the colliders' centre and spreads its inertia the same way.
    b2MassData shapes;
    m_pBody->GetMassData(&shapes);
    b2MassData data;
    data.center = shapes.center;
    data.mass = m_fMass;
    // Box2D gives inertia about the body's origin, so the part due to the centre's offset is taken
    // off before scaling and added back for the new mass. With shapes of mass 2, centre (1, 0) and
    // inertia 5, offset is 1 and own is 3; a set mass of 4 gives 3 * 2 + 4 * 1 = 10.
    const float offset = b2Dot(shapes.center, shapes.center);
    const float own = shapes.I - shapes.mass * offset;
    data.I = 0.0f;
    if (shapes.mass > 0.0f && own > 0.0f) {
        data.I = own * (m_fMass / shapes.mass) + m_fMass * offset;
        // The engine insists on a positive inertia about the centre once rounded.
        if (!(data.I - data.mass * offset > 0.0f)) data.I = 0.0f;
    }
    m_pBody->SetMassData(&data);
}

// SetType makes Box2D work out the mass from the fixtures again, which would lose a set mass, so
// ApplyMass must follow. The same holds for SetFixedRotation in FreezeRotation.
void Rigidbody2D::BodyType(RigidbodyType2D type) {
    m_eType = type;
    if (m_pBody != nullptr) {
        m_pBody->SetType(ToB2(type));
        ApplyMass();
    }
}

void Rigidbody2D::Simulated(bool simulated) {
    m_bSimulated = simulated;
    if (m_pBody != nullptr) m_pBody->SetEnabled(simulated);
}

void Rigidbody2D::GravityScale(float scale) {
    if (!CheckValue(*this, "gravity scale", scale)) return;
    m_fGravityScale = scale;
    if (m_pBody != nullptr) m_pBody->SetGravityScale(scale);
}

void Rigidbody2D::Drag(float drag) {
    if (!CheckValue(*this, "drag", drag, 0.0f)) return;
    m_fDrag = drag;
    if (m_pBody != nullptr) m_pBody->SetLinearDamping(drag);
}

void Rigidbody2D::AngularDrag(float drag) {
    if (!CheckValue(*this, "angular drag", drag, 0.0f)) return;
    m_fAngularDrag = drag;
    if (m_pBody != nullptr) m_pBody->SetAngularDamping(drag);
}

float Rigidbody2D::Mass() const {
    if (!m_bAutoMass) return m_fMass;
    const b2Body* body = LiveBody();
    if (body == nullptr) return m_fMass;
    // Box2D keeps a mass of 0 for static and kinematic bodies, so for those the fixtures' own
    // masses are summed to tell what the colliders weigh.
    if (body->GetType() == b2_dynamicBody) return body->GetMass();
    float mass = 0.0f;
    for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2MassData data;
        f->GetMassData(&data);
        mass += data.mass;
    }
    return mass;
}

void Rigidbody2D::Mass(float mass) {
    // Written as not above 0 so that NaN is refused as well; infinity is caught by the second
    // test.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        PhysicsError(gameObject(), fmt::format("mass {} is not above 0", mass));
        return;
    }
    m_fMass = mass;
    m_bAutoMass = false;
    ApplyMass();
}

void Rigidbody2D::UseAutoMass(bool autoMass) {
    m_bAutoMass = autoMass;
    ApplyMass();
}

void Rigidbody2D::FreezeRotation(bool freeze) {
    m_bFreezeRotation = freeze;
    if (m_pBody != nullptr) {
        m_pBody->SetFixedRotation(freeze);
        ApplyMass();
    }
}

Vector2 Rigidbody2D::Velocity() const {
    return m_pBody != nullptr ? FromB2(m_pBody->GetLinearVelocity()) : m_vVelocity;
}

void Rigidbody2D::Velocity(Vector2 velocity) {
    if (!CheckValue(*this, "velocity", velocity)) return;
    m_vVelocity = velocity;
    if (m_pBody != nullptr) m_pBody->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::AngularVelocity() const {
    return m_pBody != nullptr ? m_pBody->GetAngularVelocity() * math::kRad2Deg : m_fAngularVelocity;
}

void Rigidbody2D::AngularVelocity(float degreesPerSecond) {
    if (!CheckValue(*this, "angular velocity", degreesPerSecond)) return;
    m_fAngularVelocity = degreesPerSecond;
    if (m_pBody != nullptr) m_pBody->SetAngularVelocity(degreesPerSecond * math::kDeg2Rad);
}

Vector2 Rigidbody2D::Position() const {
    return m_pBody != nullptr ? FromB2(m_pBody->GetPosition()) : transform().Position().XY();
}

void Rigidbody2D::Position(Vector2 position) {
    if (!CheckValue(*this, "position", position)) return;
    // The transform keeps its z, which the 2D body does not know. It is written before TakeOver,
    // so that the world finds the new place there.
    transform().Position({position.x, position.y, transform().Position().z});
    if (m_pWorld != nullptr) m_pWorld->TakeOver(*this);
}

float Rigidbody2D::Rotation() const {
    return m_pBody != nullptr ? m_pBody->GetAngle() * math::kRad2Deg : transform().Rotation();
}

void Rigidbody2D::Rotation(float degrees) {
    if (!CheckValue(*this, "rotation", degrees)) return;
    transform().Rotation(degrees);
    if (m_pWorld != nullptr) m_pWorld->TakeOver(*this);
}

Vector2 Rigidbody2D::WorldCenterOfMass() const {
    const b2Body* body = LiveBody();
    return body != nullptr ? FromB2(body->GetWorldCenter()) : transform().Position().XY();
}

// Only notes the target, so a later call before it is used replaces the earlier one. Place and
// turn have separate flags, and one can be pending without the other.
void Rigidbody2D::MovePosition(Vector2 position) {
    if (!CheckValue(*this, "move target", position)) return;
    m_vMoveTarget = position;
    m_bMovePending = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!CheckValue(*this, "turn target", degrees)) return;
    m_fTurnTarget = degrees;
    m_bTurnPending = true;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!CheckValue(*this, "force", force)) return;
    b2Body* body = PushTarget(force, mode);
    if (body == nullptr) return;
    if (mode == ForceMode2D::Force) {
        body->ApplyForceToCenter(ToB2(force), true);
    } else {
        body->ApplyLinearImpulseToCenter(ToB2(force), true);
    }
}

b2Body* Rigidbody2D::PushTarget(Vector2 force, ForceMode2D mode) {
    b2Body* body = LiveBody();
    if (body == nullptr) {
        // Before the body exists (its object is still being built) the push waits for it.
        (mode == ForceMode2D::Force ? m_vPendingForce : m_vPendingImpulse) += force;
        return nullptr;
    }
    // A push on a disabled, static or kinematic body is dropped here, not saved for later.
    if (!m_bSimulated || body->GetType() != b2_dynamicBody) return nullptr;
    return body;
}

void Rigidbody2D::AddRelativeForce(Vector2 force, ForceMode2D mode) {
    if (!CheckValue(*this, "force", force)) return;
    // Rotation() reads the body, so a turn game code has just given the transform must reach it
    // first. At 90 degrees a force of (1, 0) becomes (0, 1).
    if (m_pWorld != nullptr) m_pWorld->TakeOver(*this);
    const float r = Rotation() * math::kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    AddForce({cs * force.x - sn * force.y, sn * force.x + cs * force.y}, mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
    if (!CheckValue(*this, "force", force) || !CheckValue(*this, "force position", position)) {
        return;
    }
    b2Body* body = PushTarget(force, mode);
    if (body == nullptr) return;
    if (mode == ForceMode2D::Force) {
        body->ApplyForce(ToB2(force), ToB2(position), true);
    } else {
        body->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!CheckValue(*this, "torque", torque)) return;
    b2Body* body = LiveBody();
    if (body == nullptr) {
        (mode == ForceMode2D::Force ? m_fPendingTorque : m_fPendingAngularImpulse) += torque;
        return;
    }
    if (!m_bSimulated || body->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Force) {
        body->ApplyTorque(torque, true);
    } else {
        body->ApplyAngularImpulse(torque, true);
    }
}

void Rigidbody2D::Sleep() {
    if (b2Body* body = LiveBody()) {
        // Box2D clears the velocity and gathered forces of a body put to sleep, so waking it does
        // not resume the motion.
        body->SetAwake(false);
    } else {
        m_bStartAsleep = true;
    }
}

void Rigidbody2D::WakeUp() {
    m_bStartAsleep = false;
    if (b2Body* body = LiveBody()) body->SetAwake(true);
}

bool Rigidbody2D::IsSleeping() const {
    return m_pBody != nullptr ? !m_pBody->IsAwake() : m_bStartAsleep;
}

// Goes through the setters, so template values meet the same checks as values from code. The Has
// tests leave absent fields as they are; for mass this matters most, because calling Mass() would
// switch the automatic mass off.
void Rigidbody2D::Load(FieldReader& fields) {
    if (fields.Has("bodyType")) {
        const std::string type = fields.String("bodyType");
        if (type == "Dynamic") {
            BodyType(RigidbodyType2D::Dynamic);
        } else if (type == "Kinematic") {
            BodyType(RigidbodyType2D::Kinematic);
        } else if (type == "Static") {
            BodyType(RigidbodyType2D::Static);
        } else {
            fields.Error(
                fmt::format("bodyType = \"{}\" is not Dynamic, Kinematic or Static", type));
        }
    }
    if (fields.Has("simulated")) Simulated(fields.Bool("simulated", m_bSimulated));
    if (fields.Has("gravityScale")) GravityScale(fields.Float("gravityScale", m_fGravityScale));
    if (fields.Has("drag")) Drag(fields.Float("drag", m_fDrag));
    if (fields.Has("angularDrag")) AngularDrag(fields.Float("angularDrag", m_fAngularDrag));
    if (fields.Has("mass")) Mass(fields.Float("mass", m_fMass));
    if (fields.Has("freezeRotation")) {
        FreezeRotation(fields.Bool("freezeRotation", m_bFreezeRotation));
    }
}

}  // namespace engine
