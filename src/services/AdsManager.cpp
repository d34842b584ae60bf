/*
 * Turns earned points into full-page ads, and loads banners that stay hidden until they are asked
 * for. AddAdsPoint stores the points, may start loading the interstitial and, past its limits,
 * goes through tryViewFullPageAds to ViewFullPageAd, which picks the provider. m_bVideoFirst says
 * whose turn is next and holds back loading the interstitial while that is the video's;
 * m_eOverallLoadSate guards against a second request. Both kinds of full-page ad end in
 * ClosedFullPageAds.
 */
#include "services/AdsManager.h"

#include <algorithm>

#include "app/CommonManager.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "platform/PlatformServices.h"
#include "services/AnalyticsHelper.h"
#include "services/RemoteManager.h"

void AdsManager::Awake() {
    SceneSingleton<AdsManager>::Awake();
    // The ad service is initialized before the calls below request banners or an interstitial from
    // it.
    platform::PlatformServices::Get().Ads().Initialize(Define::APP_ID);
    CreateBanners();
    tryLoadOverall();
}

// The handlers that capture this sit in these objects' own events, so the objects are released
// along with the manager.
void AdsManager::OnDestroy() {
    m_Band.View.reset();
    m_Center.View.reset();
    m_Full.reset();
}

// ---- banners ----

void AdsManager::CreateBanners() {
    platform::AdsService& ads = platform::PlatformServices::Get().Ads();
    // The check for an existing view keeps a second call from replacing a banner, and a kind with
    // an empty ad id is left out. Handlers are attached before LoadAd, so an early answer is not
    // missed.
    if (!Define::AD_BANNER_BAND.empty() && !m_Band.View) {
        m_Band.View = ads.CreateBanner(Define::AD_BANNER_BAND, platform::BannerSize::SmartBanner,
                                       platform::BannerPosition::Bottom);
        m_Band.nLoadedId =
            m_Band.View->ActionLoaded.Subscribe([this] { OnBannerLoaded(m_Band, true); });
        m_Band.View->ActionFailedToLoad.Subscribe([](const std::string& msg) {
            engine::Log::Warning(">> Band Banner Load Fail : {0}", msg);
        });
        m_Band.View->LoadAd();
    }
    if (!Define::AD_BANNER_CENTER.empty() && !m_Center.View) {
        m_Center.View =
            ads.CreateBanner(Define::AD_BANNER_CENTER, platform::BannerSize::MediumRectangle,
                             platform::BannerPosition::Center);
        m_Center.nLoadedId =
            m_Center.View->ActionLoaded.Subscribe([this] { OnBannerLoaded(m_Center, false); });
        m_Center.View->ActionFailedToLoad.Subscribe([](const std::string& msg) {
            engine::Log::Warning(">> Center Banner Load Fail : {0}", msg);
        });
        engine::Log::Debug(">> Request Center Banner");
        m_Center.View->LoadAd();
    }
}

// Runs once per banner, as it first unsubscribes itself. The banner is hidden on arrival and
// marked so; the band banner then shows itself if the lobby is open, while the centre one waits
// for ShowCenterBanner.
void AdsManager::OnBannerLoaded(cBanner& banner, bool bBottom) {
    banner.View->ActionLoaded.Unsubscribe(banner.nLoadedId);
    banner.bLoaded = true;
    banner.View->Hide();
    banner.bOnScreen = false;
    if (bBottom && CommonManager::instance()->IS_LOBBY_SCENE()) ShowBandBanner();
}

// Returns true only when this call puts the banner on screen; one already showing gives false, as
// does one not loaded or held back by RemoteManager.
bool AdsManager::ShowBandBanner() {
    if (!m_Band.View) {
        engine::Log::Debug(">> ShowBandBanner : m_Band.View is null");
        return false;
    }
    if (RemoteManager::HasInstance() && RemoteManager::instance()->DontOpenBanner()) return false;
    if (m_Band.bLoaded && !m_Band.bOnScreen) {
        m_Band.View->Show();
        m_Band.bOnScreen = true;
        return true;
    }
    engine::Log::Debug(">> Show Band Banner Fail : {0}, {1}", m_Band.bOnScreen, m_Band.bLoaded);
    return false;
}

void AdsManager::HideBandBanner() {
    if (!m_Band.View) {
        engine::Log::Debug(">> HideBandBanner : m_Band.View is null");
        return;
    }
    if (m_Band.bOnScreen) m_Band.View->Hide();
    m_Band.bOnScreen = false;
}

bool AdsManager::ShowCenterBanner() {
    if (!m_Center.View) return false;
    if (m_Center.bLoaded && !m_Center.bOnScreen) {
        m_Center.View->Show();
        m_Center.bOnScreen = true;
        return true;
    }
    engine::Log::Debug(">> Show Center Banner Fail : {0}, {1}", m_Center.bOnScreen,
                       m_Center.bLoaded);
    return false;
}

// ---- points ----

bool AdsManager::AddAdsPoint(eAdPoint eType) {
    const auto nIndex = static_cast<std::size_t>(eType);
    // The enum value is the index into the points table. The cast turns a negative value into a
    // huge one, so this single check covers both ends.
    if (nIndex >= Define::ADS_ADD_POINTS.size()) return false;
    const int nPoint =
        std::clamp(PrefsManager::ADS_POINT() + Define::ADS_ADD_POINTS[nIndex], 0, ADS_POINT_MAX);
    PrefsManager::ADS_POINT(nPoint);
    engine::Log::Debug("> Add Ads : {0}", nPoint);
    // Comes after the points are stored, because tryLoadOverall reads them back from PrefsManager.
    tryLoadOverall();
    if (eType == eAdPoint::Reset) return false;
    if (nPoint < ADS_VIEW_POINT_IN_GAME || DataManager::instance()->LEVEL() < LIMIT_ADS_LEVEL) {
        return false;
    }
    return tryViewFullPageAds();
}

bool AdsManager::tryViewFullPageAds() {
    // Strictly more than ADS_VIEW_POINT is needed, and the price is taken only once an ad was
    // shown. AddAdsPoint caps the points at one and a half times that value, so if it were 100, a
    // full 150 would fall to 50.
    if (PrefsManager::ADS_POINT() <= ADS_VIEW_POINT) return false;
    if (!ViewFullPageAd()) return false;
    PrefsManager::ADS_POINT(PrefsManager::ADS_POINT() - ADS_VIEW_POINT);
    return true;
}

void AdsManager::SetFirstAds(int nType) {
    // Only 1 puts the interstitial first; any other value gives the video the first turn.
    m_bVideoFirst = nType != 1;
    engine::Log::Debug("> SetFirstAds : {0}", nType);
}

// ---- full-page ads ----

bool AdsManager::ViewFullPageAd() {
    // Each turn hands m_bVideoFirst to the other provider before trying its own, so the next call
    // starts with the one not tried last. If the video is first but not ready and the interstitial
    // shows, the flag goes true, false, true, and the next call starts with the video again.
    const bool bFirstVideo = m_bVideoFirst;
    bool bVideoTurn = m_bVideoFirst;
    bool bShown = false;
    int nFail = 0;
    while (true) {
        if (bVideoTurn) {
            m_bVideoFirst = false;
            platform::VideoAdsService& video = platform::PlatformServices::Get().VideoAds();
            if (video.IsReady(VIDEO_PLACEMENT)) {
                engine::Log::Debug(">> Show Video Ads");
                // The video service does not belong to this manager and may answer after it is
                // gone, so the callback holds a Ref and checks it instead of capturing this.
                video.Show(VIDEO_PLACEMENT,
                           [self = engine::Ref<AdsManager>(this)](platform::ShowResult eResult) {
                               if (AdsManager* live = self.Get()) live->OnVideoResult(eResult);
                           });
                bShown = true;
                break;
            }
            engine::Log::Debug(">> Video Ads Not Ready");
        } else {
            m_bVideoFirst = true;
            if (m_eOverallLoadSate == eOverallLoadState::Loaded && m_Full) {
                ShowOverall();
                m_eOverallLoadSate = eOverallLoadState::Empty;
                bShown = true;
                break;
            }
            engine::Log::Debug(">> Full Ads Not Loaded");
        }
        // Can act only after a failed video turn: an interstitial turn has just set m_bVideoFirst,
        // which makes tryLoadOverall return at once.
        tryLoadOverall();
        if (++nFail == 2) break;
        bVideoTurn = !bVideoTurn;
    }
    if (nFail > 0) {
        // The tens count the failed providers and the last digit is 2 when the video went first,
        // else 1: 12 means the video failed and the interstitial was shown, 21 that both failed
        // with the interstitial first. Once both have failed, m_bAdsSendFailed stops further
        // events from this manager.
        const int nCode = 1 + 10 * nFail + (bFirstVideo ? 1 : 0);
        if (!m_bAdsSendFailed) {
            AnalyticsHelper::AdvertiseFail(nCode);
            if (nFail == 2) m_bAdsSendFailed = true;
        }
        engine::Log::Debug("> Ads Fail : {0}", nCode);
    }
    return bShown;
}

// Requests the interstitial from 30 points below ADS_VIEW_POINT, which gives it time to load
// before it is due.
void AdsManager::tryLoadOverall() {
    if (m_bVideoFirst) return;
    if (PrefsManager::ADS_POINT() < AD_OVERALL_LOAD_POINT) return;
    if (m_eOverallLoadSate != eOverallLoadState::Empty) return;
    LoadOverallAd();
}

void AdsManager::LoadOverallAd() {
    m_Full = platform::PlatformServices::Get().Ads().CreateInterstitial(Define::AD_OVERALL);
    if (!m_Full) {
        engine::Log::Debug(">> Request Full Ads FAIL");
        return;
    }
    m_fullIds[0] = m_Full->ActionLoaded.Subscribe([this] {
        m_Full->ActionLoaded.Unsubscribe(m_fullIds[0]);
        m_eOverallLoadSate = eOverallLoadState::Loaded;
    });
    m_fullIds[1] = m_Full->ActionOpening.Subscribe([this] {
        m_Full->ActionOpening.Unsubscribe(m_fullIds[1]);
        engine::Log::Debug(">> Opening Full Ads");
    });
    m_Full->ActionFailedToLoad.Subscribe(
        [](const std::string& msg) { engine::Log::Warning(">> Full Ads Load Fail : {0}", msg); });
    // Set before LoadAd, so that a load event raised during the call is not overwritten with
    // Loading.
    m_eOverallLoadSate = eOverallLoadState::Loading;
    m_Full->LoadAd();
}

void AdsManager::ShowOverall() {
    engine::Log::Debug(">> Show Full Ads");
    m_fullIds[2] = m_Full->ActionClosed.Subscribe([this] { OnOverallClosed(); });
    m_Full->Show();
}

void AdsManager::OnOverallClosed() {
    m_Full->ActionClosed.Unsubscribe(m_fullIds[2]);
    // Let go at the next frame, not inside its own closed event.
    std::shared_ptr<platform::AdInterstitial> closed(std::move(m_Full));
    // The empty task holds a copy of the pointer, so the ad lives until the dispatcher lets the
    // task go, while m_Full is already null.
    platform::PlatformServices::Get().Dispatcher().Post([closed] {});
    m_eOverallLoadSate = eOverallLoadState::Empty;
    engine::Log::Debug(">> Closed Full Ads");
    ClosedFullPageAds(1);
}

void AdsManager::OnVideoResult(platform::ShowResult eResult) {
    switch (eResult) {
        case platform::ShowResult::Failed:
            engine::Log::Debug(">> Video Ads Failed");
            break;
        case platform::ShowResult::Skipped:
            engine::Log::Debug(">> Video Ads Skipped");
            break;
        case platform::ShowResult::Finished:
            engine::Log::Debug(">> Video Ads Finished");
            break;
    }
    ClosedFullPageAds(2);
}

// nType is 1 for the interstitial and 2 for a video. The analytics event is sent when the ad
// closes, not on a click.
void AdsManager::ClosedFullPageAds(int nType) {
    ActionFullAdClosed();
    AnalyticsHelper::ClickFullAds(nType);
}
