/*
 * Start begins a single wait of m_LifeTime seconds, after which the object is handed to
 * StageClones; later changes to m_LifeTime have no effect.
 */
#include "stage/LifeTime.h"

#include "engine/core/FieldReader.h"
#include "stage/StageClones.h"

void LifeTime::Start() {
    if (m_LifeTime > 0) StartCoroutine(coRemove());
}

engine::Coroutine LifeTime::coRemove() {
    co_await engine::WaitForSeconds{static_cast<float>(m_LifeTime)};
    StageClones::Remove(gameObject());
}

void LifeTime::Load(engine::FieldReader& fields) {
    m_LifeTime = fields.Int("m_LifeTime", m_LifeTime);
}
