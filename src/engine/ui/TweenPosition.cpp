/*
 * Begin starts from the object's present local position, and Apply writes the straight-line blend
 * back to the transform.
 */
#include "engine/ui/TweenPosition.h"

namespace engine {

TweenPosition* TweenPosition::Begin(GameObject& object, float duration, Vector3 to) {
    TweenPosition* tween = Prepare<TweenPosition>(object, duration);
    tween->m_vFrom = object.transform().LocalPosition();
    tween->m_vTo = to;
    tween->Restart();
    return tween;
}

void TweenPosition::Apply(float eased) {
    transform().LocalPosition(m_vFrom + (m_vTo - m_vFrom) * eased);
}

}  // namespace engine
