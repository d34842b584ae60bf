// A trigger of the jump quests' maps. By its type: the goal a run ends at (half a second
// after the creature comes, so that a bar it knocked has time to fall), an obstacle that
// fails the run, or the ring or clearance that passes the jump. A pole tagged "Finish" that
// reaches any of them fails the run: the creature knocked it off.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class FieldReader;
}

class Goal : public engine::Component {
  public:
    enum class PassType { Goal = 0, Obstacle = 1, Passthrough = 2 };

    // How long the goal waits before the run ends there.
    static constexpr float GOAL_DELAY = 0.5f;

    PassType eType = PassType::Goal;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // Template field: eType (Goal, Obstacle or Passthrough, or 0 to 2).
    void Load(engine::FieldReader& fields);

  private:
    void Pass();
    engine::Coroutine coGoal();

    // The creature's parts enter one after another; the first one counts.
    bool m_bPassed = false;
};
