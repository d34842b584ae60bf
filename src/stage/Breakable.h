// Scenery that shatters when something meets it hard enough: its pieces appear where it
// stood and it is gone a moment later. Softer touches leave it whole.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class FieldReader;
}

class Breakable : public engine::Component {
  public:
    // The pieces, created under "Clones".
    std::string prefabCreate;
    // Relative speed of a contact at which it breaks.
    float ExplosionForce = 2.0f;
    float DestroyDelay = 0.05f;

    bool IsBroken() const { return m_bBroken; }

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    // Template fields: prefabCreate (a template name), ExplosionForce, DestroyDelay.
    void Load(engine::FieldReader& fields);

  private:
    engine::Coroutine coDestroy();

    // A second hit while it is going makes no second set of pieces.
    bool m_bBroken = false;
};
