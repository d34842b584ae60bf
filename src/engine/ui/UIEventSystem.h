// Sends the pointer to the UI each frame: finds the topmost raycast target under it, and
// drives hover, press, release and click of buttons and toggles and the dragging of scroll
// views. The keys move and press a focus among the same buttons and toggles (UIFocus). Answers
// whether the pointer is over the UI, so that the world can ignore presses meant for it.
//
// An event system serves the UI roots at or above its own object when there is one;
// otherwise (the scene's "EventSystem" object) every root that has no event system of its
// own. Switching the "EventSystem" object off therefore stops the scene's UI while an
// overlay with its own event system (a message box) still takes the pointer.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIFocus.h"
#include "engine/ui/UIPointer.h"

namespace engine {

class UIPointerTarget;
class UIRoot;
class UIWidget;

class UIEventSystem : public Component {
  public:
    using PointerSource = std::function<UIPointer()>;

    // Where the pointer comes from; engine::Input unless set.
    void Source(PointerSource source) { m_source = std::move(source); }
    // How far (reference pixels) a press must move before a scroll view takes it as a drag.
    float DragThreshold() const { return m_fDragThreshold; }
    void DragThreshold(float distance) { m_fDragThreshold = distance; }

    // The topmost raycast target of the served roots at a point in reference coordinates.
    UIWidget* Raycast(Vector2 reference) const;
    // Whether the pointer is over a raycast target of the served roots now.
    bool IsPointerOver() const;
    // Whether the pointer is over the UI of any enabled event system of the running engine.
    static bool IsPointerOverUI();

    UIPointerTarget* Hovered() const { return m_hovered.Get(); }
    UIPointerTarget* Pressed() const { return m_pressed.Get(); }
    const UIFocus& Focus() const { return m_focus; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    UIPointer ReadPointer() const;
    // The roots this system serves, in m_served: kept between frames so that asking costs no
    // allocation.
    std::span<UIRoot* const> ServedRoots() const;
    void Release(bool click, UIPointerTarget* over);
    void Cancel();

    UIFocus m_focus;
    PointerSource m_source;
    float m_fDragThreshold = 8.0f;
    Ref<UIRoot> m_ownRoot;
    Ref<UIPointerTarget> m_hovered;
    Ref<UIPointerTarget> m_pressed;
    Ref<UIPointerTarget> m_dragTarget;
    bool m_bDragging = false;
    Vector2 m_vPressStart;
    Vector2 m_vLast;
    mutable std::vector<UIRoot*> m_served;
};

}  // namespace engine
