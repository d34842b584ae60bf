// Draws the running engine's RenderWorld at the end of each frame.
#pragma once

#include "engine/core/Engine.h"

namespace engine {

class RenderSystem final : public EngineSystem {
  public:
    void Draw() override;
};

}  // namespace engine
