// The tints a pressable widget takes in each state, multiplied into its own colour: a press
// darkens it, hovering lightens it a little, a disabled one turns dim and grey.
#pragma once

#include "engine/render/Color.h"

namespace engine {

class UIWidget;

enum class UIButtonState { Normal, Hover, Pressed, Disabled };

struct UIButtonColors {
    Color normal{1.0f, 1.0f, 1.0f, 1.0f};
    Color hover{1.1f, 1.1f, 1.1f, 1.0f};
    Color pressed{0.7f, 0.7f, 0.7f, 1.0f};
    Color disabled{0.55f, 0.55f, 0.55f, 0.8f};

    const Color& Of(UIButtonState state) const;
    // Sets the widget's state tint; nothing without a widget.
    void Apply(UIWidget* widget, UIButtonState state) const;
    static UIButtonState StateOf(bool enabled, bool pressed, bool hovered);
};

}  // namespace engine
