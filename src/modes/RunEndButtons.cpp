/*
 * Holds back a run's buttons while a full-page ad is up.
 */
#include "modes/RunEndButtons.h"

#include "engine/core/Time.h"

// bBlocked is kept by reference across the wait, so the flag must outlive the coroutine.
engine::Coroutine RunEndButtons::AfterAd(bool bAdShown, const bool& bBlocked,
                                         std::function<void()> showButtons) {
    if (bAdShown) {
        const double tLatest = engine::Time::GameTime() + ADS_BUTTON_WAIT;
        co_await engine::WaitUntil{
            [&bBlocked, tLatest] { return !bBlocked || engine::Time::GameTime() >= tLatest; }};
        if (!bBlocked) co_return;
    }
    showButtons();
}
