/*
 * Opening reads the saved size and mode from PlayerPrefs and falls back on Default when the size
 * does not suit the desktop. Remember writes the same three keys, so the next Opening finds them.
 */
#include "engine/render/WindowPlacement.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/FrameContext.h"

namespace engine {

namespace {
constexpr const char* kWidthKey = "WINDOW_WIDTH";
constexpr const char* kHeightKey = "WINDOW_HEIGHT";
constexpr const char* kFullScreenKey = "WINDOW_FULLSCREEN";
}  // namespace

WindowPlacement WindowPlacement::Default(int desktopWidth, int desktopHeight) {
    const float fitWidth = static_cast<float>(desktopWidth) * DESKTOP_SHARE;
    const float fitHeight = static_cast<float>(desktopHeight) * DESKTOP_SHARE;
    // On a 1366 x 768 desktop the fits are 1229.4 and 691.2, the smaller ratio is 0.96, and the
    // window becomes 1228 x 691. The cap of 1 stops it growing past the reference.
    const float scale = std::min({1.0f, fitWidth / kReferenceWidth, fitHeight / kReferenceHeight});
    WindowPlacement placement;
    placement.width = std::max(MIN_WIDTH, static_cast<int>(kReferenceWidth * scale));
    placement.height = std::max(MIN_HEIGHT, static_cast<int>(kReferenceHeight * scale));
    return placement;
}

WindowPlacement WindowPlacement::Opening(int desktopWidth, int desktopHeight) {
    WindowPlacement kept;
    kept.width = PlayerPrefs::GetInt(kWidthKey, 0);
    kept.height = PlayerPrefs::GetInt(kHeightKey, 0);
    kept.fullScreen = PlayerPrefs::GetInt(kFullScreenKey, 0) != 0;
    // A missing size reads as 0 and fails the minimums, so a first run gets the default.
    const bool fits = kept.width >= MIN_WIDTH && kept.height >= MIN_HEIGHT &&
                      kept.width <= desktopWidth && kept.height <= desktopHeight;
    if (fits) return kept;
    WindowPlacement placement = Default(desktopWidth, desktopHeight);
    placement.fullScreen = kept.fullScreen;
    return placement;
}

void WindowPlacement::Remember() const {
    const auto keep = [](const char* key, int value) {
        // HasKey is needed because a missing key reads as 0, the same as a windowed mode not yet
        // saved.
        if (!PlayerPrefs::HasKey(key) || PlayerPrefs::GetInt(key, 0) != value) {
            PlayerPrefs::SetInt(key, value);
        }
    };
    keep(kWidthKey, width);
    keep(kHeightKey, height);
    keep(kFullScreenKey, fullScreen ? 1 : 0);
}

}  // namespace engine
