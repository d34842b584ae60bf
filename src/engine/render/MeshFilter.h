// Holds the mesh that its object's mesh renderer draws.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
  public:
    // The held mesh; nullptr when none was given.
    Mesh* GetMesh() const { return m_mesh.get(); }
    void SetMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }
    std::shared_ptr<Mesh> SharedMesh() const { return m_mesh; }

  private:
    std::shared_ptr<Mesh> m_mesh;
};

}  // namespace engine
