// What the game reads of the player's input in the current frame: the primary press "Fire1"
// (left mouse button, touch, space bar, a pad's south button), the pointer and keys.
// Everything reads as released while no input system runs.
#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/InputControl.h"

namespace engine {

class Input {
  public:
    // By virtual button name; an unknown name reads as released, with an error line once.
    static bool GetButton(std::string_view name);
    // Pressed in this frame / released in this frame: true for exactly one frame.
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // The text typed in this frame, UTF-8, with '\b' for each backspace.
    static std::string_view TypedText();

    // The mouse or the last touch, in screen pixels with the origin at the bottom left.
    static Vector2 MousePosition();
};

}  // namespace engine
