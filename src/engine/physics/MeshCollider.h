// A collider made from a 3D mesh. The game's physics is 2D, so this only marks an object
// as having a 3D collider (which rules out 2D ones on it) and keeps the mesh it was given.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshCollider : public Component {
  public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return m_mesh; }
    void SharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

  private:
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace engine
