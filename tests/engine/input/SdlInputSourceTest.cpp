#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "support/HeadlessGame.h"

using engine::Input;
using engine::KeyCode;

namespace {

SDL_Event MouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Key(bool down, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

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

// A headless game (1280 x 720) whose input comes from SDL events handed over by the test.
struct SdlInput {
    testing_support::HeadlessGame game;
    engine::InputSystem system{game.Engine()};
    engine::SdlInputSource& source = system.AddSource<engine::SdlInputSource>();

    void Frame(const std::vector<SDL_Event>& events = {}) {
        for (const SDL_Event& e : events) source.Handle(e);
        game.RunFrames(1);
    }
};

struct MappingCase {
    const char* name;
    std::function<SDL_Event(bool down)> event;
    bool bFire1;
    bool bBack;
};

void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << c.name;
}

class SdlMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(SdlMapping, PressesAndReleasesTheMappedButtons) {
    const MappingCase& c = GetParam();
    SdlInput input;
    input.Frame({c.event(true)});
    EXPECT_EQ(Input::GetButtonDown("Fire1"), c.bFire1);
    EXPECT_EQ(Input::GetButton("Fire1"), c.bFire1);
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), c.bBack);
    input.Frame();
    EXPECT_EQ(Input::GetButton("Fire1"), c.bFire1);
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), c.bBack);
    input.Frame({c.event(false)});
    EXPECT_EQ(Input::GetButtonUp("Fire1"), c.bFire1);
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), c.bBack);
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

INSTANTIATE_TEST_SUITE_P(
    Events, SdlMapping,
    testing::Values(
        MappingCase{"LeftMouse", [](bool d) { return MouseButton(d, SDL_BUTTON_LEFT, 5, 5); }, true,
                    false},
        MappingCase{"RightMouse", [](bool d) { return MouseButton(d, SDL_BUTTON_RIGHT, 5, 5); },
                    false, false},
        // SDL's mouse copy of a touch: the finger events already carry it.
        MappingCase{"MouseFromTouch",
                    [](bool d) { return MouseButton(d, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID); },
                    false, false},
        MappingCase{"Touch", [](bool d) { return Finger(d, 7, 0.5f, 0.5f); }, true, false},
        MappingCase{"SpaceBar", [](bool d) { return Key(d, SDLK_SPACE); }, true, false},
        MappingCase{"Escape", [](bool d) { return Key(d, SDLK_ESCAPE); }, false, true},
        MappingCase{"OtherKey", [](bool d) { return Key(d, SDLK_a); }, false, false},
        MappingCase{"PadSouth", [](bool d) { return PadButton(d, SDL_CONTROLLER_BUTTON_A); }, true,
                    false},
        MappingCase{"PadBack", [](bool d) { return PadButton(d, SDL_CONTROLLER_BUTTON_BACK); },
                    false, true},
        MappingCase{"PadEast", [](bool d) { return PadButton(d, SDL_CONTROLLER_BUTTON_B); }, false,
                    false}),
    [](const testing::TestParamInfo<MappingCase>& info) { return info.param.name; });

TEST(SdlInputSource, PointerIsInScreenPixelsFromTheBottomLeft) {
    SdlInput input;
    input.Frame({MouseButton(true, SDL_BUTTON_LEFT, 10, 20)});
    EXPECT_EQ(Input::MousePosition(), (engine::Vector2{10.0f, 700.0f}));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 1279;
    motion.motion.y = 0;
    input.Frame({motion});
    EXPECT_EQ(Input::MousePosition(), (engine::Vector2{1279.0f, 720.0f}));

    input.Frame({Finger(true, 1, 0.25f, 0.25f)});
    EXPECT_EQ(Input::MousePosition(), (engine::Vector2{320.0f, 540.0f}));
}

TEST(SdlInputSource, OverlappingControlsMakeOnePress) {
    SdlInput input;
    input.Frame({MouseButton(true, SDL_BUTTON_LEFT, 0, 0)});
    input.Frame({Key(true, SDLK_SPACE), MouseButton(false, SDL_BUTTON_LEFT, 0, 0)});
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    input.Frame({Key(true, SDLK_SPACE, 1)});  // key repeat
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    input.Frame({Key(false, SDLK_SPACE)});
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

TEST(SdlInputSource, LosingTheFocusReleasesWhatIsHeld) {
    SdlInput input;
    input.Frame({Finger(true, 1, 0.5f, 0.5f), Key(true, SDLK_ESCAPE)});
    ASSERT_TRUE(Input::GetButton("Fire1"));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.Frame({focus});
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    input.Frame({Finger(false, 1, 0.5f, 0.5f)});  // the late release changes nothing
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
}

// A virtual pad, through SDL's own event queue as the window would read it.
TEST(SdlInputSource, OpensAPadWhenPluggedInAndReadsItsSouthButton) {
    testing_support::HeadlessGame game;
    engine::Event<const SDL_Event&> windowEvents;
    engine::InputSystem system(game.Engine());
    auto& source = system.AddSource<engine::SdlInputSource>(windowEvents);
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "no virtual pad: " << SDL_GetError();
    auto pump = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) windowEvents(e);
        game.RunFrames(1);
    };
    pump();
    ASSERT_EQ(source.ControllerCount(), 1u);

    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickUpdate();
    pump();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    SDL_JoystickUpdate();
    pump();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));

    SDL_JoystickDetachVirtual(device);
    pump();
    EXPECT_EQ(source.ControllerCount(), 0u);
}

}  // namespace
