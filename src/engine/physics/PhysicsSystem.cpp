/*
 * Ties the physics world to the engine's fixed step from construction to destruction; engine and
 * world must both outlive it.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsSystem::PhysicsSystem(Engine& engine)
    : m_engine(engine), m_world(engine.Service<PhysicsWorld>()) {
    engine.AddSystem(*this);
}

PhysicsSystem::~PhysicsSystem() {
    m_engine.RemoveSystem(*this);
}

void PhysicsSystem::FixedStep(float dt) {
    m_world.Step(dt);
}

}  // namespace engine
