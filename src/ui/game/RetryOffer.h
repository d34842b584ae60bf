// What a play scene shows to offer another go: the price of a retry (a ticket while there is
// one, else gold) and the panel that follows a failed run or a pause, with the mark of how
// the run ended, the price, and the retry and exit buttons, and the resume button in the
// mark's place for a pause. Built hidden.
#pragma once

#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"

namespace engine {
class UILabel;
}  // namespace engine

class RetryOffer {
  public:
    struct Price {
        engine::GameObject* ticket = nullptr;
        engine::GameObject* gold = nullptr;
        engine::UILabel* labelGold = nullptr;
    };
    // One way a run can end, as its mark says it.
    struct Reason {
        const char* name;
        const char* caption;
        engine::Color color;
    };
    struct Panel {
        engine::GameObject* root = nullptr;
        std::vector<engine::GameObject*> reasons;  // in the order given
        Price price;
        engine::GameObject* buttons = nullptr;
        engine::GameObject* resume = nullptr;  // among the buttons, hidden
    };

    static Price BuildPrice(engine::GameObject& parent, engine::Vector2 at);
    // retryMethod is sent to receiver by the retry button, "OnClickExit" by the exit button,
    // "OnClickResume" by the resume button.
    static Panel BuildPanel(engine::GameObject& root, std::span<const Reason> reasons,
                            engine::GameObject& receiver, const char* retryMethod);
};
