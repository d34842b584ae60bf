// The creature subsystem's component types that templates can name.
#pragma once

namespace engine {
class ComponentRegistry;
}

// CameraLimit and CameraPoint.
void RegisterCreatureComponents(engine::ComponentRegistry& registry);
