#include "engine/ui/UIScreen.h"

#include <algorithm>
#include <tuple>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {

struct PanelState {
    int depth = 0;
    float alpha = 1.0f;
    std::optional<UIRect> clip;
};

// What a component is to the walk. Worked out by dynamic_cast once per concrete type: the
// walk meets every component of every UI object each frame, mostly ones of no interest.
struct UIKinds {
    bool bRoot = false;
    bool bPanel = false;
    bool bWidget = false;
};

const UIKinds& KindsOf(const Component& component) {
    static std::vector<std::pair<const std::type_info*, UIKinds>> known;
    const std::type_info* type = &typeid(component);
    for (const auto& [t, kinds] : known) {
        if (t == type) return kinds;
    }
    const UIKinds kinds{dynamic_cast<const UIRoot*>(&component) != nullptr,
                        dynamic_cast<const UIPanel*>(&component) != nullptr,
                        dynamic_cast<const UIWidget*>(&component) != nullptr};
    return known.emplace_back(type, kinds).second;
}

template <class T>
T* ActiveComponent(const GameObject& object, bool UIKinds::*kind) {
    for (const auto& c : object.Components()) {
        if (KindsOf(*c).*kind && c->IsActiveAndEnabled()) return static_cast<T*>(c.get());
    }
    return nullptr;
}

// Visits the active widgets below an active object with the panel state each is drawn in.
// The walk meets every active UI object each frame and most change no panel state, so the
// state is passed on as it came unless a panel changes it, and inactive children are left
// out before the call.
template <class Visit>
void VisitTree(const GameObject& object, const PanelState& above, bool isRoot, Visit& visit) {
    // A root further down is drawn on its own account.
    if (!isRoot && ActiveComponent<UIRoot>(object, &UIKinds::bRoot) != nullptr) return;
    const PanelState* state = &above;
    PanelState own;
    if (const UIPanel* panel = ActiveComponent<UIPanel>(object, &UIKinds::bPanel)) {
        own = above;
        own.depth = panel->Depth();
        own.alpha *= panel->Alpha();
        if (const auto clip = panel->ReferenceClip()) {
            own.clip = own.clip ? own.clip->Intersect(*clip) : *clip;
        }
        state = &own;
    }
    for (const auto& c : object.Components()) {
        if (KindsOf(*c).bWidget && c->IsActiveAndEnabled())
            visit(*static_cast<UIWidget*>(c.get()), *state);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const GameObject& child = *object.Child(i);
        if (child.ActiveInHierarchy()) VisitTree(child, *state, false, visit);
    }
}

template <class Visit>
void VisitRoots(std::span<UIRoot* const> roots, Visit& visit) {
    for (const UIRoot* root : roots) {
        const GameObject& object = root->gameObject();
        if (object.ActiveInHierarchy()) VisitTree(object, PanelState{}, true, visit);
    }
}

// Widgets are drawn by panel depth, then widget depth, then creation.
using DrawKey = std::tuple<int, int, std::uint64_t>;
DrawKey DrawOrder(int panelDepth, const UIWidget& widget) {
    return {panelDepth, widget.Depth(), widget.Sequence()};
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

UIScreen& UIScreen::Get() {
    return Engine::Current().Service<UIScreen>();
}

void UIScreen::Add(UIRoot* root) {
    // The overlay is registered only while there is something to draw, so that nothing
    // points at this service once the roots are gone.
    if (m_roots.empty()) RenderWorld::Get().Add(this);
    m_roots.push_back(root);
}

void UIScreen::Remove(UIRoot* root) {
    const auto before = m_roots.size();
    std::erase(m_roots, root);
    if (before > 0 && m_roots.empty()) RenderWorld::Get().Remove(this);
}

void UIScreen::Add(UIEventSystem* events) {
    m_eventSystems.push_back(events);
}

void UIScreen::Remove(UIEventSystem* events) {
    std::erase(m_eventSystems, events);
}

std::vector<UIDrawItem> UIScreen::Collect(std::span<UIRoot* const> roots) {
    std::vector<UIDrawItem> items;
    auto add = [&items](UIWidget& widget, const PanelState& state) {
        items.push_back({&widget, state.depth, state.alpha, state.clip});
    };
    VisitRoots(roots, add);
    std::sort(items.begin(), items.end(), [](const UIDrawItem& a, const UIDrawItem& b) {
        return DrawOrder(a.panelDepth, *a.widget) < DrawOrder(b.panelDepth, *b.widget);
    });
    return items;
}

UIWidget* UIScreen::Raycast(std::span<UIRoot* const> roots, Vector2 reference) {
    // The topmost is the last in drawing order: no list to sort, only the best so far.
    UIWidget* best = nullptr;
    DrawKey bestOrder;
    auto hit = [&](UIWidget& widget, const PanelState& state) {
        if (!widget.RaycastTarget()) return;
        const DrawKey order = DrawOrder(state.depth, widget);
        if (best != nullptr && order < bestOrder) return;
        if (state.clip && !state.clip->Contains(reference)) return;
        if (!widget.Contains(reference)) return;
        best = &widget;
        bestOrder = order;
    };
    VisitRoots(roots, hit);
    return best;
}

void UIScreen::DrawOverlay(FrameContext& frame) {
    const std::vector<UIDrawItem> items = Collect(m_roots);
    const PixelRect area = RenderWorld::GameArea(frame.backend.Width(), frame.backend.Height());
    std::optional<UIRect> clip;
    for (const UIDrawItem& item : items) {
        UIWidget& widget = *item.widget;
        if (item.clip && (item.clip->Empty() || !widget.ReferenceRect().Overlaps(*item.clip))) {
            continue;  // wholly clipped away
        }
        Color color = widget.Color() * widget.StateTint();
        color.a *= widget.Alpha() * item.alpha;
        if (color.a <= 0.0f) continue;
        if (item.clip != clip) {
            clip = item.clip;
            frame.backend.Clip(
                clip ? Intersect(area, frame.ReferenceRectToWindow(clip->min, clip->max)) : area);
        }
        UIDrawContext context{frame, widget.transform().LocalToWorld(), color};
        widget.Draw(context);
    }
    if (clip) frame.backend.Clip(area);
    DrawFocusRings(frame);
}

void UIScreen::DrawFocusRings(FrameContext& frame) const {
    for (const UIEventSystem* events : m_eventSystems) {
        if (!events->IsActiveAndEnabled()) continue;
        const std::optional<UIRect> focused = events->Focus().FocusedRect();
        if (!focused) continue;
        const UIRect r{focused->min - Vector2{kFocusGap, kFocusGap},
                       focused->max + Vector2{kFocusGap, kFocusGap}};
        const float w = kFocusWidth;
        const UIRect sides[4] = {{{r.min.x - w, r.max.y}, {r.max.x + w, r.max.y + w}},
                                 {{r.min.x - w, r.min.y - w}, {r.max.x + w, r.min.y}},
                                 {{r.min.x - w, r.min.y}, {r.min.x, r.max.y}},
                                 {{r.max.x, r.min.y}, {r.max.x + w, r.max.y}}};
        const UIDrawContext context{frame, Affine2{}, kFocusColor};
        for (const UIRect& side : sides) context.Quad({}, side, {}, kFocusColor);
    }
}

}  // namespace engine
