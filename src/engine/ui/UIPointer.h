// The pointer as the UI sees it in one frame: where it is and what its primary button did.
// Read from engine::Input by default; tests and tools can feed it directly.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct UIPointer {
    Vector2 position;   // screen pixels, origin bottom-left
    bool down = false;  // pressed in this frame
    bool held = false;
    bool up = false;  // released in this frame

    // "Fire1" and the pointer position of the running engine's input.
    static UIPointer FromInput();
};

}  // namespace engine
