// Build-wide constants. The store, advertising and ad unit identifiers are build settings
// (CMake cache variables) with the defaults below; the admin switch is the TEKKO_ADMIN option.
#pragma once

#include <array>
#include <string>

class Define {
  public:
    static constexpr bool READONLY_IS_ADMIN = TEKKO_ADMIN != 0;
    static constexpr int BUNDLE_VERSION = 20304;
    static inline const std::string GAME_NAME = "Tekko";
    static const std::string MyURL;

    static constexpr float SCREEN_HEIGHT = 720.0f;
    static constexpr float SCREEN_WIDTH = 1280.0f;
    static constexpr float SCREEN_RATIO_A = 9.0f;
    static constexpr float SCREEN_RATIO_B = 16.0f;

    static const std::string APP_ID;
    static const std::string AD_OVERALL;
    static const std::string AD_BANNER_BAND;
    static const std::string AD_BANNER_CENTER;

    static constexpr std::array<int, 4> ADS_ADD_POINTS = {2, 3, 4, 10};
    static constexpr int ADS_VIEW_POINT = 35;
    static constexpr int ADS_VIEW_POINT_IN_GAME = 45;
};
