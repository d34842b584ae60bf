// The drawing components templates can name, with the loaders of their configured fields:
// MeshFilter, MeshRenderer, SpriteRenderer, LineRenderer, ParticleSystem and Animator. The
// fields each one takes are listed in resources/Prefabs/README.md.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
