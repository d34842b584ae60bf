/*
 * Passes each Draw call on to the current engine's RenderWorld.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/RenderWorld.h"

namespace engine {

void RenderSystem::Draw() {
    RenderWorld::Get().DrawFrame();
}

}  // namespace engine
