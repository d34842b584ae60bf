/*
 * Begin takes the present alpha as the start and restarts the tween; Apply then writes the blend
 * for each eased value. Both look for a panel before widgets, so a fade starts from the alpha it
 * is about to replace.
 */
#include "engine/ui/TweenAlpha.h"

#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {

float TweenAlpha::CurrentAlpha(const GameObject& object) {
    if (const UIPanel* panel = object.GetComponent<UIPanel>()) return panel->Alpha();
    if (const UIWidget* widget = object.GetComponent<UIWidget>()) return widget->Alpha();
    return 1.0f;
}

TweenAlpha* TweenAlpha::Begin(GameObject& object, float duration, float to) {
    TweenAlpha* tween = Prepare<TweenAlpha>(object, duration);
    tween->m_fFrom = CurrentAlpha(object);
    tween->m_fTo = to;
    tween->Restart();
    return tween;
}

void TweenAlpha::Apply(float eased) {
    const float alpha = m_fFrom + (m_fTo - m_fFrom) * eased;
    if (UIPanel* panel = GetComponent<UIPanel>()) {
        panel->Alpha(alpha);
        return;
    }
    // Every widget gets the same alpha, though Begin read just the first.
    for (UIWidget* widget : gameObject().GetComponents<UIWidget>()) widget->Alpha(alpha);
}

}  // namespace engine
