// A full-page ad of the advertising service: requested, then shown once; it reports when it
// has loaded, when it opens and when the player has closed it.
#pragma once

#include <string>

#include "engine/core/Event.h"

namespace platform {

class AdInterstitial {
  public:
    virtual ~AdInterstitial() = default;
    engine::Event<> ActionLoaded;
    engine::Event<std::string> ActionFailedToLoad;
    engine::Event<> ActionOpening;
    engine::Event<> ActionClosed;

    virtual void LoadAd() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

}  // namespace platform
