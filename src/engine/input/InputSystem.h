// Commits the running engine's input at the start of every frame, from the sources it owns,
// so that a press or release reads as such for exactly one frame. Added to the engine after
// the window, whose events of the frame are then all in; it must not outlive the engine.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSource.h"

namespace engine {

class InputSystem final : public EngineSystem {
  public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    template <class T, class... A>
    T& AddSource(A&&... args) {
        auto source = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *source;
        m_sources.push_back(std::move(source));
        return ref;
    }

    void BeginFrame() override;

  private:
    Engine& m_engine;
    std::vector<std::unique_ptr<InputSource>> m_sources;
};

}  // namespace engine
