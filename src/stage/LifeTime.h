// Removes its object a number of seconds after its first frame (pieces, fired objects).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class FieldReader;
}

class LifeTime : public engine::Component {
  public:
    // Whole seconds; 0 or less keeps the object.
    int m_LifeTime = 0;

    void Start() override;

    // Template field: m_LifeTime.
    void Load(engine::FieldReader& fields);

  private:
    engine::Coroutine coRemove();
};
