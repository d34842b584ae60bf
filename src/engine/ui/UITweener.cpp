#include "engine/ui/UITweener.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

namespace {
// Frame times are floats: a run of 0.02 s frames should end a 0.1 s tween on the fifth.
constexpr double kSlack = 1e-6;
}  // namespace

float UITweener::Ease(float t) const {
    switch (m_eMethod) {
        case UITweenMethod::EaseIn:
            return t * t;
        case UITweenMethod::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case UITweenMethod::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
        case UITweenMethod::Linear:
            break;
    }
    return t;
}

void UITweener::Sample(float factor) {
    Apply(Ease(math::Clamp(factor, 0.0f, 1.0f)));
}

void UITweener::ResetToBeginning() {
    m_dDelayLeft = -1.0;
    m_dFactor = m_nDirection > 0 ? 0.0 : 1.0;
    Sample(Factor());
}

void UITweener::Play(bool forward) {
    m_nDirection = forward ? 1 : -1;
    Enabled(true);
}

void UITweener::Update() {
    double dt = m_bIgnoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (m_dDelayLeft < 0.0) m_dDelayLeft = m_fDelay;
    if (m_dDelayLeft > 0.0) {
        m_dDelayLeft -= dt;
        if (m_dDelayLeft > kSlack) return;
        dt = std::max(0.0, -m_dDelayLeft);  // the part of the frame after the delay
        m_dDelayLeft = 0.0;
    }
    m_dFactor += (m_fDuration > 0.0f ? dt / m_fDuration : 1.0) * m_nDirection;

    if (m_eStyle == UITweenStyle::Once) {
        const bool done = m_nDirection > 0 ? m_dFactor >= 1.0 - kSlack : m_dFactor <= kSlack;
        if (done) {
            m_dFactor = m_nDirection > 0 ? 1.0 : 0.0;
            Sample(Factor());
            // Disabled first, so that a handler may play the tween again.
            Enabled(false);
            OnFinished.Invoke();
            return;
        }
    } else if (m_eStyle == UITweenStyle::Loop) {
        if (m_dFactor > 1.0 + kSlack) m_dFactor -= std::floor(m_dFactor);
        if (m_dFactor < -kSlack) m_dFactor -= std::floor(m_dFactor);
    } else {
        // Back and forth: bounce off either end.
        if (m_dFactor > 1.0) {
            m_dFactor = 2.0 - m_dFactor;
            m_nDirection = -1;
        } else if (m_dFactor < 0.0) {
            m_dFactor = -m_dFactor;
            m_nDirection = 1;
        }
    }
    Sample(Factor());
}

}  // namespace engine
