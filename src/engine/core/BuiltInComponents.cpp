/*
 * Passes one registry to the render, physics and tween modules in turn, so that each adds its own
 * types.
 */
#include "engine/core/BuiltInComponents.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/TweenComponents.h"

namespace engine {

void RegisterBuiltInComponents(ComponentRegistry& registry) {
    RegisterRenderComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterTweenComponents(registry);
}

}  // namespace engine
