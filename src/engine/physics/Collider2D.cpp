/*
 * Holds a collider's settings and its membership in the physics world. Enabling adds it to the
 * world, and disabling or destroying it takes it out again. Setters build nothing themselves: they
 * mark the shape dirty and, while registered, tell the world that work is pending.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsLog.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
    if (m_pWorld != nullptr) m_pWorld->Remove(*this);
}

void Collider2D::Density(float density) {
    // A rejected value keeps the old density and leaves the shape unmarked.
    if (!CheckValue(*this, "collider density", density, 0.0f)) return;
    m_fDensity = density;
    ShapeChanged();
}

void Collider2D::Friction(float friction) {
    if (!CheckValue(*this, "collider friction", friction, 0.0f)) return;
    m_fFriction = friction;
    ShapeChanged();
}

void Collider2D::Bounciness(float bounciness) {
    if (!CheckValue(*this, "collider bounciness", bounciness, 0.0f)) return;
    m_fBounciness = bounciness;
    ShapeChanged();
}

const std::string& Collider2D::Tag() const {
    return gameObject().Tag();
}

bool Collider2D::CompareTag(std::string_view tag) const {
    return gameObject().CompareTag(tag);
}

int Collider2D::Layer() const {
    return gameObject().Layer();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    // The stored body counts only while registered with no attachment change pending. Otherwise,
    // and for scenery, whose stored body is null, the hierarchy is searched.
    if (m_pWorld != nullptr && m_pBody != nullptr && !m_bAttachDirty) return m_pBody;
    return PhysicsWorld::FindBody(gameObject());
}

void Collider2D::Load(FieldReader& fields) {
    // Absent fields keep their current values; present ones go through the setters and their
    // checks.
    if (fields.Has("isTrigger")) IsTrigger(fields.Bool("isTrigger", m_bTrigger));
    if (fields.Has("offset")) Offset(fields.Vec2("offset", m_vOffset));
    if (fields.Has("density")) Density(fields.Float("density", m_fDensity));
    if (fields.Has("friction")) Friction(fields.Float("friction", m_fFriction));
    if (fields.Has("bounciness")) Bounciness(fields.Float("bounciness", m_fBounciness));
}

void Collider2D::OnEnable() {
    gameObject().GetEngine().Service<PhysicsWorld>().Add(*this);
}

void Collider2D::OnDisable() {
    if (m_pWorld != nullptr) m_pWorld->Remove(*this);
}

void Collider2D::ShapeChanged() {
    m_bShapeDirty = true;
    if (m_pWorld != nullptr) m_pWorld->MarkPending();
}

void Collider2D::Describe(const Affine2&, ColliderShape&) const {}

}  // namespace engine
