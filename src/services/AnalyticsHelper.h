// The game's custom analytics events, one operation per event, each with its parameters.
#pragma once

#include <string>

#include "platform/Analytics.h"

class AnalyticsHelper {
  public:
    // Builds whose players' first clears are counted under version-named events.
    static constexpr int FIRST_COUNTED_VERSION = 20301;
    static constexpr int LAST_COUNTED_VERSION = 20303;

    // A Level stage at the frontier was cleared ("Level_" + the build that first cleared
    // stage 1, only for the counted builds).
    static void Level_LevelUp(int nStage);
    // A quest step was completed ("Quest_" + the build that first completed step 1).
    static void Quest_StepUp(int nStep, int nThema);
    static void Gold_Key(int nMode);
    static void Gold_Item(int nItemNo);
    static void Gold_Char(int nCharNo, int nGold);
    static void Weekly_Reward(int nGold, const std::string& strName);
    static void Attendance(int nGold);
    static void Review(int nStar);
    static void Secede(int nLevel);
    static void ClickMyAds(int nAdNo);
    static void AdvertiseFail(int nType);
    static void ClickFullAds(int nType);
    static void Play_Multi_Try(const std::string& strCode);
    static void Play_Multi_Start(const std::string& strCountry1, const std::string& strCountry2);

    static void Send(const std::string& strEvent, const platform::AnalyticsParameters& params);
};
