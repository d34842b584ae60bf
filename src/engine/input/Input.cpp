/*
 * Answers the game's input questions from the current engine's InputState. Button and key queries
 * share one path: the name or key becomes an InputButton, and Read asks the state about it. With
 * no current engine, buttons read as released, the text is empty and the pointer is a default
 * Vector2.
 */
#include "engine/input/Input.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {

const InputState* State() {
    return Engine::HasCurrent() ? &InputState::Get() : nullptr;
}

std::optional<InputButton> VirtualButton(std::string_view name) {
    if (name == "Fire1") return InputButton::Fire1;
    // The names already reported are kept in the engine's InputState, so without a current engine
    // nothing is logged.
    if (Engine::HasCurrent() && InputState::Get().FirstAskedFor(name)) {
        Log::Error("# unknown input button : {}", name);
    }
    return std::nullopt;
}

// Calls read only when both a button and a state exist; otherwise the answer is false.
template <class F>
bool Read(std::optional<InputButton> button, F&& read) {
    const InputState* state = State();
    return button && state != nullptr && read(*state, *button);
}

}  // namespace

bool Input::GetButton(std::string_view name) {
    return Read(VirtualButton(name), [](const InputState& s, InputButton b) { return s.Held(b); });
}
bool Input::GetButtonDown(std::string_view name) {
    return Read(VirtualButton(name), [](const InputState& s, InputButton b) { return s.Down(b); });
}
bool Input::GetButtonUp(std::string_view name) {
    return Read(VirtualButton(name), [](const InputState& s, InputButton b) { return s.Up(b); });
}

bool Input::GetKey(KeyCode key) {
    return Read(ButtonOf(key), [](const InputState& s, InputButton b) { return s.Held(b); });
}
bool Input::GetKeyDown(KeyCode key) {
    return Read(ButtonOf(key), [](const InputState& s, InputButton b) { return s.Down(b); });
}
bool Input::GetKeyUp(KeyCode key) {
    return Read(ButtonOf(key), [](const InputState& s, InputButton b) { return s.Up(b); });
}

std::string_view Input::TypedText() {
    const InputState* state = State();
    // The view points into the state's own string, so it must not be kept past the next commit.
    return state != nullptr ? std::string_view(state->Typed()) : std::string_view();
}

Vector2 Input::MousePosition() {
    const InputState* state = State();
    return state != nullptr ? state->PointerPosition() : Vector2{};
}

}  // namespace engine
