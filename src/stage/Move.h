// Carries a part back and forth between two ends at a tenth of Speed in units a second. The
// part starts at the first end and sets off towards the second.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class FieldReader;
class GameObject;
}  // namespace engine

class Move : public engine::Component {
  public:
    engine::Ref<engine::GameObject> transPos1;
    engine::Ref<engine::GameObject> transPos2;
    engine::Ref<engine::GameObject> transBody;  // the part that moves
    float Speed = 1.0f;
    // Keeps the part where it is.
    bool m_bDead = false;
    // The ends' local positions, taken on creation.
    std::array<engine::Vector3, 2> vPos{};
    // The end it heads for.
    int m_nDir = 0;

    // How near an end the part turns.
    static constexpr float TURN_DISTANCE = 0.1f;

    void Awake() override;
    void FixedUpdate() override;

    // Template fields: transPos1, transPos2, transBody (objects of the template), Speed,
    // m_bDead.
    void Load(engine::FieldReader& fields);

  private:
    bool m_bReady = false;  // all three parts are there
};
