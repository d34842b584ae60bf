// A trigger that sets things going whenever a creature's part enters it: shows an object,
// starts an animator, takes a body out of the simulation and switches on a conveyor. Each of
// the four may be absent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class FieldReader;
class GameObject;
class Rigidbody2D;
class SurfaceEffector2D;
}  // namespace engine

class TriggerZone : public engine::Component {
  public:
    engine::Ref<engine::GameObject> objActive;
    engine::Ref<engine::Animator> aniActive;
    engine::Ref<engine::Rigidbody2D> rigidActive;
    engine::Ref<engine::SurfaceEffector2D> sufaceActive;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // Template fields: objActive (an object of the template), aniActive, rigidActive and
    // sufaceActive (objects carrying an Animator, a Rigidbody2D, a SurfaceEffector2D).
    void Load(engine::FieldReader& fields);
};
