// Video ads kept on this machine: a placement is ready when the provider has something to
// give (a setting); a shown video finishes when its card runs out, is skipped when clicked
// away, and finishes at once without a window. Everything asked is recorded for tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/MainThreadDispatcher.h"
#include "platform/PlatformConfig.h"
#include "platform/VideoAdsService.h"

namespace platform {

class LocalVideoAdsService final : public VideoAdsService {
  public:
    LocalVideoAdsService(const PlatformConfig& config, MainThreadDispatcher& dispatcher)
        : m_config(config), m_dispatcher(dispatcher) {}

    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, std::function<void(ShowResult)> done) override;

    // "ready video", "show video".
    const std::vector<std::string>& Calls() const { return m_calls; }

  private:
    const PlatformConfig& m_config;
    MainThreadDispatcher& m_dispatcher;
    mutable std::vector<std::string> m_calls;
};

}  // namespace platform
