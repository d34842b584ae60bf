/*
 * Keeps a freeze flag and a slow-motion countdown, and Apply turns the two into the engine's one
 * time scale.
 */
#include "modes/PlayClock.h"

#include "engine/core/Time.h"

void PlayClock::Freeze() {
    // A repeated Freeze keeps the first start, so Thaw answers the whole pause.
    if (!m_bFrozen) m_dFrozenAt = engine::Time::WallNow();
    m_bFrozen = true;
    Apply();
}

double PlayClock::Thaw() {
    if (!m_bFrozen) return 0.0;
    m_bFrozen = false;
    Apply();
    return engine::Time::WallNow() - m_dFrozenAt;
}

void PlayClock::SlowDown() {
    m_fSlowLeft = DEATH_SECONDS;
    Apply();
}

void PlayClock::Update() {
    if (m_fSlowLeft <= 0.0f || m_bFrozen) return;
    // Counted in unscaled time: at scale 0.3, scaled time would stretch the 0.6 seconds to 2.
    m_fSlowLeft -= engine::Time::UnscaledDeltaTime();
    if (m_fSlowLeft <= 0.0f) Apply();
}

void PlayClock::Reset() {
    m_bFrozen = false;
    m_fSlowLeft = 0.0f;
    Apply();
}

void PlayClock::Apply() const {
    engine::Time::TimeScale(m_bFrozen ? 0.0f : IsSlow() ? DEATH_SCALE : 1.0f);
}
