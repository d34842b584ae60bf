/*
 * Begin starts from the object's present local scale, and Apply blends x and y separately towards
 * the target.
 */
#include "engine/ui/TweenScale.h"

namespace engine {

TweenScale* TweenScale::Begin(GameObject& object, float duration, Vector2 to) {
    TweenScale* tween = Prepare<TweenScale>(object, duration);
    tween->m_vFrom = object.transform().LocalScale();
    tween->m_vTo = to;
    tween->Restart();
    return tween;
}

void TweenScale::Apply(float eased) {
    transform().LocalScale(m_vFrom + (m_vTo - m_vFrom) * eased);
}

}  // namespace engine
