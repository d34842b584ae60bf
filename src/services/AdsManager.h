// Schedules and shows the game's ads.
#pragma once

#include "app/SceneSingleton.h"

class AdsManager : public SceneSingleton<AdsManager> {
  public:
    // Hides the bottom banner; banners arrive with the ads change.
    void HideBandBanner() {}
};
