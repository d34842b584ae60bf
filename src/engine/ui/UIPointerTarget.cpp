#include "engine/ui/UIPointerTarget.h"

namespace engine {

void UIPointerTarget::PointerHover(bool over) {
    if (over == m_bHovered) return;
    m_bHovered = over;
    OnPointerHover(over);
}

void UIPointerTarget::PointerPress(bool down) {
    if (down == m_bPressed) return;
    m_bPressed = down;
    OnPointerPress(down);
}

void UIPointerTarget::OnDisable() {
    // A target hidden in the middle of a press must not come back looking pressed.
    PointerPress(false);
    PointerHover(false);
}

}  // namespace engine
