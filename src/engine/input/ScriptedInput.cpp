/*
 * Keeps scripted events sorted by frame, so that Collect can play the ones due from the front of
 * the list and drop them in one cut. The constructor, Press, Release and Tap all go through Add,
 * which alone inserts and so alone keeps the order.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

ScriptedInput::ScriptedInput(std::vector<ScriptedInputEvent> events) {
    for (ScriptedInputEvent& event : events) Add(std::move(event));
}

void ScriptedInput::Add(ScriptedInputEvent event) {
    // The first place after every event of the same frame: with events at 3, 5 and 8, a new one
    // for 5 goes in before the 8, so a press and release added for one frame play in that order.
    const auto at = std::upper_bound(
        m_events.begin(), m_events.end(), event.frame,
        [](int frame, const ScriptedInputEvent& other) { return frame < other.frame; });
    m_events.insert(at, std::move(event));
}

void ScriptedInput::Press(int frame, std::optional<Vector2> pointer, InputButton button) {
    Add({frame, true, pointer, button});
}

void ScriptedInput::Release(int frame, std::optional<Vector2> pointer, InputButton button) {
    Add({frame, false, pointer, button});
}

void ScriptedInput::Tap(int frame, int frames, std::optional<Vector2> pointer) {
    Press(frame, pointer);
    // At least one frame lies between the two: Tap(10, 0) goes down at 10 and up at 11.
    Release(FrameAfter(frame, std::max(frames, 1)), pointer);
}

void ScriptedInput::Collect(InputState& state) {
    const int now = Time::FrameCount();
    std::size_t played = 0;
    for (; played < m_events.size() && m_events[played].frame <= now; ++played) {
        const ScriptedInputEvent& event = m_events[played];
        if (event.pointer) state.Pointer(*event.pointer);
        const InputControl control{InputDevice::Script, 0};
        if (event.bDown) {
            state.Press(event.button, control);
        } else {
            state.Release(event.button, control);
        }
    }
    // Erased after the loop, in one go, since the loop still indexes the list.
    m_events.erase(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(played));
}

}  // namespace engine
