// How big the desktop window opens and what it remembers between runs: the size the player
// left it at and whether it was full screen, kept in the preferences.
#pragma once

namespace engine {

struct WindowPlacement {
    static constexpr int MIN_WIDTH = 320;
    static constexpr int MIN_HEIGHT = 180;
    // The share of the desktop a new window may take at the most.
    static constexpr float DESKTOP_SHARE = 0.9f;

    int width = 0;
    int height = 0;
    bool fullScreen = false;

    // A new window on a desktop of that usable size: the 1280 x 720 reference where it fits,
    // else the largest 16:9 size within the desktop's share.
    static WindowPlacement Default(int desktopWidth, int desktopHeight);
    // The remembered placement when it still fits that desktop, else the default.
    static WindowPlacement Opening(int desktopWidth, int desktopHeight);
    // Keeps this placement for the next run (written only when it changed).
    void Remember() const;
};

}  // namespace engine
