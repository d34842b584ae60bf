/*
 * Keeps a toggle's value, group and looks in step. Clicks and code both change the value through
 * Value, and every change of state ends in ShowState, which sets the checkmark's alpha and the
 * target's tint.
 */
#include "engine/ui/UIToggle.h"

#include "engine/core/Engine.h"
#include "engine/ui/UIWidget.h"

namespace engine {

void UIToggle::Awake() {
    if (!m_tintTarget) TintTarget(GetComponent<UIWidget>());
}

void UIToggle::Start() {
    if (!m_tintTarget) TintTarget(GetComponent<UIWidget>());
    ShowState();
}

void UIToggle::Value(bool on) {
    if (on == m_bValue) return;
    m_bValue = on;
    // The others get Value(false), which skips this branch, so the calls go no deeper; their
    // OnChange comes before this toggle's own.
    if (on && m_nGroup != 0) {
        for (UIToggle* other : gameObject().GetEngine().FindObjectsOfType<UIToggle>(true)) {
            if (other != this && other->m_nGroup == m_nGroup) other->Value(false);
        }
    }
    ShowState();
    OnChange.Invoke(on);
    m_changeMessage.Send();
}

void UIToggle::Checkmark(UIWidget* widget) {
    m_checkmark = widget;
    ShowState();
}

void UIToggle::TintTarget(UIWidget* widget) {
    // A widget given up as target would otherwise keep its last press or hover tint.
    if (UIWidget* old = m_tintTarget.Get(); old != nullptr && old != widget) {
        old->StateTint(Color::White());
    }
    m_tintTarget = widget;
    if (widget != nullptr) widget->RaycastTarget(true);
    ShowState();
}

void UIToggle::OnPointerHover(bool) {
    ShowState();
}

void UIToggle::OnPointerPress(bool) {
    ShowState();
}

void UIToggle::OnPointerClick() {
    if (m_nGroup != 0 && m_bValue) return;
    Value(!m_bValue);
}

void UIToggle::ShowState() {
    if (UIWidget* mark = m_checkmark.Get()) mark->Alpha(m_bValue ? 1.0f : 0.0f);
    m_colors.Apply(m_tintTarget.Get(), UIButtonColors::StateOf(true, IsPressed(), IsHovered()));
}

}  // namespace engine
