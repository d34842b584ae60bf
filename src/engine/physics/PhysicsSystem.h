// Steps the running engine's physics world in every fixed step, right after the components'
// FixedUpdate. Whoever runs an engine with physics (the game loop, tests) keeps one alive.
#pragma once

#include "engine/core/Engine.h"

namespace engine {

class PhysicsWorld;

class PhysicsSystem final : public EngineSystem {
  public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void FixedStep(float dt) override;

  private:
    Engine& m_engine;
    PhysicsWorld& m_world;
};

}  // namespace engine
