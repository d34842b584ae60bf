/*
 * Hands SDL events to an SdlInputSource and checks what the static Input queries report frame by
 * frame. Small builders make the events, and SdlInput joins a headless game, an input system and
 * the source, passing events on before it runs a frame. A table takes single controls through
 * press, hold and release; later tests cover what depends on earlier events, such as shared
 * buttons, stick travel and lost focus. The last test sends a virtual pad's events through SDL's
 * queue and an engine Event, in place of direct calls to Handle.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "support/HeadlessGame.h"

using engine::Input;
using engine::KeyCode;

namespace {

// SDL counts y downwards from the top of the window. A plain mouse has which 0 here, while
// SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
SDL_Event MouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A repeat other than 0 marks the further key-down events sent while a key is kept down.
SDL_Event Key(bool down, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// Finger positions are fractions of the window, 0 to 1, not pixels.
SDL_Event Finger(bool down, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event PadButton(bool down, Uint8 button, SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    return e;
}

// The value runs from -32768 to 32767; on the vertical axis, positive is down.
SDL_Event Stick(Uint8 axis, Sint16 value, SDL_JoystickID pad = 3) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// A headless game (1280 x 720) whose input comes from SDL events handed over by the test.
struct SdlInput {
    // The order of the members matters: the system is built from the game and the source is added
    // to the system, and they go away in reverse.
    testing_support::HeadlessGame game;
    engine::InputSystem system{game.Engine()};
    engine::SdlInputSource& source = system.AddSource<engine::SdlInputSource>();

    // Events go in before the frame runs, so a press shows in that same frame. With no events, a
    // frame passes with the controls as they were.
    void Frame(const std::vector<SDL_Event>& events = {}) {
        for (const SDL_Event& e : events) source.Handle(e);
        game.RunFrames(1);
    }
};

// One function builds both the press and the release, so a case cannot pair events of two
// different controls.
struct MappingCase {
    const char* name;
    std::function<SDL_Event(bool down)> event;
    bool bFire1;
    std::optional<KeyCode> key;  // the key it reads as, besides "Fire1"
};

// A key left out of this list is not checked for stray presses, so a new mapped key belongs here
// too.
constexpr KeyCode kEveryKey[] = {KeyCode::Escape, KeyCode::Space, KeyCode::Return, KeyCode::R,
                                 KeyCode::Up,     KeyCode::Down,  KeyCode::Left,   KeyCode::Right};

// Each key reads as held (or down, or up) exactly when it is the case's.
template <class Read>
void ExpectKeys(const MappingCase& c, Read read) {
    for (const KeyCode key : kEveryKey) {
        // An empty optional equals no key, so a case without one demands that every listed key
        // reads false.
        EXPECT_EQ(read(key), c.key == key) << "key " << static_cast<int>(key);
    }
}

void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.name;
}

class SdlMapping : public testing::TestWithParam<MappingCase> {};

// Takes three frames: press, hold and release. The down edge must show in the first alone and the
// up edge in the third, and after the release nothing may still read as held.
TEST_P(SdlMapping, PressesAndReleasesTheMappedButtons) {
    const MappingCase& c = GetParam();
    SdlInput input;
    input.Frame({c.event(true)});
    EXPECT_EQ(Input::GetButtonDown("Fire1"), c.bFire1);
    EXPECT_EQ(Input::GetButton("Fire1"), c.bFire1);
    ExpectKeys(c, [](KeyCode k) { return Input::GetKeyDown(k); });
    // Nothing is sent, so the hold must last by itself while the down edge ends.
    input.Frame();
    EXPECT_EQ(Input::GetButton("Fire1"), c.bFire1);
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    ExpectKeys(c, [](KeyCode k) { return Input::GetKey(k); });
    input.Frame({c.event(false)});
    EXPECT_EQ(Input::GetButtonUp("Fire1"), c.bFire1);
    ExpectKeys(c, [](KeyCode k) { return Input::GetKeyUp(k); });
    EXPECT_FALSE(Input::GetButton("Fire1"));
    for (const KeyCode key : kEveryKey) EXPECT_FALSE(Input::GetKey(key));
}

// Some controls give both "Fire1" and a key, as the space bar and the pad's south button do. Cases
// with false and {} are controls that must stay silent, such as the right mouse button or the
// right stick. StickDown is let go at 3000 instead of 0, as a stick at rest seldom reads exactly
// zero.
INSTANTIATE_TEST_SUITE_P(
    Events, SdlMapping,
    testing::Values(
        MappingCase{
            "LeftMouse", [](bool d) { return MouseButton(d, SDL_BUTTON_LEFT, 5, 5); }, true, {}},
        MappingCase{
            "RightMouse", [](bool d) { return MouseButton(d, SDL_BUTTON_RIGHT, 5, 5); }, false, {}},
        // SDL's mouse copy of a touch: the finger events already carry it.
        MappingCase{"MouseFromTouch",
                    [](bool d) { return MouseButton(d, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID); },
                    false,
                    {}},
        MappingCase{"Touch", [](bool d) { return Finger(d, 7, 0.5f, 0.5f); }, true, {}},
        MappingCase{"SpaceBar", [](bool d) { return Key(d, SDLK_SPACE); }, true, KeyCode::Space},
        MappingCase{"Escape", [](bool d) { return Key(d, SDLK_ESCAPE); }, false, KeyCode::Escape},
        MappingCase{"Enter", [](bool d) { return Key(d, SDLK_RETURN); }, false, KeyCode::Return},
        MappingCase{"KeypadEnter", [](bool d) { return Key(d, SDLK_KP_ENTER); }, false,
                    KeyCode::Return},
        MappingCase{"R", [](bool d) { return Key(d, SDLK_r); }, false, KeyCode::R},
        MappingCase{"Up", [](bool d) { return Key(d, SDLK_UP); }, false, KeyCode::Up},
        MappingCase{"Down", [](bool d) { return Key(d, SDLK_DOWN); }, false, KeyCode::Down},
        MappingCase{"Left", [](bool d) { return Key(d, SDLK_LEFT); }, false, KeyCode::Left},
        MappingCase{"Right", [](bool d) { return Key(d, SDLK_RIGHT); }, false, KeyCode::Right},
        MappingCase{"OtherKey", [](bool d) { return Key(d, SDLK_a); }, false, {}},
        MappingCase{"PadSouth", [](bool d) { return PadButton(d, SDL_CONTROLLER_BUTTON_A); }, true,
                    KeyCode::Return},
        MappingCase{"PadEast", [](bool d) { return PadButton(d, SDL_CONTROLLER_BUTTON_B); }, false,
                    KeyCode::Escape},
        MappingCase{"PadBack", [](bool d) { return PadButton(d, SDL_CONTROLLER_BUTTON_BACK); },
                    false, KeyCode::Escape},
        MappingCase{"PadCrossUp",
                    [](bool d) { return PadButton(d, SDL_CONTROLLER_BUTTON_DPAD_UP); }, false,
                    KeyCode::Up},
        MappingCase{"PadCrossRight",
                    [](bool d) { return PadButton(d, SDL_CONTROLLER_BUTTON_DPAD_RIGHT); }, false,
                    KeyCode::Right},
        MappingCase{"PadStart",
                    [](bool d) { return PadButton(d, SDL_CONTROLLER_BUTTON_START); },
                    false,
                    {}},
        MappingCase{"StickLeft",
                    [](bool d) { return Stick(SDL_CONTROLLER_AXIS_LEFTX, d ? -30000 : 0); }, false,
                    KeyCode::Left},
        MappingCase{"StickDown",
                    [](bool d) { return Stick(SDL_CONTROLLER_AXIS_LEFTY, d ? 20000 : 3000); },
                    false, KeyCode::Down},
        MappingCase{"RightStick",
                    [](bool d) { return Stick(SDL_CONTROLLER_AXIS_RIGHTX, d ? 30000 : 0); },
                    false,
                    {}}),
    [](const testing::TestParamInfo<MappingCase>& info) { return info.param.name; });

TEST(SdlInputSource, PointerIsInScreenPixelsFromTheBottomLeft) {
    SdlInput input;
    input.Frame({MouseButton(true, SDL_BUTTON_LEFT, 10, 20)});
    // The height is 720 and y is turned over: 720 - 20 = 700.
    EXPECT_EQ(Input::MousePosition(), (engine::Vector2{10.0f, 700.0f}));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 1279;
    motion.motion.y = 0;
    input.Frame({motion});
    // Window row 0 is the top edge, so it becomes the full height, 720.
    EXPECT_EQ(Input::MousePosition(), (engine::Vector2{1279.0f, 720.0f}));

    input.Frame({Finger(true, 1, 0.25f, 0.25f)});
    // x is 0.25 * 1280 = 320 and y is 720 - 0.25 * 720 = 540.
    EXPECT_EQ(Input::MousePosition(), (engine::Vector2{320.0f, 540.0f}));
}

TEST(SdlInputSource, OverlappingControlsMakeOnePress) {
    SdlInput input;
    input.Frame({MouseButton(true, SDL_BUTTON_LEFT, 0, 0)});
    // Space goes down before the mouse button comes up, so one control or the other holds "Fire1"
    // throughout. It therefore stays held with no new edge, though Space as a key has its own down
    // edge.
    input.Frame({Key(true, SDLK_SPACE), MouseButton(false, SDL_BUTTON_LEFT, 0, 0)});
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    input.Frame({Key(true, SDLK_SPACE, 1)});  // key repeat
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    // Only the last control to let go releases the button.
    input.Frame({Key(false, SDLK_SPACE)});
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

// Pressing and letting go have separate marks, so a stick trembling around one value does not
// press again and again: 20000 presses, 12000 still holds, and 19000 after that is no new press.
TEST(SdlInputSource, TheStickLetsGoOnlyNearTheMiddleAndSwingsAcross) {
    SdlInput input;
    input.Frame({Stick(SDL_CONTROLLER_AXIS_LEFTX, 20000)});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Right));
    input.Frame({Stick(SDL_CONTROLLER_AXIS_LEFTX, 12000)});  // between the marks: still held
    EXPECT_TRUE(Input::GetKey(KeyCode::Right));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Right));
    input.Frame({Stick(SDL_CONTROLLER_AXIS_LEFTX, 19000)});  // pushed again: no second press
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Right));
    // A single event carries both changes; they belong to two keys, so both edges show in the same
    // frame.
    input.Frame({Stick(SDL_CONTROLLER_AXIS_LEFTX, -25000)});  // straight across
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Right));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Left));
}

TEST(SdlInputSource, AltEnterIsNoPressOfTheFocusedButton) {
    SdlInput input;
    SDL_Event altEnter = Key(true, SDLK_RETURN);
    altEnter.key.keysym.mod = KMOD_LALT;
    input.Frame({altEnter});
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    // Comes without the Alt flag, as when Alt is let go first. The press was never taken, so the
    // release must make no up edge.
    input.Frame({Key(false, SDLK_RETURN)});
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
}

TEST(SdlInputSource, LosingTheFocusReleasesWhatIsHeld) {
    SdlInput input;
    // Holds one control for "Fire1" and one for a key, so both kinds must be let go.
    input.Frame({Finger(true, 1, 0.5f, 0.5f), Key(true, SDLK_ESCAPE)});
    ASSERT_TRUE(Input::GetButton("Fire1"));
    // Releases made while another window has the focus may never arrive, and without this event
    // the controls would stay held.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.Frame({focus});
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    // The source must have forgotten the finger by now; otherwise it would be released a second
    // time.
    input.Frame({Finger(false, 1, 0.5f, 0.5f)});  // the late release changes nothing
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
}

// A virtual pad, through SDL's own event queue as the window would read it.
TEST(SdlInputSource, OpensAPadWhenPluggedInAndReadsItsSouthButton) {
    testing_support::HeadlessGame game;
    // Declared before the system, so it outlives the source that is built on it.
    engine::Event<const SDL_Event&> windowEvents;
    engine::InputSystem system(game.Engine());
    auto& source = system.AddSource<engine::SdlInputSource>(windowEvents);
    // Six axes, every controller button and no hats. The call gives the device index, or a
    // negative number on failure; the test is then skipped, since a virtual pad is not available
    // everywhere.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "no virtual pad: " << SDL_GetError();
    // Empties SDL's queue first, then runs one frame, so whatever was waiting counts for that
    // frame.
    auto pump = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) windowEvents(e);
        game.RunFrames(1);
    };
    // Delivers the event for the new device, on which the source opens the pad.
    pump();
    ASSERT_EQ(source.ControllerCount(), 1u);

    // SDL finds a joystick by instance id only once it is open, so this relies on the source
    // having opened it.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    // Only sets the state of the virtual button; the update that follows turns it into an event
    // for the pump to fetch.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickUpdate();
    pump();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    SDL_JoystickUpdate();
    pump();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));

    // The removal also arrives as an event, so the count drops only after another pump.
    SDL_JoystickDetachVirtual(device);
    pump();
    EXPECT_EQ(source.ControllerCount(), 0u);
}

}  // namespace
