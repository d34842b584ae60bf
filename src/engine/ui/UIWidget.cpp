/*
 * Places a widget's rectangle around its pivot and tests points against it, settling any owed size
 * first.
 */
#include "engine/ui/UIWidget.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::uint64_t g_nextSequence = 0;
}

UIWidget::UIWidget() : m_nSequence(++g_nextSequence) {}

UIRect UIWidget::LocalRect() const {
    // Must precede the direct reads of m_fWidth and m_fHeight, which may be out of date.
    SettleSize();
    const Vector2 lo{-m_vPivot.x * m_fWidth, -m_vPivot.y * m_fHeight};
    return {lo, lo + Vector2{m_fWidth, m_fHeight}};
}

UIRect UIWidget::ReferenceRect() const {
    return LocalRect().Transformed(transform().LocalToWorld());
}

bool UIWidget::Contains(Vector2 reference) const {
    const Affine2 toWorld = transform().LocalToWorld();
    // A widget scaled to nothing covers nothing (and has no inverse).
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.0f) return false;
    // Testing in local space keeps rotated widgets exact, unlike their bounding box.
    return LocalRect().Contains(toWorld.Inverse().Apply(reference));
}

void UIWidget::Draw(UIDrawContext&) {}

}  // namespace engine
