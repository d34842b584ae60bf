#include "engine/core/BuiltInComponents.h"

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"

namespace engine {

void RegisterBuiltInComponents(ComponentRegistry& registry) {
    RegisterRenderComponents(registry);
    RegisterPhysicsComponents(registry);
}

}  // namespace engine
