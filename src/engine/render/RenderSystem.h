// Draws the running engine's RenderWorld at the end of each frame.
#pragma once

#include "engine/core/Engine.h"

namespace engine {

class RenderSystem final : public EngineSystem {
  public:
    explicit RenderSystem(Engine& engine) : m_engine(engine) { engine.AddSystem(*this); }
    ~RenderSystem() override { m_engine.RemoveSystem(*this); }
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void Draw() override;

  private:
    Engine& m_engine;
};

}  // namespace engine
