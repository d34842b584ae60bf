/*
 * Checks when AdsManager shows a full-page ad, which provider it takes and what it reports when
 * one has nothing to show, and then the banners. Each test builds a ServicesGame with local
 * services, and Ready() sets points and level before running a frame in which the interstitial
 * loads. Results are read from the stored points, the analytics events and the captured log.
 */
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "platform/LocalVideoAdsService.h"
#include "services/AdsManager.h"
#include "services/ServicesFixture.h"

using services_test::ServicesGame;

namespace {

// An ads manager with its interstitial loaded (the provider willing).
AdsManager* Ready(ServicesGame& g, int nPoints, int nLevel) {
    // Points and level are set before the first call to instance() here, so the manager finds them
    // in place.
    PrefsManager::ADS_POINT(nPoints);
    DataManager::instance()->LEVEL(nLevel);
    AdsManager* ads = AdsManager::instance();
    g.game.RunFrames(1);
    return ads;
}

}  // namespace

// An event that shows no ad just adds its points: Success turns 40 into 44 and Reset 50 into 52.
// When an ad is shown points are also taken off, so 50 ends at 17 after LevelUp. The total alone
// does not decide: 52 after Reset shows nothing.
TEST(AdsManager, PointsReleaseAFullPageAdAtTheThresholds) {
    struct Case {
        int points;
        int level;
        eAdPoint event;
        bool shown;
        int after;
    };
    for (const Case c :
         {Case{35, 1, eAdPoint::LevelUp, false, 45}, Case{44, 10, eAdPoint::Fail, true, 12},
          Case{50, 10, eAdPoint::LevelUp, true, 17}, Case{50, 10, eAdPoint::Reset, false, 52},
          Case{40, 10, eAdPoint::Success, false, 44}, Case{0, 10, eAdPoint::Success, false, 4}}) {
        ServicesGame g;
        AdsManager* ads = Ready(g, c.points, c.level);
        EXPECT_EQ(ads->AddAdsPoint(c.event), c.shown) << c.points << " " << c.level;
        EXPECT_EQ(PrefsManager::ADS_POINT(), c.after) << c.points << " " << c.level;
    }
}

TEST(AdsManager, AnExitAfterAFirstClearShowsTheAdAndAClosedAdPays) {
    ServicesGame g;
    AdsManager* ads = Ready(g, 35, 1);
    // LevelUp takes 35 to 45 without an ad, as in the first case above. tryViewFullPageAds() then
    // shows one at the same 45 and leaves 10.
    EXPECT_FALSE(ads->AddAdsPoint(eAdPoint::LevelUp));
    int nClosed = 0;
    engine::Subscription paying(AdsManager::ActionFullAdClosed, [&] { ++nClosed; });
    EXPECT_TRUE(ads->tryViewFullPageAds());
    EXPECT_EQ(PrefsManager::ADS_POINT(), 10);
    // Showing the ad must not pay yet; the closed action arrives with the next frame.
    EXPECT_EQ(nClosed, 0);
    g.game.RunFrames(1);  // the ad closes
    EXPECT_EQ(nClosed, 1);
    std::int64_t nType = 0;
    // Count() returns how many such events there were and fills nType from the parameter, which is
    // unambiguous here as there is just one.
    EXPECT_EQ(g.Count("ClickFullAds", "Type", &nType), 1);
    EXPECT_EQ(nType, 1);
    EXPECT_FALSE(ads->tryViewFullPageAds());  // 10 points are not enough
}

TEST(AdsManager, ProvidersTakeTurns) {
    ServicesGame g;
    AdsManager* ads = Ready(g, 35, 10);
    auto& video = dynamic_cast<platform::LocalVideoAdsService&>(g.Services().VideoAds());
    // After this the video provider is first. Each shown ad passes the turn on, so the two calls
    // use the video and then the interstitial, and VIDEO_FIRST() goes from true to false and back.
    ads->SetFirstAds(0);
    EXPECT_TRUE(ads->VIDEO_FIRST());
    EXPECT_TRUE(ads->ViewFullPageAd());
    EXPECT_EQ(video.Calls().back(), "show video");
    EXPECT_FALSE(ads->VIDEO_FIRST());
    EXPECT_TRUE(ads->ViewFullPageAd());  // the interstitial loaded at the start
    EXPECT_EQ(ads->OVERALL_STATE(), eOverallLoadState::Empty);
    EXPECT_TRUE(ads->VIDEO_FIRST());
    // No failure was counted, so each ad came from the provider whose turn it was and not from a
    // fallback.
    EXPECT_EQ(g.Count("AdvertiseFail"), 0);
    g.game.RunFrames(1);
    std::int64_t nType = 0;
    EXPECT_EQ(g.Count("ClickFullAds", "Type", &nType), 2);
}

TEST(AdsManager, AnEmptyProviderFallsBackToTheOther) {
    ServicesGame g([](platform::PlatformConfig& c) { c.videoFill = false; });
    AdsManager* ads = Ready(g, 35, 10);
    ads->SetFirstAds(2);
    engine::LogCapture log;
    // The call succeeds because the interstitial steps in, yet the empty video provider is still
    // reported, as Type 12. The interstitial having been shown, the turn is the video's again.
    EXPECT_TRUE(ads->ViewFullPageAd());
    std::int64_t nType = 0;
    EXPECT_EQ(g.Count("AdvertiseFail", "Type", &nType), 1);
    EXPECT_EQ(nType, 12);
    EXPECT_TRUE(log.Contains("> Ads Fail : 12"));
    EXPECT_TRUE(ads->VIDEO_FIRST());
}

TEST(AdsManager, BothProvidersEmptyIsReportedOnce) {
    ServicesGame g([](platform::PlatformConfig& c) {
        c.videoFill = false;
        c.interstitialFill = false;
    });
    AdsManager* ads = Ready(g, 52, 10);
    engine::LogCapture log;
    // Both calls fail and each writes the log line, but analytics gets the event only once. The 52
    // points are kept, since no ad was shown for them.
    EXPECT_FALSE(ads->tryViewFullPageAds());
    EXPECT_FALSE(ads->ViewFullPageAd());
    std::int64_t nType = 0;
    EXPECT_EQ(g.Count("AdvertiseFail", "Type", &nType), 1);
    EXPECT_EQ(nType, 21);
    EXPECT_EQ(PrefsManager::ADS_POINT(), 52);
    int nLogged = 0;
    for (const auto& line : log.Lines()) nLogged += line.text == "> Ads Fail : 21";
    EXPECT_EQ(nLogged, 2);
}

TEST(AdsManager, BannersShowInTheLobbyOnceLoaded) {
    ServicesGame g;
    AdsManager* ads = AdsManager::instance();
    engine::LogCapture log;
    EXPECT_FALSE(ads->ShowBandBanner());  // not loaded yet
    EXPECT_TRUE(log.Contains(">> Show Band Banner Fail : false, false"));
    g.game.RunFrames(1);
    EXPECT_TRUE(ads->BAND().bOnScreen);  // loaded in the lobby: shown at once
    // Hiding keeps the banner loaded, so the next ShowBandBanner() succeeds without another frame.
    ads->HideBandBanner();
    EXPECT_FALSE(ads->BAND().bOnScreen);
    EXPECT_TRUE(ads->ShowBandBanner());
    EXPECT_FALSE(ads->ShowCenterBanner());  // this build has no centre banner unit
}
