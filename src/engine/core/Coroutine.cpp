/*
 * Turns each co_await into a stored wait that is polled on every step. StepHandle walks down the
 * chain of nested sequences through promise_type::child, resumes the innermost one if its wait is
 * over, and carries on upwards when a nested one finishes. CoroutineRunner drives the sequences of
 * a component; stopping only marks an entry, and Sweep frees the marked ones when m_depth is zero.
 */
#include "engine/core/Coroutine.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

namespace {
const TimeState& Now() {
    return Time::State();
}

// Frame times add up in floats: a wait of 0.1 s at 50 frames a second must end on the
// fifth frame, not a frame late for a rounding error.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

std::suspend_always Coroutine::promise_type::await_transform(WaitForSeconds w) {
    wait = {Wait::Kind::GameTime, Now().time + w.seconds, 0, {}};
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = {Wait::Kind::RealTime, Now().realtimeSinceStartup + w.seconds, 0, {}};
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitFrames w) {
    // At least one frame passes: WaitFrames(0) awaited in frame 10 stores 11, not 10.
    wait = {Wait::Kind::Frame, 0.0, Now().frameCount + std::max(1, w.frames), {}};
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitUntil w) {
    wait = {Wait::Kind::Until, 0.0, 0, std::move(w.condition)};
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(Coroutine&& nested) {
    wait = {};
    // Taking the handle keeps the temporary's destructor from freeing the nested frame; from here
    // the promise owns it.
    child = std::exchange(nested.m_handle, {});
    return {};
}

bool Coroutine::Ready(const Wait& wait, const TimeState& now) {
    switch (wait.kind) {
        case Wait::Kind::None:
            return true;
        case Wait::Kind::GameTime:
            return now.time + kTimeTolerance >= wait.until;
        case Wait::Kind::RealTime:
            return now.realtimeSinceStartup + kTimeTolerance >= wait.until;
        case Wait::Kind::Frame:
            return now.frameCount >= wait.frame;
        case Wait::Kind::Until:
            return !wait.condition || wait.condition();
    }
    return true;
}

bool Coroutine::StepHandle(Handle h, const TimeState& now) {
    promise_type& p = h.promise();
    // Each call resumes a sequence at most once; a nested sequence it starts runs at once.
    bool resumed = false;
    while (!h.done()) {
        if (p.child) {
            // A nested sequence that ends in the call that started it finds resumed already true,
            // so the outer one goes on in the next pass. One that ends in a later pass lets the
            // outer one continue at once.
            if (!StepHandle(p.child, now)) return false;
            // child is cleared before the frame is freed, or ~promise_type would free it again.
            std::exchange(p.child, {}).destroy();
        } else if (resumed || !Ready(p.wait, now)) {
            return false;
        }
        p.wait = {};
        h.resume();
        resumed = true;
        if (!p.child) break;
    }
    return h.done();
}

bool Coroutine::Step(const TimeState& now) {
    if (Done()) return true;
    return StepHandle(m_handle, now);
}

CoroutineId CoroutineRunner::Start(Coroutine coroutine, const TimeState& now) {
    if (!coroutine.Valid()) return 0;
    const CoroutineId id = ++m_nextId;
    // Entries live on the heap, so entry stays valid when its sequence starts another and the
    // vector reallocates.
    m_entries.push_back(std::make_unique<Entry>(Entry{id, std::move(coroutine)}));
    Entry* entry = m_entries.back().get();
    StepEntry(*entry, now);
    Sweep();
    return id;
}

void CoroutineRunner::Stop(CoroutineId id) {
    for (auto& e : m_entries) {
        if (e->id == id) e->stopped = true;
    }
    Sweep();
}

void CoroutineRunner::StopAll() {
    for (auto& e : m_entries) e->stopped = true;
    Sweep();
}

std::size_t CoroutineRunner::Count() const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                  [](const auto& e) { return !e->stopped; }));
}

void CoroutineRunner::ResumeAll(const TimeState& now) {
    // Sequences started while resuming wait for the next pass.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count && i < m_entries.size(); ++i) {
        Entry* entry = m_entries[i].get();
        if (!entry->stopped) StepEntry(*entry, now);
    }
    Sweep();
}

void CoroutineRunner::StepEntry(Entry& entry, const TimeState& now) {
    // A counter, not a flag: a sequence may call Start on its own runner, and the inner Sweep must
    // not free the frame still running outside it.
    ++m_depth;
    if (entry.coroutine.Step(now)) entry.stopped = true;
    --m_depth;
}

void CoroutineRunner::Sweep() {
    if (m_depth > 0) return;
    std::erase_if(m_entries, [](const auto& e) { return e->stopped; });
}

}  // namespace engine
