/*
 * Imitates an advertising service: requests go into the service's call record, and load outcomes
 * are posted to the dispatcher instead of being raised on the spot. Banners and full-page ads keep
 * a reference to the service that made them, for the record, the fill setting and the dispatcher,
 * so the service must outlive them. A full-page ad goes from load to Show to the closing of its
 * card, with an event at each stage.
 */
#include "platform/LocalAdsService.h"

#include <fmt/format.h>

#include <memory>

#include "platform/AdCard.h"

namespace platform {

namespace {

// Work posted for an ad object runs only while the object still exists.
using AliveToken = std::shared_ptr<int>;

// The shown flag follows Show and Hide alone, so a banner counts as shown even before a load has
// succeeded.
class LocalBanner final : public AdBanner {
  public:
    LocalBanner(LocalAdsService& service, std::string name)
        : m_service(service), m_strName(std::move(name)) {}

    void LoadAd() override {
        m_service.Record(m_strName + " load");
        // Read at the request, not at delivery: a config changed in between does not alter this
        // load's outcome.
        const bool fill = m_service.Config().bannerFill;
        m_service.Dispatcher().Post([this, alive = std::weak_ptr<int>(m_alive), fill] {
            if (alive.expired()) return;
            if (fill) {
                ActionLoaded();
            } else {
                ActionFailedToLoad("no fill");
            }
        });
    }
    void Show() override {
        m_service.Record(m_strName + " show");
        m_bShown = true;
    }
    void Hide() override {
        m_service.Record(m_strName + " hide");
        m_bShown = false;
    }
    bool IsShown() const override { return m_bShown; }

  private:
    LocalAdsService& m_service;
    std::string m_strName;
    bool m_bShown = false;
    // The only strong reference, so destroying the ad expires the weak copies in posted work. A
    // strong copy in a lambda would defeat that check.
    AliveToken m_alive = std::make_shared<int>(0);
};

class LocalInterstitial final : public AdInterstitial {
  public:
    explicit LocalInterstitial(LocalAdsService& service) : m_service(service) {}

    void LoadAd() override {
        m_service.Record("interstitial load");
        const bool fill = m_service.Config().interstitialFill;
        m_service.Dispatcher().Post([this, alive = std::weak_ptr<int>(m_alive), fill] {
            if (alive.expired()) return;
            // A load without fill also clears the flag, so an ad loaded earlier can no longer be
            // shown.
            m_bLoaded = fill;
            if (fill) {
                ActionLoaded();
            } else {
                ActionFailedToLoad("no fill");
            }
        });
    }
    bool IsLoaded() const override { return m_bLoaded; }
    void Show() override {
        m_service.Record("interstitial show");
        if (!m_bLoaded) return;
        // One load allows one showing. The flag falls before ActionOpening, so a handler that
        // calls Show again adds a record and nothing more.
        m_bLoaded = false;
        ActionOpening();
        m_service.ShowFullPage("Advertisement", [this, alive = std::weak_ptr<int>(m_alive)](bool) {
            if (!alive.expired()) ActionClosed();
        });
    }

  private:
    LocalAdsService& m_service;
    bool m_bLoaded = false;
    AliveToken m_alive = std::make_shared<int>(0);
};

}  // namespace

void LocalAdsService::Initialize(const std::string& appId) {
    Record("init " + appId);
}

std::unique_ptr<AdBanner> LocalAdsService::CreateBanner(const std::string& unitId, BannerSize size,
                                                        BannerPosition position) {
    const char* where = position == BannerPosition::Bottom ? "bottom" : "center";
    const char* kind = size == BannerSize::SmartBanner ? "smart" : "medium";
    Record(fmt::format("banner {} {} {}", unitId, kind, where));
    // The name carries the position but not the unit id, so a bottom banner later records "banner
    // bottom load".
    return std::make_unique<LocalBanner>(*this, fmt::format("banner {}", where));
}

std::unique_ptr<AdInterstitial> LocalAdsService::CreateInterstitial(const std::string& unitId) {
    Record("interstitial " + unitId);
    // The request is recorded even when it is refused, and callers must test for null.
    if (unitId.empty()) return nullptr;
    return std::make_unique<LocalInterstitial>(*this);
}

void LocalAdsService::ShowFullPage(const std::string& title,
                                   std::function<void(bool ranOut)> closed) {
    AdCard::ShowFullPage(m_config, m_dispatcher, title, std::move(closed));
}

}  // namespace platform
