// Starts an effect over each time its object is shown: its particle bursts and tweens run
// again from the beginning. It waits for the first frame after being shown, so that an
// effect moved into place right after it was switched on plays there, not where it was.
#pragma once

#include "engine/core/Component.h"

class EffectPlayer : public engine::Component {
  public:
    void OnEnable() override;
    void Update() override;

  private:
    void Replay();

    bool m_bPending = false;
};
