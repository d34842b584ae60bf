/*
 * Queues what sources report and turns it into one frame's input on Commit. Until then, queries
 * keep giving the previous commit's values.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <utility>

namespace engine {

InputState& InputState::Get() {
    return Engine::Current().Service<InputState>();
}

void InputState::Press(InputButton button, InputControl control) {
    m_buttons[static_cast<std::size_t>(button)].pending.push_back({control, true});
}

void InputState::Release(InputButton button, InputControl control) {
    m_buttons[static_cast<std::size_t>(button)].pending.push_back({control, false});
}

bool InputState::FirstAskedFor(std::string_view unknownName) {
    // The set refuses a name it already holds, so only the first request gives true.
    return m_unknownNames.emplace(unknownName).second;
}

void InputState::Commit() {
    for (Button& button : m_buttons) Commit(button);
    m_pointer = m_pendingPointer;
    // Leaves the pending text empty, so typed text lasts one frame.
    m_typed = std::exchange(m_pendingTyped, {});
}

void InputState::Commit(Button& button) {
    button.bDown = false;
    button.bUp = false;
    std::size_t used = 0;
    // Applies changes until the held state flips. With mouse press, space press and mouse release
    // queued, the first commit stops after the mouse press; the second takes the other two and the
    // button stays held.
    while (used < button.pending.size()) {
        const Change& change = button.pending[used++];
        const auto found = std::find(button.held.begin(), button.held.end(), change.control);
        if (change.bPressed && found == button.held.end()) button.held.push_back(change.control);
        if (!change.bPressed && found != button.held.end()) button.held.erase(found);
        const bool held = !button.held.empty();
        if (held != button.bHeld) {
            button.bHeld = held;
            (held ? button.bDown : button.bUp) = true;
            break;
        }
    }
    button.pending.erase(button.pending.begin(), button.pending.begin() + used);
}

}  // namespace engine
