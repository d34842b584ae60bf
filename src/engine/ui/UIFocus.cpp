#include "engine/ui/UIFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UIPointerTarget.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {

// The nearest enabled target at or above a widget's object that a focus can stand on.
UIPointerTarget* FocusTargetOf(const UIWidget& widget) {
    for (const GameObject* o = &widget.gameObject(); o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            auto* target = dynamic_cast<UIPointerTarget*>(c.get());
            if (target == nullptr || !target->IsActiveAndEnabled()) continue;
            return target->Focusable() ? target : nullptr;
        }
    }
    return nullptr;
}

Vector2 Centre(const UIRect& rect) {
    return (rect.min + rect.max) * 0.5f;
}

struct Direction {
    KeyCode key;
    Vector2 way;
};
constexpr Direction kDirections[] = {{KeyCode::Up, {0, 1}},
                                     {KeyCode::Down, {0, -1}},
                                     {KeyCode::Left, {-1, 0}},
                                     {KeyCode::Right, {1, 0}}};

}  // namespace

std::vector<UIFocus::Candidate> UIFocus::Candidates(std::span<UIRoot* const> roots) {
    std::vector<Candidate> found;
    for (const UIDrawItem& item : UIScreen::Collect(roots)) {
        const UIWidget& widget = *item.widget;
        if (!widget.RaycastTarget()) continue;
        UIPointerTarget* target = FocusTargetOf(widget);
        if (target == nullptr) continue;
        UIRect rect = widget.ReferenceRect();
        if (item.clip) rect = rect.Intersect(*item.clip);
        if (rect.Empty()) continue;
        const auto same = std::find_if(found.begin(), found.end(),
                                       [target](const Candidate& c) { return c.target == target; });
        if (same != found.end()) {
            same->rect = same->rect.Union(rect);
        } else {
            found.push_back({target, rect});
        }
    }
    // A button under a panel, or under a veil that holds the pointer off it, is not there.
    std::erase_if(found, [roots](const Candidate& c) {
        const UIWidget* top = UIScreen::Raycast(roots, Centre(c.rect));
        return top == nullptr || FocusTargetOf(*top) != c.target;
    });
    return found;
}

UIPointerTarget* UIFocus::Next(const std::vector<Candidate>& candidates, Vector2 from,
                               Vector2 way) {
    UIPointerTarget* best = nullptr;
    float fBest = 0.0f;
    for (const Candidate& c : candidates) {
        const Vector2 d = Centre(c.rect) - from;
        const float along = d.x * way.x + d.y * way.y;
        if (along <= 1.0f) continue;  // behind, or level with, where the focus is
        const float across = std::fabs(d.x * way.y - d.y * way.x);
        // Straight ahead beats nearer but off to the side.
        const float score = along + 2.0f * across;
        if (best == nullptr || score < fBest) {
            best = c.target;
            fBest = score;
        }
    }
    return best;
}

void UIFocus::Update(std::span<UIRoot* const> roots) {
    const bool bPress = Input::GetKeyDown(KeyCode::Return);
    const Direction* moved = nullptr;
    for (const Direction& d : kDirections) {
        if (Input::GetKeyDown(d.key)) moved = &d;
    }
    if (!bPress && moved == nullptr && !m_focused) return;

    const std::vector<Candidate> candidates = Candidates(roots);
    const auto current = std::find_if(candidates.begin(), candidates.end(), [this](const auto& c) {
        return c.target == m_focused.Get();
    });
    if (current == candidates.end()) {
        m_focused.Reset();
        if (!bPress && moved == nullptr) return;
        // The first key only shows where the focus starts: the highest, then leftmost.
        const auto first = std::min_element(
            candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
                const Vector2 ca = Centre(a.rect), cb = Centre(b.rect);
                return ca.y != cb.y ? ca.y > cb.y : ca.x < cb.x;
            });
        if (first == candidates.end()) return;
        m_focused = first->target;
        m_rect = first->rect;
        return;
    }
    m_rect = current->rect;
    if (moved != nullptr) {
        if (UIPointerTarget* next = Next(candidates, Centre(current->rect), moved->way)) {
            m_focused = next;
            const auto to = std::find_if(candidates.begin(), candidates.end(),
                                         [next](const Candidate& c) { return c.target == next; });
            m_rect = to->rect;
        }
        return;
    }
    if (bPress) current->target->PointerClick();
}

std::optional<UIRect> UIFocus::FocusedRect() const {
    if (!m_focused) return std::nullopt;
    return m_rect;
}

}  // namespace engine
