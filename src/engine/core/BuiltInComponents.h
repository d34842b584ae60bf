// The engine's own component types that templates can name, registered with every engine.
#pragma once

namespace engine {

class ComponentRegistry;

// Drawing, physics and tween components.
void RegisterBuiltInComponents(ComponentRegistry& registry);

}  // namespace engine
