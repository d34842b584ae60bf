// The lobby's gold counter: the balance with thousands separators, and a short pop-up of
// every gain or spend that floats off before the balance catches up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class UILabel;
}

class Coin : public engine::Component {
  public:
    engine::Ref<engine::GameObject> transIcon;
    engine::Ref<engine::UILabel> labelMyGold;
    engine::Ref<engine::UILabel> labelConsumeGold;
    engine::Ref<engine::UILabel> labelGainGold;

    // The counter's widgets below parent, and the Coin on parent that knows them.
    static Coin* Build(engine::GameObject& parent);

    void Awake() override;
    void OnDestroy() override;

    void UpdateGold();
    // nGold is the signed change of the balance.
    void OnActionUpdateGold(int nGold);

  private:
    engine::Coroutine coPopup(int nGold);

    engine::Subscription m_goldUpdates;
    engine::CoroutineId m_nPopup = 0;
};
