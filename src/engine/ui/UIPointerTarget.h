// Base of the components that answer the pointer: buttons, toggles and scroll views. The
// event system finds the nearest one above the widget under the pointer and tells it of
// hover, press, release, click and drag.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UIPointerTarget : public Component {
  public:
    bool IsHovered() const { return m_bHovered; }
    bool IsPressed() const { return m_bPressed; }
    // Drag handlers (scroll views) take the pointer over once it has moved far enough,
    // even from a button inside them.
    virtual bool AcceptsDrag() const { return false; }
    // Whether the keyboard's focus can stand on it: a list that is dragged cannot, nor a
    // button that a key of its own already stands for (the stage's pause button: Escape).
    bool Focusable() const { return m_bFocusable && !AcceptsDrag(); }
    void Focusable(bool focusable) { m_bFocusable = focusable; }

    // Called by the event system.
    void PointerHover(bool over);
    void PointerPress(bool down);
    void PointerClick() { OnPointerClick(); }
    void PointerDragStart() { OnPointerDragStart(); }
    // The movement since the last frame, in reference pixels.
    void PointerDrag(Vector2 delta) { OnPointerDrag(delta); }
    void PointerDragEnd() { OnPointerDragEnd(); }

    void OnDisable() override;

  protected:
    virtual void OnPointerHover(bool) {}
    virtual void OnPointerPress(bool) {}
    virtual void OnPointerClick() {}
    virtual void OnPointerDragStart() {}
    virtual void OnPointerDrag(Vector2) {}
    virtual void OnPointerDragEnd() {}

  private:
    bool m_bFocusable = true;
    bool m_bHovered = false;
    bool m_bPressed = false;
};

}  // namespace engine
