/*
 * Breaks the object once on a hard enough contact: the hit makes the sound and the pieces at once,
 * then coDestroy removes the object after a delay.
 */
#include "stage/Breakable.h"

#include "app/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldReader.h"
#include "engine/physics/Collision2D.h"
#include "stage/StageClones.h"

void Breakable::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // With the default force of 2, a contact at exactly 2 breaks it and one at 1.9 does not.
    if (m_bBroken || collision.relativeVelocity.Magnitude() < ExplosionForce) return;
    m_bBroken = true;
    if (SoundManager::HasInstance()) SoundManager::instance()->PlaySound(eSound::EXPLODE, 0.5f);
    if (!prefabCreate.empty()) {
        StageClones::Create(prefabCreate, StageClones::Find(), transform().Position(), 0.0f);
    }
    StartCoroutine(coDestroy());
}

engine::Coroutine Breakable::coDestroy() {
    co_await engine::WaitForSeconds{DestroyDelay};
    engine::Destroy(&gameObject());
}

void Breakable::Load(engine::FieldReader& fields) {
    prefabCreate = fields.String("prefabCreate", prefabCreate);
    ExplosionForce = fields.Float("ExplosionForce", ExplosionForce);
    DestroyDelay = fields.Float("DestroyDelay", DestroyDelay);
}
