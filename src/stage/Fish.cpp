/*
 * Flies a fired object: Awake finds its body, Start pushes it along its own x axis, and each
 * FixedUpdate turns it to its velocity. SetForce has to come before Start, which reads the force
 * once.
 */
#include "stage/Fish.h"

#include <cmath>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "stage/StageClones.h"

void Fish::Awake() {
    m_Rigid2d = GetComponent<engine::Rigidbody2D>();
}

void Fish::SetForce(float fFireForce) {
    m_fFireForce = fFireForce;
    StartCoroutine(coRemove());
}

engine::Coroutine Fish::coRemove() {
    co_await engine::WaitForSeconds{LifeTime};
    StageClones::Remove(gameObject());
}

void Fish::Start() {
    engine::Rigidbody2D* body = m_Rigid2d.Get();
    if (body == nullptr) return;
    body->BodyType(engine::RigidbodyType2D::Dynamic);
    body->AddRelativeForce({m_fFireForce, 0.0f});
}

void Fish::FixedUpdate() {
    if (engine::Rigidbody2D* body = m_Rigid2d.Get()) {
        const engine::Vector2 v = body->Velocity();
        // atan2 gives radians and the body takes degrees: a velocity of (1, 1) turns it to 45.
        body->Rotation(std::atan2(v.y, v.x) * 57.29578f);
    }
    if (transform().LocalPosition().y < -7.0f) StageClones::Remove(gameObject());
}

void Fish::Load(engine::FieldReader& fields) {
    LifeTime = fields.Float("LifeTime", LifeTime);
    m_fFireForce = fields.Float("m_fFireForce", m_fFireForce);
}
