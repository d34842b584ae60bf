// The names input is read by: the virtual button "Fire1" and the keys the game asks about,
// and the physical control (a mouse button, a finger, a key, a pad) that moved one.
#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// Keys the game asks about by name; Escape is the back key, Return presses the focused
// button, the arrows move the focus, R restarts a stage; the left Control key held makes the
// makers' test steps bigger.
enum class KeyCode { Escape, Space, Return, R, Up, Down, Left, Right, LeftControl };

// What sources press and release: the virtual button, then one per key code in its order.
enum class InputButton {
    Fire1,
    KeyEscape,
    KeySpace,
    KeyReturn,
    KeyR,
    KeyUp,
    KeyDown,
    KeyLeft,
    KeyRight,
    KeyLeftControl
};
inline constexpr int kInputButtonCount = 10;

constexpr InputButton ButtonOf(KeyCode key) {
    return static_cast<InputButton>(static_cast<int>(key) + 1);
}

enum class InputDevice { Mouse, Touch, Keyboard, Controller, Script };

// A button is held while any of its controls is, so a mouse press and the space bar
// overlapping give one press, not two.
struct InputControl {
    InputDevice device = InputDevice::Script;
    std::int64_t id = 0;  // the finger, key or pad
    auto operator<=>(const InputControl&) const = default;
};

}  // namespace engine
