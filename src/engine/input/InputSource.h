// Something that presses and releases buttons and moves the pointer: the desktop's devices,
// or a script. The input system asks each source once per frame, before committing.
#pragma once

#include "engine/input/InputState.h"

namespace engine {

class InputSource {
  public:
    virtual ~InputSource() = default;
    // Reports to state what happened since the last call, in order.
    virtual void Collect(InputState& state) = 0;
};

}  // namespace engine
