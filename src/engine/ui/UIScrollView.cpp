/*
 * Moves a content object along one axis inside the clip rectangle of the panel beside it. Dragging
 * shifts the content and measures a velocity; once the pointer lets go, Update slides it on, slows
 * it and springs it back by what Correction reports. View and content bounds are compared in this
 * object's local space. Drags and updates end in RaiseNewItems, which announces the list items
 * that have just come into view.
 */
#include "engine/ui/UIScrollView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {

// Content pulled past an end follows the pointer at half speed, loses its sliding speed
// fast, and springs back with this rate per second.
constexpr float kOverpullFollow = 0.5f;
constexpr float kOverpullDamping = 20.0f;
constexpr float kSpringRate = 12.0f;
// Below these, sliding and springing stop.
constexpr float kStopSpeed = 1.0f;
constexpr float kSnapDistance = 0.5f;

}  // namespace

void UIScrollView::Content(GameObject* content) {
    m_content = content;
    // The position at this moment becomes the zero of Offset, so place the content before handing
    // it over.
    if (content != nullptr) m_vRest = content->transform().LocalPosition();
    m_fVelocity = 0.0f;
}

void UIScrollView::ItemLayout(float itemSize, int itemCount) {
    m_fItemSize = std::max(itemSize, 0.0f);
    m_nItemCount = std::max(itemCount, 0);
    // The next RaiseNewItems then compares with a default range, not with one from the old layout.
    m_shownItems = {};
}

void UIScrollView::Start() {
    if (!m_content && gameObject().ChildCount() > 0) Content(gameObject().Child(0));
    RaiseNewItems();
}

std::optional<UIRect> UIScrollView::ViewRect() const {
    const UIPanel* panel = GetComponent<UIPanel>();
    return panel != nullptr ? panel->ClipRect() : std::nullopt;
}

std::optional<UIRect> UIScrollView::ContentBounds() const {
    const GameObject* content = m_content.Get();
    if (content == nullptr) return std::nullopt;
    const Affine2 toContent = content->transform().LocalToWorld().Inverse();
    std::optional<UIRect> bounds;
    for (const UIWidget* w : content->GetComponentsInChildren<UIWidget>()) {
        if (!w->Enabled()) continue;
        const UIRect r = w->LocalRect().Transformed(toContent * w->transform().LocalToWorld());
        bounds = bounds ? bounds->Union(r) : r;
    }
    // With an item layout the length comes from the count, not from the widgets present: 20 items
    // of 50 span y from -1000 to 0. The other axis keeps the widgets' bounds.
    if (m_fItemSize > 0.0f) {
        const float extent = m_fItemSize * static_cast<float>(m_nItemCount);
        UIRect r = bounds.value_or(UIRect{});
        if (m_eMovement == UIScrollMovement::Vertical) {
            r.min.y = -extent;
            r.max.y = 0.0f;
        } else {
            r.min.x = 0.0f;
            r.max.x = extent;
        }
        bounds = r;
    }
    if (!bounds) return std::nullopt;
    // From the content's space into this object's.
    const Affine2 toSelf =
        transform().LocalToWorld().Inverse() * content->transform().LocalToWorld();
    return bounds->Transformed(toSelf);
}

// The signed shift that would bring the content back in bounds, 0 when it is there. With a
// vertical view of -100..100 and content at -350..50, the top is too low and the result is 50.
float UIScrollView::Correction() const {
    const auto view = ViewRect();
    const auto bounds = ContentBounds();
    if (!view || !bounds) return 0.0f;
    if (m_eMovement == UIScrollMovement::Vertical) {
        // Shorter than the view: the top lines up with the view's top.
        if (bounds->Height() <= view->Height() || bounds->max.y < view->max.y) {
            return view->max.y - bounds->max.y;
        }
        if (bounds->min.y > view->min.y) return view->min.y - bounds->min.y;
        return 0.0f;
    }
    if (bounds->Width() <= view->Width() || bounds->min.x > view->min.x) {
        return view->min.x - bounds->min.x;
    }
    if (bounds->max.x < view->max.x) return view->max.x - bounds->max.x;
    return 0.0f;
}

Vector2 UIScrollView::Offset() const {
    const GameObject* content = m_content.Get();
    if (content == nullptr) return {};
    return (content->transform().LocalPosition() - m_vRest).XY();
}

void UIScrollView::Offset(Vector2 offset) {
    m_fVelocity = 0.0f;
    // Moves by the difference from the present offset, so the result is absolute; bounds are not
    // checked here.
    Shift(Along(offset) - Along(Offset()));
}

void UIScrollView::MoveBy(Vector2 delta) {
    Shift(Along(delta));
}

void UIScrollView::Shift(float amount) {
    GameObject* content = m_content.Get();
    if (content == nullptr || amount == 0.0f) return;
    Transform& t = content->transform();
    t.LocalPosition(t.LocalPosition() + Vector3(OnAxis(amount)));
}

void UIScrollView::ScrollTo(float fraction) {
    m_fVelocity = 0.0f;
    const auto view = ViewRect();
    const auto bounds = ContentBounds();
    if (!view || !bounds) return;
    const float f = math::Clamp(fraction, 0.0f, 1.0f);
    if (m_eMovement == UIScrollMovement::Vertical) {
        const float range = std::max(0.0f, bounds->Height() - view->Height());
        // Fraction 0 lines up the tops, 1 the bottoms. For a view of -100..100 and content 500
        // high the range is 300, so 0.5 puts the content's top at 250.
        Shift(view->max.y + f * range - bounds->max.y);
    } else {
        const float range = std::max(0.0f, bounds->Width() - view->Width());
        Shift(view->min.x - f * range - bounds->min.x);
    }
}

float UIScrollView::ScrollFraction() const {
    const auto view = ViewRect();
    const auto bounds = ContentBounds();
    if (!view || !bounds) return 0.0f;
    if (m_eMovement == UIScrollMovement::Vertical) {
        const float range = bounds->Height() - view->Height();
        return range > 0.0f ? math::Clamp((bounds->max.y - view->max.y) / range, 0.0f, 1.0f) : 0.0f;
    }
    const float range = bounds->Width() - view->Width();
    return range > 0.0f ? math::Clamp((view->min.x - bounds->min.x) / range, 0.0f, 1.0f) : 0.0f;
}

// The result tells whether the content was out of bounds on entry, even if the instant shift has
// just corrected it.
bool UIScrollView::RestrictWithinBounds(bool instant) {
    const float correction = Correction();
    if (std::fabs(correction) < 0.01f) return false;
    // Springing back happens every frame anyway while the pointer is not holding the list.
    if (instant) {
        m_fVelocity = 0.0f;
        Shift(correction);
    }
    return true;
}

void UIScrollView::OnPointerPress(bool down) {
    // Touching a sliding list stops it.
    if (down) m_fVelocity = 0.0f;
}

void UIScrollView::OnPointerDragStart() {
    m_bDragging = true;
    m_fVelocity = 0.0f;
}

void UIScrollView::OnPointerDrag(Vector2 delta) {
    // The delta is in reference pixels but Shift works in local units: at scale 2, a drag of 10
    // moves the content 5. A zero scale gives no movement instead of a division by zero.
    const Vector2 scale = transform().LossyScale();
    float amount = Along(
        {scale.x != 0.0f ? delta.x / scale.x : 0.0f, scale.y != 0.0f ? delta.y / scale.y : 0.0f});
    if (std::fabs(Correction()) > 1.0f) amount *= kOverpullFollow;
    Shift(amount);
    const float dt = Time::UnscaledDeltaTime();
    // Averaging with the earlier speed keeps one jerky frame from setting the slide: 10 units in
    // 0.02 s give 250 from rest, then 375 if repeated.
    if (dt > 0.0f) m_fVelocity = m_fVelocity * 0.5f + amount / dt * 0.5f;
    RaiseNewItems();
}

void UIScrollView::OnPointerDragEnd() {
    m_bDragging = false;
}

void UIScrollView::Update() {
    // A press holds the list too, before it has become a drag.
    if (!m_bDragging && !IsPressed()) {
        const float dt = Time::UnscaledDeltaTime();
        if (m_fVelocity != 0.0f) {
            Shift(m_fVelocity * dt);
            // Exponential decay slows the list equally over a given time, whatever the frame rate.
            m_fVelocity *= std::exp(-m_fDamping * dt);
        }
        const float correction = Correction();
        if (std::fabs(correction) > kSnapDistance) {
            m_fVelocity *= std::exp(-kOverpullDamping * dt);
            // Covers a share of the remaining gap, about 18% in a frame of 1/60 s.
            Shift(correction * (1.0f - std::exp(-kSpringRate * dt)));
        } else if (correction != 0.0f) {
            // The spring alone would approach the edge without reaching it, so the last bit is
            // closed at once.
            Shift(correction);
        }
        if (std::fabs(m_fVelocity) < kStopSpeed) m_fVelocity = 0.0f;
    }
    RaiseNewItems();
}

UIItemRange UIScrollView::VisibleItems() const {
    const auto view = ViewRect();
    const GameObject* content = m_content.Get();
    if (!view || content == nullptr || m_fItemSize <= 0.0f || m_nItemCount == 0) return {};
    const Vector2 origin = transform().InverseTransformPoint(content->transform().Position().XY());
    const float s = m_fItemSize;
    UIItemRange range;
    if (m_eMovement == UIScrollMovement::Vertical) {
        // Item 0 starts at the content's origin and later ones go down. With the origin at 220, a
        // view of -100..100 and size 50, the range is 2 to 6.
        range.first = static_cast<int>(std::floor((origin.y - view->max.y) / s));
        range.last = static_cast<int>(std::ceil((origin.y - view->min.y) / s)) - 1;
    } else {
        range.first = static_cast<int>(std::floor((view->min.x - origin.x) / s));
        range.last = static_cast<int>(std::ceil((view->max.x - origin.x) / s)) - 1;
    }
    // Content pulled wholly out of view can leave first above last, and the loop in RaiseNewItems
    // then does nothing.
    range.first = std::max(range.first, 0);
    range.last = std::min(range.last, m_nItemCount - 1);
    return range;
}

void UIScrollView::RaiseNewItems() {
    const UIItemRange now = VisibleItems();
    if (now == m_shownItems) return;
    const UIItemRange before = m_shownItems;
    // Stored before the handlers run, so one that leads back here compares with the new range.
    m_shownItems = now;
    for (int i = now.first; i <= now.last; ++i) {
        // Going from 2..6 to 3..7 announces 7 alone; an item that left and returns is announced
        // again.
        if (!before.Contains(i)) OnItemVisible.Invoke(i);
    }
}

}  // namespace engine
