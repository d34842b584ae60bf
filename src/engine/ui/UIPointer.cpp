/*
 * Samples position and the three Fire1 button states from Input into one snapshot.
 */
#include "engine/ui/UIPointer.h"

#include "engine/input/Input.h"

namespace engine {

UIPointer UIPointer::FromInput() {
    return {Input::MousePosition(), Input::GetButtonDown("Fire1"), Input::GetButton("Fire1"),
            Input::GetButtonUp("Fire1")};
}

}  // namespace engine
