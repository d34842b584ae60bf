// The lobby's ticket counter: the count and the time to the next refilled ticket. Asking
// for that time once a second is also what refills the tickets that are due.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UILabel;
}

class Ticket : public engine::Component {
  public:
    engine::Ref<engine::UILabel> labeKeyCount;
    engine::Ref<engine::UILabel> labeRemainTime;

    // The counter's widgets below parent, and the Ticket on parent that knows them.
    static Ticket* Build(engine::GameObject& parent);
    // "max" for -1, else minutes and seconds as "04:59".
    static std::string RemainText(int nSeconds);

    void Awake() override;
    // The countdown ends for good; it starts again only with a new widget.
    void OnDisable() override;

  private:
    engine::Coroutine coCountDown();
};
