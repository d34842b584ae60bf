// The advertising service: initialised once with the application id, it makes banners and
// full-page ads for ad unit ids. Events are raised on the main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/AdBanner.h"
#include "platform/AdInterstitial.h"

namespace platform {

class AdsService {
  public:
    virtual ~AdsService() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<AdBanner> CreateBanner(const std::string& unitId, BannerSize size,
                                                   BannerPosition position) = 0;
    // Nothing when no full-page ad can be made for that unit.
    virtual std::unique_ptr<AdInterstitial> CreateInterstitial(const std::string& unitId) = 0;
};

}  // namespace platform
