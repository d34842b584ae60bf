/*
 * Begin starts from the present width of the object's first widget, and Apply sets the blended
 * width on that widget alone.
 */
#include "engine/ui/TweenWidth.h"

#include "engine/ui/UIWidget.h"

namespace engine {

TweenWidth* TweenWidth::Begin(GameObject& object, float duration, float to) {
    TweenWidth* tween = Prepare<TweenWidth>(object, duration);
    const UIWidget* widget = object.GetComponent<UIWidget>();
    // Without a widget, from equals to, so the tween holds one value.
    tween->m_fFrom = widget != nullptr ? widget->Width() : to;
    tween->m_fTo = to;
    tween->Restart();
    return tween;
}

void TweenWidth::Apply(float eased) {
    if (UIWidget* widget = GetComponent<UIWidget>())
        widget->Width(m_fFrom + (m_fTo - m_fFrom) * eased);
}

}  // namespace engine
