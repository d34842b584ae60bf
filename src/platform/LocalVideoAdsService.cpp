/*
 * Answers video ad requests from the videoFill setting and turns the way the ad card closes into a
 * result for the caller.
 */
#include "platform/LocalVideoAdsService.h"

#include "platform/AdCard.h"

namespace platform {

bool LocalVideoAdsService::IsReady(const std::string& placement) const {
    m_calls.push_back("ready " + placement);
    return m_config.videoFill && !placement.empty();
}

void LocalVideoAdsService::Show(const std::string& placement,
                                std::function<void(ShowResult)> done) {
    m_calls.push_back("show " + placement);
    if (!m_config.videoFill || placement.empty()) {
        // Posted rather than called here, so the caller's Show has returned before it hears of the
        // failure.
        m_dispatcher.Post([done = std::move(done)] { done(ShowResult::Failed); });
        return;
    }
    AdCard::ShowFullPage(m_config, m_dispatcher, "Video", [done = std::move(done)](bool ranOut) {
        done(ranOut ? ShowResult::Finished : ShowResult::Skipped);
    });
}

}  // namespace platform
