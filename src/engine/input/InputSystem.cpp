/*
 * Lets each source write into the engine's one InputState, in the order the sources were added,
 * then commits once after the last.
 */
#include "engine/input/InputSystem.h"

namespace engine {

InputSystem::InputSystem(Engine& engine) : m_engine(engine) {
    m_engine.AddSystem(*this);
}

InputSystem::~InputSystem() {
    m_engine.RemoveSystem(*this);
}

void InputSystem::BeginFrame() {
    InputState& state = m_engine.Service<InputState>();
    for (const auto& source : m_sources) source->Collect(state);
    state.Commit();
}

}  // namespace engine
