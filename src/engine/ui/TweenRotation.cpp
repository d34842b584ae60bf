/*
 * Begin starts from the object's present local rotation, and Apply writes the blended angle back.
 */
#include "engine/ui/TweenRotation.h"

namespace engine {

TweenRotation* TweenRotation::Begin(GameObject& object, float duration, float to) {
    TweenRotation* tween = Prepare<TweenRotation>(object, duration);
    tween->m_fFrom = object.transform().LocalRotation();
    tween->m_fTo = to;
    tween->Restart();
    return tween;
}

void TweenRotation::Apply(float eased) {
    // Angles blend as plain numbers, without the shorter way round: 350 to 10 passes 180 at the
    // middle.
    transform().LocalRotation(m_fFrom + (m_fTo - m_fFrom) * eased);
}

}  // namespace engine
