// Marks its object to survive scene loads.
#pragma once

#include "engine/core/Component.h"

class DontDestroy : public engine::Component {
  public:
    void Awake() override;
};
