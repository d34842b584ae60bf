// Decides when advertising is shown: the bottom and centre banners, and full-page ads paced
// by ad points that play events earn. The interstitial and video providers take turns; when
// the one whose turn it is has nothing, the other is tried. A closed full-page ad raises
// ActionFullAdClosed, which the play scenes pay gold for.
#pragma once

#include <array>
#include <memory>

#include "app/Define.h"
#include "app/SceneSingleton.h"
#include "engine/core/Event.h"
#include "platform/AdBanner.h"
#include "platform/AdInterstitial.h"
#include "platform/VideoAdsService.h"

enum class eAdPoint { Reset = 0, Fail = 1, Success = 2, LevelUp = 3 };
enum class eOverallLoadState { Empty = 0, Loading = 1, Loaded = 2 };

class AdsManager : public SceneSingleton<AdsManager> {
  public:
    struct cBanner {
        std::unique_ptr<platform::AdBanner> View;
        bool bLoaded = false;
        bool bOnScreen = false;
        engine::SubscriptionId nLoadedId = 0;
    };

    static constexpr int ADS_VIEW_POINT = Define::ADS_VIEW_POINT;
    static constexpr int ADS_VIEW_POINT_IN_GAME = Define::ADS_VIEW_POINT_IN_GAME;
    static constexpr int ADS_POINT_MAX = ADS_VIEW_POINT * 3 / 2;
    static constexpr int LIMIT_ADS_LEVEL = 10;
    static constexpr int AD_OVERALL_LOAD_POINT = ADS_VIEW_POINT - 30;
    static constexpr const char* VIDEO_PLACEMENT = "video";

    static inline engine::Event<> ActionFullAdClosed;

    void Awake() override;
    void OnDestroy() override;

    bool AddAdsPoint(eAdPoint eType);
    bool tryViewFullPageAds();
    bool ViewFullPageAd();
    void SetFirstAds(int nType);
    void tryLoadOverall();
    void LoadOverallAd();
    void InitFullPageAdPoint() { tryLoadOverall(); }

    bool ShowBandBanner();
    void HideBandBanner();
    void HideBanners() { HideBandBanner(); }
    bool ShowCenterBanner();
    void HideCenterBanner() {}

    void ClosedFullPageAds(int nType);

    bool VIDEO_FIRST() const { return m_bVideoFirst; }
    eOverallLoadState OVERALL_STATE() const { return m_eOverallLoadSate; }
    const cBanner& BAND() const { return m_Band; }
    const cBanner& CENTER() const { return m_Center; }

  private:
    void CreateBanners();
    void OnBannerLoaded(cBanner& banner, bool bBottom);
    void ShowOverall();
    void OnOverallClosed();
    void OnVideoResult(platform::ShowResult eResult);

    cBanner m_Band;
    cBanner m_Center;
    bool m_bVideoFirst = false;
    bool m_bAdsSendFailed = false;
    eOverallLoadState m_eOverallLoadSate = eOverallLoadState::Empty;
    std::unique_ptr<platform::AdInterstitial> m_Full;
    std::array<engine::SubscriptionId, 3> m_fullIds{};  // loaded, opening, closed
};
