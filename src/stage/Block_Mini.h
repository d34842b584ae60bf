// The part of a jump quest's map that takes the quest's value: a high jump's bar rises to
// the value in units, with its post "SideBar" grown to that height; a ring jump's ring goes
// to the place of its level. On other quests it stays as built.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class FieldReader;
class GameObject;
}  // namespace engine

class Block_Mini : public engine::Component {
  public:
    // Where a ring of level n sits in this object; levels 0 and 1 are the same.
    static constexpr std::array<engine::Vector3, 6> Ring_Pos = {{
        {0.0f, 0.0f, 0.0f},
        {0.0f, 0.0f, 0.0f},
        {4.0f, -4.0f, 0.0f},
        {5.0f, 2.0f, 0.0f},
        {6.0f, 4.5f, 0.0f},
        {2.0f, 4.5f, 0.0f},
    }};

    // The part that moves: the bar, or the ring.
    engine::Ref<engine::GameObject> transVariable;

    void Start() override;

    // Template field: transVariable (an object of the template).
    void Load(engine::FieldReader& fields);
};
