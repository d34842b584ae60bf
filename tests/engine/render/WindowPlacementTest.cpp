// Where the desktop window opens (a size that suits the desktop, or the one it was left at)
// and the keys that toggle full screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/WindowPlacement.h"
#include "support/HeadlessGame.h"

using engine::WindowPlacement;

// The expected sizes are 16:9 boxes within nine tenths of the desktop, capped at 1280x720 and
// rounded down: 728 * 0.9 = 655.2 gives 655, and 655.2 * 16 / 9 = 1164.8 gives 1164. On a narrow
// desktop the width is the limit: 800 * 0.9 = 720, hence 405. The 200x100 case shows a floor of
// 320x180, which holds even where the desktop is smaller.
TEST(WindowPlacement, ANewWindowIsTheReferenceSizeWhereItFitsElseTheLargest16By9) {
    struct Case {
        int desktopWidth, desktopHeight;
        int width, height;
    };
    for (const Case c :
         {Case{1920, 1080, 1280, 720}, Case{2560, 1440, 1280, 720}, Case{1366, 728, 1164, 655},
          Case{1024, 768, 921, 518}, Case{800, 1280, 720, 405}, Case{200, 100, 320, 180}}) {
        const WindowPlacement p = WindowPlacement::Default(c.desktopWidth, c.desktopHeight);
        EXPECT_EQ(p.width, c.width) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(p.height, c.height) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_FALSE(p.fullScreen);
    }
}

TEST(WindowPlacement, TheSizeAndFullScreenAreRememberedWhileTheyFitTheDesktop) {
    testing_support::HeadlessGame game;
    // Must run before Remember, since it expects the default that applies while nothing is stored.
    EXPECT_EQ(WindowPlacement::Opening(1920, 1080).width, 1280);

    WindowPlacement{.width = 1600, .height = 900, .fullScreen = true}.Remember();
    const WindowPlacement kept = WindowPlacement::Opening(1920, 1080);
    EXPECT_EQ(kept.width, 1600);
    EXPECT_EQ(kept.height, 900);
    EXPECT_TRUE(kept.fullScreen);

    // On a smaller desktop the size gives way, full screen stays.
    const WindowPlacement smaller = WindowPlacement::Opening(1366, 728);
    // 1600 does not fit in 1366, so the default for this desktop is used rather than the width cut
    // to 1366.
    EXPECT_EQ(smaller.width, 1164);
    EXPECT_TRUE(smaller.fullScreen);

    // A damaged value is not a size.
    engine::PlayerPrefs::SetInt("WINDOW_WIDTH", -5);
    // The remembered 1600 would fit here, so 1280 shows that -5 was turned down.
    EXPECT_EQ(WindowPlacement::Opening(1920, 1080).width, 1280);
}

// The event alone is judged, so no window is opened. SDL sets repeat to non-zero on the key-downs
// it sends while a key is held; counting those would flip the mode over and over.
TEST(SdlWindow, F11AndAltEnterToggleFullScreen) {
    struct Case {
        const char* name;
        Uint32 type;
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        bool bToggle;
    };
    const Case cases[] = {
        {"F11", SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 0, true},
        {"Alt+Enter", SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 0, true},
        {"Alt+keypad Enter", SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT, 0, true},
        {"Enter alone presses buttons", SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, 0, false},
        {"F11 held down", SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 1, false},
        {"F11 let go", SDL_KEYUP, SDLK_F11, KMOD_NONE, 0, false},
    };
    for (const Case& c : cases) {
        SDL_Event event{};
        event.type = c.type;
        event.key.keysym.sym = c.key;
        event.key.keysym.mod = c.mod;
        event.key.repeat = c.repeat;
        EXPECT_EQ(engine::SdlWindow::IsFullScreenToggle(event), c.bToggle) << c.name;
    }
}
