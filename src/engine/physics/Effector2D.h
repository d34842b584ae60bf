// Base of the components that act every step on the bodies touching the colliders of
// their object.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;

class Effector2D : public Component {
  public:
    ~Effector2D() override;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Before each step.
    virtual void Apply() = 0;
    // When the effector leaves the world.
    virtual void Release() {}

  private:
    friend class PhysicsWorld;
    PhysicsWorld* m_pWorld = nullptr;
};

}  // namespace engine
