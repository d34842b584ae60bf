// A fish leaping from a catapult: launched by its own force at its first frame, it always
// faces where it is going and is gone once it has fallen 7 units below its parent's origin.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class FieldReader;
class Rigidbody2D;
}  // namespace engine

class Fish : public engine::Component {
  public:
    // Seconds it lives once SetForce has been called.
    float LifeTime = 3.0f;
    engine::Ref<engine::Rigidbody2D> m_Rigid2d;
    float m_fFireForce = 0.0f;

    // Sets the launch force and removes the fish LifeTime seconds later.
    void SetForce(float fFireForce);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Template fields: LifeTime, m_fFireForce.
    void Load(engine::FieldReader& fields);

  private:
    engine::Coroutine coRemove();
};
