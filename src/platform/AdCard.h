// The stand-in's full-page ad in a window: a card over the whole screen that closes after a
// few seconds, or earlier on a click.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/PlatformConfig.h"

namespace platform {

class AdCard : public engine::Component {
  public:
    // closed(true) when the card ran its time, closed(false) when it was clicked away.
    static AdCard& Open(const std::string& title, float seconds,
                        std::function<void(bool ranOut)> closed);

    // A card when the config shows them, else closed (ran out) at the next frame.
    static void ShowFullPage(const PlatformConfig& config, MainThreadDispatcher& dispatcher,
                             const std::string& title, std::function<void(bool ranOut)> closed);

    void Update() override;
    void Close(bool ranOut);

  private:
    void Build(const std::string& title);

    float m_fLeft = 0.0f;
    bool m_bClosed = false;
    std::function<void(bool)> m_closed;
};

}  // namespace platform
