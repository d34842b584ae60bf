// When a run's end panel gives its buttons back: at once without a full-page ad; with one,
// when it closes (its handler shows them) or a few seconds after it started, whichever
// comes first, so that an ad that never reports its end cannot trap the player.
#pragma once

#include <functional>

#include "engine/core/Coroutine.h"

class RunEndButtons {
  public:
    static constexpr float ADS_BUTTON_WAIT = 3.0f;

    // bBlocked: the scene's blocked-buttons flag, cleared by whoever showed them.
    static engine::Coroutine AfterAd(bool bAdShown, const bool& bBlocked,
                                     std::function<void()> showButtons);
};
