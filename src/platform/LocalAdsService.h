// Advertising kept on this machine: banners and full-page ads that load at the next frame
// when the provider has something to give (a setting) and fail to load otherwise. A shown
// full-page ad is a card in a window and closes at once without one. Everything asked is
// recorded for tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/AdsService.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/PlatformConfig.h"

namespace platform {

class LocalAdsService final : public AdsService {
  public:
    LocalAdsService(const PlatformConfig& config, MainThreadDispatcher& dispatcher)
        : m_config(config), m_dispatcher(dispatcher) {}

    void Initialize(const std::string& appId) override;
    std::unique_ptr<AdBanner> CreateBanner(const std::string& unitId, BannerSize size,
                                           BannerPosition position) override;
    std::unique_ptr<AdInterstitial> CreateInterstitial(const std::string& unitId) override;

    // "init tekko-ads-app", "banner tekko-ad-band bottom", "banner load", "banner show",
    // "interstitial tekko-ad-overall", "interstitial load", "interstitial show"...
    const std::vector<std::string>& Calls() const { return m_calls; }
    void Record(std::string call) { m_calls.push_back(std::move(call)); }

    const PlatformConfig& Config() const { return m_config; }
    MainThreadDispatcher& Dispatcher() { return m_dispatcher; }
    // Shows a full-page ad as the config says and calls closed(ranOut) when it is gone.
    void ShowFullPage(const std::string& title, std::function<void(bool ranOut)> closed);

  private:
    const PlatformConfig& m_config;
    MainThreadDispatcher& m_dispatcher;
    std::vector<std::string> m_calls;
};

}  // namespace platform
