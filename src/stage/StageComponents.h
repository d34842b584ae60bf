// The stage subsystem's component types that templates can name.
#pragma once

namespace engine {
class ComponentRegistry;
}

// MeshGenerator and Block.
void RegisterStageComponents(engine::ComponentRegistry& registry);
