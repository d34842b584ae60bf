// The engine's own component types that templates can name, registered with every engine.
#pragma once

namespace engine {

class ComponentRegistry;

// Drawing components, and the physics components once physics registers them.
void RegisterBuiltInComponents(ComponentRegistry& registry);

}  // namespace engine
