/*
 * Begin samples the first widget's colour, and Apply gives the blended colour to all widgets on
 * the object.
 */
#include "engine/ui/TweenColor.h"

#include "engine/ui/UIWidget.h"

namespace engine {

TweenColor* TweenColor::Begin(GameObject& object, float duration, const Color& to) {
    TweenColor* tween = Prepare<TweenColor>(object, duration);
    const UIWidget* widget = object.GetComponent<UIWidget>();
    // Without a widget there is no colour to read, so white stands in as the start.
    tween->m_from = widget != nullptr ? widget->Color() : Color::White();
    tween->m_to = to;
    tween->Restart();
    return tween;
}

void TweenColor::Apply(float eased) {
    const Color color = Color::Lerp(m_from, m_to, eased);
    for (UIWidget* widget : gameObject().GetComponents<UIWidget>()) widget->Color(color);
}

}  // namespace engine
