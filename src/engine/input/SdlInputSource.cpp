/*
 * Turns SDL events into queued input and plays the queue into InputState once per Collect. Handle
 * sorts each event by type and appends presses, releases, pointer positions and typed text to
 * m_pending, in the order they came. Beside the queue, m_held lists which control holds which
 * button, across frames, so that buttons can be let go when their releases will not come: on loss
 * of focus or when a pad is unplugged. Press and Release keep the two lists in step, so other code
 * here goes through them for buttons.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/core/Device.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The stick moves the focus like the arrows once pushed past the first mark, and lets go
// only back inside the second, so that a stick resting near the mark does not flicker.
constexpr Sint16 kStickPush = 16000;
constexpr Sint16 kStickRest = 8000;

InputControl Key(SDL_Keycode key) {
    return {InputDevice::Keyboard, key};
}

// Keys with the same meaning share a code, such as Enter and the keypad's Enter; a key that gets
// nullopt presses nothing through this table.
std::optional<KeyCode> KeyOf(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_r:
            return KeyCode::R;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        default:
            return std::nullopt;
    }
}

// A: the rope in a stage, the focused button in a menu. B or Back: back. The pad's cross
// moves the focus.
std::vector<InputButton> PadButtons(Uint8 button) {
    // One pad button may stand for several input buttons, and Handle presses or releases each of
    // them; an empty list means the button is ignored.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return {InputButton::Fire1, InputButton::KeyReturn};
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return {InputButton::KeyEscape};
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return {InputButton::KeyUp};
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return {InputButton::KeyDown};
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return {InputButton::KeyLeft};
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return {InputButton::KeyRight};
        default:
            return {};
    }
}

}  // namespace

SdlInputSource::SdlInputSource(Event<const SDL_Event&>& events)
    : m_subscription(events, [this](const SDL_Event& event) { Handle(event); }) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        // Set only on success, so that the destructor quits the subsystem only if this object
        // started it. Without pads, the mouse, touches and keys still work.
        m_bControllerSystem = true;
    } else {
        Log::Warning("# game pads cannot be used : {}", SDL_GetError());
    }
}

SdlInputSource::~SdlInputSource() {
    // The pads are closed while the controller subsystem they belong to is still running.
    for (SDL_GameController* controller : m_controllers) SDL_GameControllerClose(controller);
    if (m_bControllerSystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Queues the press for the next Collect and notes at once that this control holds the button. The
// pair is the identity: the space bar and the mouse can both hold Fire1, as two entries, and each
// is released on its own.
void SdlInputSource::Press(InputButton button, InputControl control) {
    m_pending.push_back({Kind::Press, button, control, 0.0f, 0.0f, {}});
    m_held.emplace_back(button, control);
}

// Keeps the coordinates as the event gave them; the kind tells Collect which scale they are in.
void SdlInputSource::PointerAt(Kind kind, float x, float y) {
    Pending pointer;
    pointer.kind = kind;
    pointer.x = x;
    pointer.y = y;
    m_pending.push_back(pointer);
}

// Queues a release even when the pair is not in m_held, and removes every equal entry from it. The
// control must be the same as in the press, or the entry stays behind and is released again on
// loss of focus.
void SdlInputSource::Release(InputButton button, InputControl control) {
    m_pending.push_back({Kind::Release, button, control, 0.0f, 0.0f, {}});
    std::erase(m_held, std::pair{button, control});
}

void SdlInputSource::ReleaseHeld(const std::function<bool(const InputControl&)>& which) {
    // Walks a copy, because Release erases from m_held and would invalidate the iteration.
    const auto held = m_held;
    for (const auto& [button, control] : held) {
        if (which(control)) Release(button, control);
    }
}

void SdlInputSource::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // Touches also arrive as mouse events; the finger events below carry them.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            PointerAt(Kind::WindowPointer, static_cast<float>(event.motion.x),
                      static_cast<float>(event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            // Queued before the button, so that the press or release takes place where the click
            // was, not where the pointer last stood.
            PointerAt(Kind::WindowPointer, static_cast<float>(event.button.x),
                      static_cast<float>(event.button.y));
            const InputControl mouse{InputDevice::Mouse, SDL_BUTTON_LEFT};
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                Press(InputButton::Fire1, mouse);
            } else {
                Release(InputButton::Fire1, mouse);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            PointerAt(Kind::TouchPointer, event.tfinger.x, event.tfinger.y);
            // Each finger is a control of its own: with two fingers down, m_held has two entries
            // for Fire1, and lifting one leaves the other.
            const InputControl finger{InputDevice::Touch, event.tfinger.fingerId};
            if (event.type == SDL_FINGERDOWN) Press(InputButton::Fire1, finger);
            if (event.type == SDL_FINGERUP) Release(InputButton::Fire1, finger);
            break;
        }
        case SDL_TEXTINPUT: {
            Pending typed;
            typed.kind = Kind::Text;
            typed.text = event.text.text;
            m_pending.push_back(std::move(typed));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode sym = event.key.keysym.sym;
            // A backspace held down keeps deleting.
            if (sym == SDLK_BACKSPACE && event.type == SDL_KEYDOWN) {
                Pending typed;
                typed.kind = Kind::Text;
                typed.text = "\b";
                m_pending.push_back(std::move(typed));
            }
            // Repeats stop here: the button is already down, and another Press would add a second
            // entry to m_held.
            if (event.key.repeat != 0) break;
            const bool down = event.type == SDL_KEYDOWN;
            auto apply = [&](InputButton button) {
                down ? Press(button, Key(sym)) : Release(button, Key(sym));
            };
            // Space acts twice under the same key control: as Fire1 here, and as the Space key
            // through KeyOf below.
            if (sym == SDLK_SPACE) apply(InputButton::Fire1);
            // Alt+Enter belongs to the window, not to the focused button.
            const bool bAltEnter = (event.key.keysym.mod & KMOD_ALT) != 0 && down;
            // Only the press is withheld, as bAltEnter is false for a key going up. If Enter went
            // down before Alt, its release still gets through and Return is not left held.
            if (const auto key = KeyOf(sym); key && !(bAltEnter && *key == KeyCode::Return)) {
                apply(ButtonOf(*key));
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Carries the pad's instance id, which the removal below compares to find what this
            // pad still holds.
            const InputControl pad{InputDevice::Controller, event.cbutton.which};
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            for (const InputButton button : PadButtons(event.cbutton.button)) {
                down ? Press(button, pad) : Release(button, pad);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            StickMoved(event.caxis.which, event.caxis.axis, event.caxis.value);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added pad, which is a device index; for a removed one it is an instance id.
            // The two are different numbers and cannot be swapped.
            AddController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // An unplugged pad sends no more releases, so whatever it still holds is let go here,
            // through the queue like any other release.
            ReleaseHeld([id = event.cdevice.which](const InputControl& control) {
                return control.device == InputDevice::Controller && control.id == id;
            });
            RemoveController(event.cdevice.which);
            break;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus are never reported.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseHeld([](const InputControl&) { return true; });
            }
            break;
        default:
            break;
    }
}

// Turns a stream of axis values into single presses and releases, using m_held as the memory of
// what the stick did before. Each axis drives two opposite arrows; axes other than the left
// stick's are ignored.
void SdlInputSource::StickMoved(std::int32_t pad, Uint8 axis, Sint16 value) {
    const InputControl stick{InputDevice::Controller, pad};
    std::pair<InputButton, InputButton> ends;  // the negative end, the positive end
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        ends = {InputButton::KeyLeft, InputButton::KeyRight};
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        ends = {InputButton::KeyUp, InputButton::KeyDown};  // SDL's y grows downwards
    } else {
        return;
    }
    // Acts only on a change: a stick kept at full tilt may report many values, but the arrow is
    // pressed once.
    auto hold = [&](InputButton button, bool bHold) {
        const bool bHeld =
            std::find(m_held.begin(), m_held.end(), std::pair{button, stick}) != m_held.end();
        if (bHold && !bHeld) Press(button, stick);
        if (!bHold && bHeld) Release(button, stick);
    };
    // The opposite end is let go first, so a stick flung from -20000 straight to 20000, with no
    // value near the middle, releases left before it presses right.
    if (value <= -kStickPush) {
        hold(ends.second, false);
        hold(ends.first, true);
    } else if (value >= kStickPush) {
        hold(ends.first, false);
        hold(ends.second, true);
    } else if (value > -kStickRest && value < kStickRest) {
        hold(ends.first, false);
        hold(ends.second, false);
    }
}

void SdlInputSource::AddController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warning("# cannot open game pad {} : {}", deviceIndex, SDL_GetError());
        return;
    }
    // Opening one twice hands back the same pad with one more reference.
    if (std::find(m_controllers.begin(), m_controllers.end(), controller) != m_controllers.end()) {
        SDL_GameControllerClose(controller);
        return;
    }
    m_controllers.push_back(controller);
    Log::Debug("> game pad : {}", SDL_GameControllerName(controller));
}

void SdlInputSource::RemoveController(std::int32_t instanceId) {
    // Matches by instance id, as the pads are stored without their index. The handle is closed and
    // its entry removed in the same step, so the destructor cannot close it a second time.
    std::erase_if(m_controllers, [instanceId](SDL_GameController* controller) {
        SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
        if (SDL_JoystickInstanceID(joystick) != instanceId) return false;
        SDL_GameControllerClose(controller);
        return true;
    });
}

// Plays the queue in the order of arrival, which keeps a pointer move ahead of its click and lets
// a press and release within one frame both reach the state. Positions are converted here, with
// the screen size of this frame.
void SdlInputSource::Collect(InputState& state) {
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    for (const Pending& p : m_pending) {
        switch (p.kind) {
            case Kind::Press:
                state.Press(p.button, p.control);
                break;
            case Kind::Release:
                state.Release(p.button, p.control);
                break;
            case Kind::WindowPointer:
                // SDL counts y down from the top and InputState up from the bottom: with a height
                // of 600, y = 100 becomes 500.
                state.Pointer({p.x, height - p.y});
                break;
            case Kind::TouchPointer:
                // A touch comes as fractions of the window: (0.5, 0.25) on 800 by 600 becomes
                // (400, 450).
                state.Pointer({p.x * width, (1.0f - p.y) * height});
                break;
            case Kind::Text:
                state.Type(p.text);
                break;
        }
    }
    // Only the queue is emptied; m_held stays, since a button can be down for many frames.
    m_pending.clear();
}

}  // namespace engine
