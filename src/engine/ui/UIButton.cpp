/*
 * Changes to the pointer, the enabled flag, the colours or the target all end in ShowState, which
 * works out the state afresh and tints the target.
 */
#include "engine/ui/UIButton.h"

#include "engine/ui/UIWidget.h"

namespace engine {

void UIButton::Awake() {
    // A target set before this is kept.
    if (!m_tintTarget) TintTarget(GetComponent<UIWidget>());
}

void UIButton::Start() {
    // The widget may have been added after the button.
    if (!m_tintTarget) TintTarget(GetComponent<UIWidget>());
}

void UIButton::IsEnabled(bool enabled) {
    m_bIsEnabled = enabled;
    ShowState();
}

void UIButton::TintTarget(UIWidget* widget) {
    if (UIWidget* old = m_tintTarget.Get(); old != nullptr && old != widget) {
        // The old widget would otherwise keep its pressed or dimmed tint, as ShowState reaches
        // just the current target.
        old->StateTint(Color::White());
    }
    m_tintTarget = widget;
    if (widget != nullptr) widget->RaycastTarget(true);
    ShowState();
}

void UIButton::Colors(const UIButtonColors& colors) {
    m_colors = colors;
    ShowState();
}

UIButtonState UIButton::State() const {
    return UIButtonColors::StateOf(m_bIsEnabled, IsPressed(), IsHovered());
}

void UIButton::OnPointerHover(bool) {
    ShowState();
}

void UIButton::OnPointerPress(bool) {
    ShowState();
}

void UIButton::OnPointerClick() {
    // Pointer events still arrive while disabled, so the click is dropped here.
    if (!m_bIsEnabled) return;
    OnClick.Invoke();
    m_clickMessage.Send();
}

void UIButton::ShowState() {
    m_colors.Apply(m_tintTarget.Get(), State());
}

}  // namespace engine
