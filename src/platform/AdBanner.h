// A banner of the advertising service: requested once, then shown and hidden in place.
#pragma once

#include <string>

#include "engine/core/Event.h"

namespace platform {

enum class BannerSize { SmartBanner, MediumRectangle };
enum class BannerPosition { Bottom, Center };

class AdBanner {
  public:
    virtual ~AdBanner() = default;
    engine::Event<> ActionLoaded;
    engine::Event<std::string> ActionFailedToLoad;  // the service's message

    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
};

}  // namespace platform
