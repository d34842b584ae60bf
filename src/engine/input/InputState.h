// The running engine's input for the current frame, committed by the input system at the
// frame's start, and what sources reported since, waiting for the next commit.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/InputControl.h"

namespace engine {

class InputState final : public EngineService {
  public:
    static InputState& Get();

    // From sources, in the order things happened.
    void Press(InputButton button, InputControl control);
    void Release(InputButton button, InputControl control);
    // Screen pixels, origin bottom-left.
    void Pointer(Vector2 screen) { m_pendingPointer = screen; }
    // Text typed on the keyboard, UTF-8; a backspace is '\b'.
    void Type(std::string_view text) { m_pendingTyped += text; }

    // Makes what was reported the frame's input. A button changes at most once per frame,
    // so a press and release between two frames still gives a frame down and a frame up;
    // the change left over waits for the next commit.
    void Commit();

    bool Held(InputButton button) const { return At(button).bHeld; }
    bool Down(InputButton button) const { return At(button).bDown; }
    bool Up(InputButton button) const { return At(button).bUp; }
    Vector2 PointerPosition() const { return m_pointer; }
    const std::string& Typed() const { return m_typed; }

    // True the first time an unknown button name is asked for, so that it is said once.
    bool FirstAskedFor(std::string_view unknownName);

  private:
    struct Change {
        InputControl control;
        bool bPressed = false;
    };
    struct Button {
        std::vector<Change> pending;
        std::vector<InputControl> held;  // the controls down, as of the changes applied
        bool bHeld = false;
        bool bDown = false;
        bool bUp = false;
    };
    const Button& At(InputButton button) const {
        return m_buttons[static_cast<std::size_t>(button)];
    }
    static void Commit(Button& button);

    std::array<Button, kInputButtonCount> m_buttons;
    Vector2 m_pointer;
    Vector2 m_pendingPointer;
    std::string m_typed;
    std::string m_pendingTyped;
    std::set<std::string, std::less<>> m_unknownNames;
};

}  // namespace engine
