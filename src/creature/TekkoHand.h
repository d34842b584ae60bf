// The contact sensor put on both hands in the quests that count collisions, so that a hand
// touching the stage counts as a collision just as the body does. The quest scene listens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class TekkoHand : public engine::Component {
  public:
    // A hand touched something other than the creature itself during a flight.
    static inline engine::Event<> ActionHandCollision;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
