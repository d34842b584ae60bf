// A headless game whose engine steps a physics world, as the game loop's does.
#pragma once

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/HeadlessGame.h"

namespace testing_support {

class PhysicsGame : public HeadlessGame {
  public:
    explicit PhysicsGame(HeadlessOptions options = {})
        : HeadlessGame(options), m_physics(Engine()) {}

    engine::PhysicsWorld& World() { return Engine().Service<engine::PhysicsWorld>(); }
    // Runs frames for that many seconds of game time.
    void RunSeconds(float seconds) {
        RunFrames(static_cast<int>(seconds / Engine().TimeNow().fixedDeltaTime + 0.5f));
    }

  private:
    engine::PhysicsSystem m_physics;
};

}  // namespace testing_support
