#include "engine/core/BuiltInComponents.h"

#include "engine/render/RenderComponents.h"

namespace engine {

void RegisterBuiltInComponents(ComponentRegistry& registry) {
    RegisterRenderComponents(registry);
    // PHYSICS-REGISTRATION: bodies, colliders, joints and effectors register here, through
    // RegisterPhysicsComponents(registry) from engine/physics, once that function exists.
}

}  // namespace engine
