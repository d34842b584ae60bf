/*
 * Turns game events into named analytics events with their parameters, which all leave through
 * Send. Stage and quest progress first pass CountedVersion, which ties a player to the build
 * stored at the first clear and drops those outside the counted range; the other events go
 * straight out.
 */
#include "services/AnalyticsHelper.h"

#include "app/Define.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "platform/PlatformServices.h"

namespace {

using platform::AnalyticsParameters;

std::int64_t Int(int n) {
    return n;
}

// The build stored at the first clear of step one, when it is one of the counted builds.
bool CountedVersion(int (*read)(), void (*write)(int), int nFirst, int& nVersion) {
    // The build is written only at step 1 and while none is stored. A player who cleared it on
    // 20302 still reports under 20302 after an update; one past step 1 with nothing stored reads
    // 0, which is below the range, so nothing is sent.
    if (nFirst == 1 && read() == 0) write(Define::BUNDLE_VERSION);
    nVersion = read();
    return nVersion >= AnalyticsHelper::FIRST_COUNTED_VERSION &&
           nVersion <= AnalyticsHelper::LAST_COUNTED_VERSION;
}

}  // namespace

void AnalyticsHelper::Send(const std::string& strEvent, const AnalyticsParameters& params) {
    engine::Log::Debug("> Analytics : {0}", strEvent);
    platform::PlatformServices::Get().AnalyticsEvents().LogEvent(strEvent, params);
}

void AnalyticsHelper::Level_LevelUp(int nStage) {
    int nVersion = 0;
    // The same name is passed twice, but the parameter types pick the overloads: first the getter,
    // then the setter.
    if (!CountedVersion(&PrefsManager::APK_VERSION_LEVEL, &PrefsManager::APK_VERSION_LEVEL, nStage,
                        nVersion)) {
        return;
    }
    Send("Level_" + std::to_string(nVersion), {{"Stage", Int(nStage)}});
}

void AnalyticsHelper::Quest_StepUp(int nStep, int nThema) {
    int nVersion = 0;
    // Quests keep their own stored build, so one player's quest and level events may carry
    // different versions.
    if (!CountedVersion(&PrefsManager::APK_VERSION_QUEST, &PrefsManager::APK_VERSION_QUEST, nStep,
                        nVersion)) {
        return;
    }
    Send("Quest_" + std::to_string(nVersion), {{"Step", Int(nStep)}, {"Thema", Int(nThema)}});
}

void AnalyticsHelper::Gold_Key(int nMode) {
    Send("Gold_Key", {{"Mode", Int(nMode)}});
}
void AnalyticsHelper::Gold_Item(int nItemNo) {
    Send("Gold_Item", {{"ItemNo", Int(nItemNo)}});
}
void AnalyticsHelper::Gold_Char(int nCharNo, int nGold) {
    Send("Gold_Char", {{"CharNo", Int(nCharNo)}, {"Gold", Int(nGold)}});
}
void AnalyticsHelper::Weekly_Reward(int nGold, const std::string& strName) {
    Send("Weekly_Reward", {{"Gold", Int(nGold)}, {"Name", strName}});
}
void AnalyticsHelper::Attendance(int nGold) {
    Send("Attendance", {{"Gold", Int(nGold)}});
}
void AnalyticsHelper::Review(int nStar) {
    Send("Review", {{"Star", Int(nStar)}});
}
void AnalyticsHelper::Secede(int nLevel) {
    Send("Secede", {{"Level", Int(nLevel)}});
}
void AnalyticsHelper::ClickMyAds(int nAdNo) {
    // The level is read at the moment of sending, so DataManager must exist by then.
    Send("ClickMyAds", {{"Level", Int(DataManager::instance()->LEVEL())}, {"AdNo", Int(nAdNo)}});
}
void AnalyticsHelper::AdvertiseFail(int nType) {
    Send("AdvertiseFail", {{"Type", Int(nType)}});
}
void AnalyticsHelper::ClickFullAds(int nType) {
    Send("ClickFullAds", {{"Type", Int(nType)}});
}
void AnalyticsHelper::Play_Multi_Try(const std::string& strCode) {
    Send("Play_Multi_Try", {{"Code", strCode}});
}
void AnalyticsHelper::Play_Multi_Start(const std::string& strCountry1,
                                       const std::string& strCountry2) {
    Send("Play_Multi_Start", {{"Country1", strCountry1}, {"Country2", strCountry2}});
}
