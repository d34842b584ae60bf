// The video advertising service: full-page video ads from named placements.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class VideoAdsService {
  public:
    virtual ~VideoAdsService() = default;
    virtual bool IsReady(const std::string& placement) const = 0;
    // The result arrives on the main thread once the ad has closed.
    virtual void Show(const std::string& placement, std::function<void(ShowResult)> done) = 0;
};

}  // namespace platform
