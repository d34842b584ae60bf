/*
 * OnEnable only raises a flag; the next Update lowers it and restarts the effect, so each showing
 * plays once.
 */
#include "creature/EffectPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UITweener.h"

void EffectPlayer::OnEnable() {
    m_bPending = true;
}

void EffectPlayer::Update() {
    if (!m_bPending) return;
    m_bPending = false;
    Replay();
}

void EffectPlayer::Replay() {
    for (engine::ParticleSystem* particles :
         gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
        // Drops particles left from the last showing, which a reused copy would otherwise still
        // carry.
        particles->Clear();
        particles->Play();
    }
    for (engine::UITweener* tween : gameObject().GetComponentsInChildren<engine::UITweener>(true)) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}
