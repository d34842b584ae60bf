/*
 * Turns one pointer reading per frame into hover, press, drag and click calls on pointer targets.
 * Update raycasts the served roots, climbs from the hit widget to a target, settles hover, then
 * handles down, held and up in that order, and last lets the focus read the keys against the same
 * roots. The hovered, pressed and drag targets are kept as Refs between frames and checked for
 * null before use. Disabling cancels what is under way before the system leaves UIScreen.
 */
#include "engine/ui/UIEventSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UIPointerTarget.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {

// The nearest enabled pointer target at or above the object of a widget.
UIPointerTarget* TargetAbove(const UIWidget* widget, bool dragOnly) {
    if (widget == nullptr) return nullptr;
    for (const GameObject* o = &widget->gameObject(); o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            auto* target = dynamic_cast<UIPointerTarget*>(c.get());
            if (target == nullptr || !target->IsActiveAndEnabled()) continue;
            // With dragOnly, a target that takes no drags is passed over and the climb goes on, so
            // a press on a button inside a list can also find the list.
            if (!dragOnly || target->AcceptsDrag()) return target;
        }
    }
    return nullptr;
}

bool Usable(const UIPointerTarget* target) {
    return target != nullptr && target->IsActiveAndEnabled();
}

}  // namespace

void UIEventSystem::Awake() {
    m_ownRoot = GetComponentInParent<UIRoot>();
    // Marks the root as taken, which makes ServedRoots of a system without a root of its own skip
    // it.
    if (UIRoot* root = m_ownRoot.Get()) root->OwnEventSystem(this);
}

void UIEventSystem::OnEnable() {
    gameObject().GetEngine().Service<UIScreen>().Add(this);
}

void UIEventSystem::OnDisable() {
    Cancel();
    m_focus.Clear();
    gameObject().GetEngine().Service<UIScreen>().Remove(this);
}

UIPointer UIEventSystem::ReadPointer() const {
    return m_source ? m_source() : UIPointer::FromInput();
}

std::span<UIRoot* const> UIEventSystem::ServedRoots() const {
    // The returned span views m_served, and the next call rewrites it, so use it up before asking
    // again.
    m_served.clear();
    if (UIRoot* own = m_ownRoot.Get()) {
        // A disabled own root yields an empty list; it does not fall back to the roots of others.
        if (own->IsActiveAndEnabled()) m_served.push_back(own);
        return m_served;
    }
    for (UIRoot* root : gameObject().GetEngine().Service<UIScreen>().Roots()) {
        if (root->OwnEventSystem() == nullptr) m_served.push_back(root);
    }
    return m_served;
}

UIWidget* UIEventSystem::Raycast(Vector2 reference) const {
    return UIScreen::Raycast(ServedRoots(), reference);
}

bool UIEventSystem::IsPointerOver() const {
    return Raycast(RenderWorld::ScreenToReference(ReadPointer().position)) != nullptr;
}

bool UIEventSystem::IsPointerOverUI() {
    if (!Engine::HasCurrent()) return false;
    for (const UIEventSystem* events : UIScreen::Get().EventSystems()) {
        if (events->IsActiveAndEnabled() && events->IsPointerOver()) return true;
    }
    return false;
}

void UIEventSystem::Update() {
    UIPointer pointer = ReadPointer();
    // The pad's south button is the primary press too: pressing the focus, it must not also
    // press whatever the mouse pointer rests on.
    if (Input::GetKeyDown(KeyCode::Return)) pointer.down = false;
    const Vector2 at = RenderWorld::ScreenToReference(pointer.position);
    const UIWidget* hit = Raycast(at);
    UIPointerTarget* over = TargetAbove(hit, false);

    if (over != m_hovered.Get()) {
        if (UIPointerTarget* old = m_hovered.Get()) old->PointerHover(false);
        m_hovered = over;
        if (over != nullptr) over->PointerHover(true);
    }

    if (pointer.down) {
        // A press still open from before is let go without a click, so two presses never overlap.
        Release(false, nullptr);
        m_pressed = over;
        m_dragTarget = TargetAbove(hit, true);
        m_vPressStart = m_vLast = at;
        if (over != nullptr) over->PointerPress(true);
        // The drag target may be the pressed target itself, which must not be told of the press
        // twice.
        if (UIPointerTarget* drag = m_dragTarget.Get(); drag != nullptr && drag != over) {
            drag->PointerPress(true);
        }
    } else if (pointer.held) {
        UIPointerTarget* drag = m_dragTarget.Get();
        // With the default threshold of 8, a move of (6, 5), about 7.8 long, is still a press,
        // while (6, 6), about 8.5, starts a drag.
        if (!m_bDragging && Usable(drag) && (at - m_vPressStart).Magnitude() > m_fDragThreshold) {
            // The list takes the pointer over: whatever was pressed inside it is let go
            // without a click.
            m_bDragging = true;
            if (UIPointerTarget* pressed = m_pressed.Get(); pressed != nullptr && pressed != drag) {
                pressed->PointerPress(false);
            }
            m_pressed = drag;
            drag->PointerDragStart();
            // The first step covers the whole way since the press, so the distance spent on the
            // threshold is not lost; later steps pass only the change since the last frame.
            drag->PointerDrag(at - m_vPressStart);
        } else if (m_bDragging && Usable(drag)) {
            drag->PointerDrag(at - m_vLast);
        }
    }
    m_vLast = at;

    // Comes after the press handling, so a down and an up read in the same frame still make a
    // click.
    if (pointer.up) Release(true, over);
    m_focus.Update(ServedRoots());
}

void UIEventSystem::Release(bool click, UIPointerTarget* over) {
    UIPointerTarget* pressed = m_pressed.Get();
    UIPointerTarget* drag = m_dragTarget.Get();
    if (m_bDragging && drag != nullptr) drag->PointerDragEnd();
    if (pressed != nullptr) pressed->PointerPress(false);
    if (drag != nullptr && drag != pressed) drag->PointerPress(false);
    // A click needs the release to be over the target that was pressed, with no drag in between
    // and the target still enabled.
    if (click && !m_bDragging && pressed != nullptr && pressed == over && Usable(pressed)) {
        pressed->PointerClick();
    }
    m_pressed.Reset();
    m_dragTarget.Reset();
    m_bDragging = false;
}

void UIEventSystem::Cancel() {
    Release(false, nullptr);
    if (UIPointerTarget* old = m_hovered.Get()) old->PointerHover(false);
    m_hovered.Reset();
}

}  // namespace engine
