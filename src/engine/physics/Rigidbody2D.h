// A body the physics world moves: dynamic (forces and gravity), kinematic (moved by its
// velocity only) or static.
#pragma once

#include "engine/core/Component.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
  public:
    RigidbodyType2D BodyType() const { return m_eType; }
    void BodyType(RigidbodyType2D type) { m_eType = type; }

  private:
    RigidbodyType2D m_eType = RigidbodyType2D::Dynamic;
};

}  // namespace engine
