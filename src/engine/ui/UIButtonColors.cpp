/*
 * StateOf reduces the three flags to one state, Of picks its tint, and Apply puts that on the
 * widget.
 */
#include "engine/ui/UIButtonColors.h"

#include "engine/ui/UIWidget.h"

namespace engine {

const Color& UIButtonColors::Of(UIButtonState state) const {
    switch (state) {
        case UIButtonState::Hover:
            return hover;
        case UIButtonState::Pressed:
            return pressed;
        case UIButtonState::Disabled:
            return disabled;
        case UIButtonState::Normal:
            break;
    }
    return normal;
}

void UIButtonColors::Apply(UIWidget* widget, UIButtonState state) const {
    if (widget != nullptr) widget->StateTint(Of(state));
}

UIButtonState UIButtonColors::StateOf(bool enabled, bool pressed, bool hovered) {
    if (!enabled) return UIButtonState::Disabled;
    // Disabled wins over the rest. A press dragged off the widget shows Normal, and Pressed again
    // when the pointer returns.
    if (pressed && hovered) return UIButtonState::Pressed;
    if (hovered) return UIButtonState::Hover;
    return UIButtonState::Normal;
}

}  // namespace engine
