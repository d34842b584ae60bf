#include "engine/render/Renderer.h"

#include "engine/render/RenderWorld.h"

namespace engine {

Renderer::Renderer() {
    RenderWorld::Get().Add(this);
}
Renderer::~Renderer() {
    RenderWorld::Get().Remove(this);
}

}  // namespace engine
