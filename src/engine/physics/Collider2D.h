// Base of the 2D shapes that collide or sense overlaps. A collider belongs to the rigid body
// on its object or its nearest ancestor; without one it is static scenery. The physics world
// rebuilds a collider's shape when it has changed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
  public:
    // A trigger senses overlaps but does not collide.
    bool IsTrigger() const { return m_bTrigger; }
    void IsTrigger(bool trigger) {
        m_bTrigger = trigger;
        ShapeChanged();
    }
    // Where the shape sits relative to its object.
    Vector2 Offset() const { return m_vOffset; }
    void Offset(Vector2 offset) {
        m_vOffset = offset;
        ShapeChanged();
    }

    // The rigid body this collider belongs to, or nullptr for static scenery.
    Rigidbody2D* AttachedRigidbody() const;

    // For the physics world: the shape changed since it was last built.
    bool ShapeDirty() const { return m_bShapeDirty; }
    void ShapeBuilt() { m_bShapeDirty = false; }

  protected:
    void ShapeChanged() { m_bShapeDirty = true; }

  private:
    bool m_bTrigger = false;
    Vector2 m_vOffset;
    bool m_bShapeDirty = true;
};

}  // namespace engine
