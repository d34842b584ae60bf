/*
 * Restarts a set of linked UI animations whenever the component is enabled, and can start a timer
 * that switches the object off. Load binds the references and the delay; OnEnable, OnDisable and
 * the coroutine share the pending flag, which tells whether the stored coroutine id still stands
 * for a waiting timer.
 */
#include "stage/TweenReset.h"

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/TweenWidth.h"
#include "engine/ui/UISpriteAnimation.h"

void TweenReset::OnEnable() {
    // The list needs one element type, so each pointer is cast to the common base; an unset
    // reference stays null through the cast and is skipped below.
    for (engine::UITweener* tween : {static_cast<engine::UITweener*>(_tweenPosition.Get()),
                                     static_cast<engine::UITweener*>(_tweenScale.Get()),
                                     static_cast<engine::UITweener*>(_tweenRotation.Get()),
                                     static_cast<engine::UITweener*>(_tweenAlpha.Get()),
                                     static_cast<engine::UITweener*>(_tweenColor.Get()),
                                     static_cast<engine::UITweener*>(_tweenWidth.Get())}) {
        if (tween == nullptr) continue;
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    if (engine::UISpriteAnimation* animation = _spriteAnimation.Get()) {
        animation->ResetToBeginning();
        animation->Play();
    }
    if (AutoDisableTime > 0.0f) {
        m_nDisableId = StartCoroutine(coAutoDisable());
        m_bDisablePending = true;
    }
}

void TweenReset::OnDisable() {
    // An object hidden early drops its timer, which could otherwise cut short the next showing.
    if (m_bDisablePending) StopCoroutine(m_nDisableId);
    m_bDisablePending = false;
}

engine::Coroutine TweenReset::coAutoDisable() {
    co_await engine::WaitForSeconds{AutoDisableTime};
    // Cleared before the object is hidden, so that OnDisable does not try to stop the coroutine
    // that is still running here.
    m_bDisablePending = false;
    gameObject().SetActive(false);
}

void TweenReset::Load(engine::FieldReader& fields) {
    fields.ComponentReference("_tweenPosition", _tweenPosition, "TweenPosition");
    fields.ComponentReference("_tweenScale", _tweenScale, "TweenScale");
    fields.ComponentReference("_tweenRotation", _tweenRotation, "TweenRotation");
    fields.ComponentReference("_tweenAlpha", _tweenAlpha, "TweenAlpha");
    fields.ComponentReference("_tweenColor", _tweenColor, "TweenColor");
    fields.ComponentReference("_tweenWidth", _tweenWidth, "TweenWidth");
    fields.ComponentReference("_spriteAnimation", _spriteAnimation, "UISpriteAnimation");
    AutoDisableTime = fields.Float("AutoDisableTime", AutoDisableTime);
}
