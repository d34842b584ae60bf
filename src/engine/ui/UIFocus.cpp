/*
 * Moves a focus among pointer targets by key and clicks the focused one. While there is a key or a
 * focus, Update collects the candidates afresh from the draw items and looks the focused target up
 * among them, dropping the focus when it is gone. Arrows go through Move, which picks a neighbour
 * by score and scrolls lists with Reveal. Candidate pointers point into a vector, so they hold
 * only until that vector is reassigned.
 */
#include "engine/ui/UIFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPointerTarget.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {

// The nearest enabled target at or above a widget's object that a focus can stand on.
UIPointerTarget* FocusTargetOf(const UIWidget& widget) {
    for (const GameObject* o = &widget.gameObject(); o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            auto* target = dynamic_cast<UIPointerTarget*>(c.get());
            if (target == nullptr || !target->IsActiveAndEnabled()) continue;
            // The nearest enabled target decides: if it cannot take a focus the search ends with
            // nullptr and does not climb on to a target further up.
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
// Reference coordinates grow upwards, so Up is +y.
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
        const UIRect full = widget.ReferenceRect();
        // Both rectangles are kept: the clipped one for choosing and testing, the full one for
        // scrolling a partly hidden target into view.
        const UIRect rect = item.clip ? full.Intersect(*item.clip) : full;
        if (rect.Empty()) continue;
        // Several widgets can lead to one target, such as a button's picture and its label; their
        // rectangles are united so that the target counts once.
        const auto same = std::find_if(found.begin(), found.end(),
                                       [target](const Candidate& c) { return c.target == target; });
        if (same != found.end()) {
            same->rect = same->rect.Union(rect);
            same->full = same->full.Union(full);
        } else {
            found.push_back({target, rect, full});
        }
    }
    // A button under a panel, or under a veil that holds the pointer off it, is not there.
    std::erase_if(found, [roots](const Candidate& c) {
        // Tested only after all rectangles are united, since the centre is not known before. It is
        // the centre of the visible part, so a row half scrolled out is tested where it shows.
        const UIWidget* top = UIScreen::Raycast(roots, Centre(c.rect));
        return top == nullptr || FocusTargetOf(*top) != c.target;
    });
    return found;
}

const UIFocus::Candidate* UIFocus::Find(const std::vector<Candidate>& candidates,
                                        const UIPointerTarget* target) {
    // A null target matches nothing, because Candidates stores no null ones.
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [target](const Candidate& c) { return c.target == target; });
    return found != candidates.end() ? &*found : nullptr;
}

const UIFocus::Candidate* UIFocus::Next(const std::vector<Candidate>& candidates, Vector2 from,
                                        Vector2 way) {
    const Candidate* best = nullptr;
    float fBest = 0.0f;
    for (const Candidate& c : candidates) {
        const Vector2 d = Centre(c.rect) - from;
        // The dot product with the unit vector is the distance ahead; the cross product below is
        // the distance to the side.
        const float along = d.x * way.x + d.y * way.y;
        if (along <= 1.0f) continue;  // behind, or level with, where the focus is
        const float across = std::fabs(d.x * way.y - d.y * way.x);
        // Straight ahead beats nearer but off to the side.
        const float score = along + 2.0f * across;
        // A candidate 100 ahead in a straight line scores 100, while one 60 ahead and 30 to the
        // side scores 120 and loses. Equal scores keep the earlier candidate.
        if (best == nullptr || score < fBest) {
            best = &c;
            fBest = score;
        }
    }
    return best;
}

UIScrollView* UIFocus::ListOf(const UIPointerTarget& target) {
    // Starting at the parent keeps a scroll view on the target's own object from being taken as
    // the list it lies in.
    const GameObject* parent = target.gameObject().Parent();
    return parent != nullptr ? parent->GetComponentInParent<UIScrollView>() : nullptr;
}

void UIFocus::Reveal(UIScrollView& list, const UIRect& rect) {
    const auto* panel = list.GetComponent<UIPanel>();
    const std::optional<UIRect> view = panel != nullptr ? panel->ReferenceClip() : std::nullopt;
    if (!view) return;
    // Gives the shift along one axis. In a view from 0 to 100, an item from 90 to 120 gives -20,
    // one from -30 to 10 gives 30, and one inside gives 0. An item sticking out at both ends is
    // aligned by its max edge, which is tested first.
    auto into = [](float min, float max, float viewMin, float viewMax) {
        if (max > viewMax) return viewMax - max;
        if (min < viewMin) return viewMin - min;
        return 0.0f;
    };
    list.MoveBy({into(rect.min.x, rect.max.x, view->min.x, view->max.x),
                 into(rect.min.y, rect.max.y, view->min.y, view->max.y)});
    list.RestrictWithinBounds(true);
}

void UIFocus::Move(std::span<UIRoot* const> roots, std::vector<Candidate> candidates,
                   const Candidate& from, Vector2 way) {
    // The candidates are this method's own copy, so rebuilding them below leaves `from`, which
    // points into Update's vector, valid.
    const Candidate* next = Next(candidates, Centre(from.rect), way);
    UIScrollView* list = ListOf(*from.target);
    if (next == nullptr && list != nullptr) {
        // The next row of a list may lie out of view: scroll it in and look again.
        const Vector2 step{way.x * from.full.Width(), way.y * from.full.Height()};
        // Asks for the place one target size further on: for a row 60 high and Down, the step is
        // (0, -60).
        Reveal(*list, {from.full.min + step, from.full.max + step});
        candidates = Candidates(roots);
        const Candidate* moved = Find(candidates, from.target);
        // The scroll has moved the focused target, so the search starts from its new place, or
        // from the old one if it is no longer a candidate.
        next = Next(candidates, Centre(moved != nullptr ? moved->rect : from.rect), way);
    }
    if (next == nullptr) return;
    m_focused = next->target;
    m_rect = next->rect;
    if (UIScrollView* to = ListOf(*next->target)) {
        Reveal(*to, next->full);
        m_rect = next->full;
    }
}

void UIFocus::Update(std::span<UIRoot* const> roots) {
    const bool bPress = Input::GetKeyDown(KeyCode::Return);
    const Direction* moved = nullptr;
    for (const Direction& d : kDirections) {
        // If several arrows go down in one frame, the last in the table wins.
        if (Input::GetKeyDown(d.key)) moved = &d;
    }
    // Without a key or a focus the collecting and raycasting are skipped.
    if (!bPress && moved == nullptr && !m_focused) return;

    const std::vector<Candidate> candidates = Candidates(roots);
    const Candidate* current = Find(candidates, m_focused.Get());
    if (current == nullptr) {
        m_focused.Reset();
        // A focus that was lost is not placed elsewhere until a key asks for it.
        if (!bPress && moved == nullptr) return;
        // The first key only shows where the focus starts: the highest, then leftmost.
        const auto first = std::min_element(
            candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
                // Of the centres (200, 300), (50, 300) and (10, 100) this picks (50, 300): larger
                // y first, then smaller x.
                const Vector2 ca = Centre(a.rect), cb = Centre(b.rect);
                return ca.y != cb.y ? ca.y > cb.y : ca.x < cb.x;
            });
        if (first == candidates.end()) return;
        m_focused = first->target;
        m_rect = first->rect;
        return;
    }
    m_rect = current->rect;
    // An arrow goes before Return when both come in the same frame.
    if (moved != nullptr) {
        Move(roots, candidates, *current, moved->way);
    } else if (bPress) {
        current->target->PointerClick();
    }
}

std::optional<UIRect> UIFocus::FocusedRect() const {
    // m_rect keeps its last value after the focus is cleared, so m_focused decides whether it
    // means anything.
    if (!m_focused) return std::nullopt;
    return m_rect;
}

}  // namespace engine
