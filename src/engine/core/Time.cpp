/*
 * Answers time queries from the current engine's TimeState, or from a static one with default
 * values when no engine is current. The getters share State, while the time scale setter writes
 * through Mutable.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
TimeState& Mutable() {
    static TimeState idle;
    return Engine::HasCurrent() ? Engine::Current().TimeNow() : idle;
}
}  // namespace

const TimeState& Time::State() {
    return Mutable();
}

// Code that scales by this value works unchanged in frame updates and fixed steps; GameTime
// switches the same way.
float Time::DeltaTime() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return State().fixedDeltaTime;
}
float Time::TimeScale() {
    return State().timeScale;
}
void Time::TimeScale(float scale) {
    // A negative scale is stored as 0.
    Mutable().timeScale = scale < 0.0f ? 0.0f : scale;
}
double Time::GameTime() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::UnscaledTime() {
    return State().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return State().realtimeSinceStartup;
}
// Has no idle fallback, unlike the other queries: an engine must be current.
double Time::WallNow() {
    return Engine::Current().Clock().Now();
}
int Time::FrameCount() {
    return State().frameCount;
}

}  // namespace engine
