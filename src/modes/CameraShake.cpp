#include "modes/CameraShake.h"

#include <cmath>

#include "data/PrefsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

void CameraShake::Start(engine::Camera* camera) {
    if (camera == nullptr || PrefsManager::SHAKE_OFF()) return;
    engine::GameObject& object = camera->gameObject();
    auto* shake = object.GetComponent<CameraShake>();
    if (shake == nullptr) shake = object.AddComponent<CameraShake>();
    shake->Begin();
}

void CameraShake::Stop(engine::Camera* camera) {
    auto* shake = camera != nullptr ? camera->gameObject().GetComponent<CameraShake>() : nullptr;
    if (shake == nullptr) return;
    shake->TakeBack();
    shake->m_fLeft = 0.0f;
}

void CameraShake::Begin() {
    m_fLeft = SHAKE_SECONDS;
}

void CameraShake::Update() {
    TakeBack();
}

void CameraShake::LateUpdate() {
    TakeBack();
    if (m_fLeft <= 0.0f) return;
    // Real time: the death's slow motion must not stretch the shake.
    m_fLeft -= engine::Time::UnscaledDeltaTime();
    if (m_fLeft <= 0.0f) return;
    // Two sines of unrelated rates make a jitter with no pattern to see and no draw from
    // the game's random numbers, whose sequence seeded runs depend on.
    const float t = SHAKE_SECONDS - m_fLeft;
    const float fSize = SHAKE_AMPLITUDE * (m_fLeft / SHAKE_SECONDS);
    m_vApplied = {fSize * std::sin(t * 97.0f), fSize * std::sin(t * 71.0f + 1.3f), 0.0f};
    transform().Position(transform().Position() + m_vApplied);
}

void CameraShake::OnDisable() {
    TakeBack();
}

void CameraShake::TakeBack() {
    if (m_vApplied == engine::Vector3{}) return;
    transform().Position(transform().Position() - m_vApplied);
    m_vApplied = {};
}
