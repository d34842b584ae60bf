// A list the player drags: its content object moves along one axis with the pointer, keeps
// sliding with the speed it was let go at, and springs back when pulled past its ends.
// The visible area is the clip rectangle of the UIPanel on the same object. For long lists
// with recycled rows, an item size and count make the content's extent and raise
// OnItemVisible for each item index that comes into view.
#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIPointerTarget.h"
#include "engine/ui/UIRect.h"

namespace engine {

enum class UIScrollMovement { Horizontal, Vertical };

// Item indices first..last inclusive; empty when last < first.
struct UIItemRange {
    int first = 0;
    int last = -1;
    bool Contains(int index) const { return index >= first && index <= last; }
    bool operator==(const UIItemRange&) const = default;
};

class UIScrollView : public UIPointerTarget {
  public:
    // An item index that was out of view (or never shown) is now in view.
    Event<int> OnItemVisible;

    UIScrollMovement Movement() const { return m_eMovement; }
    void Movement(UIScrollMovement movement) { m_eMovement = movement; }
    // The object moved by scrolling; the first child unless set.
    GameObject* Content() const { return m_content.Get(); }
    void Content(GameObject* content);
    // How fast the sliding speed dies away, per second.
    float Damping() const { return m_fDamping; }
    void Damping(float perSecond) { m_fDamping = perSecond; }
    // Items of that size along the axis, from the content's origin down (or right): the
    // content's extent then comes from them rather than from its widgets.
    void ItemLayout(float itemSize, int itemCount);
    float ItemSize() const { return m_fItemSize; }
    int ItemCount() const { return m_nItemCount; }
    UIItemRange VisibleItems() const;

    // How far the content has moved from where it was placed, along the axis.
    Vector2 Offset() const;
    // Puts the content at that offset at once and stops its sliding.
    void Offset(Vector2 offset);
    // Moves the content along the axis, as a drag of that length would.
    void MoveBy(Vector2 delta);
    // 0: the start of the content at the start of the view (top, or left); 1: its end at
    // the end of the view. Stops any sliding.
    void ScrollTo(float fraction);
    float ScrollFraction() const;
    void ResetPosition() { ScrollTo(0.0f); }
    // Brings content that lies past its ends back, at once or by springing; false when it
    // was within them.
    bool RestrictWithinBounds(bool instant);
    // The content's extent and the view, in this object's local space.
    std::optional<UIRect> ContentBounds() const;
    std::optional<UIRect> ViewRect() const;

    bool IsDragging() const { return m_bDragging; }
    // Sliding speed along the axis, in local pixels per second.
    float Velocity() const { return m_fVelocity; }

    bool AcceptsDrag() const override { return true; }
    void Start() override;
    void Update() override;

  protected:
    void OnPointerPress(bool down) override;
    void OnPointerDragStart() override;
    void OnPointerDrag(Vector2 delta) override;
    void OnPointerDragEnd() override;

  private:
    float Along(Vector2 v) const { return m_eMovement == UIScrollMovement::Vertical ? v.y : v.x; }
    Vector2 OnAxis(float amount) const {
        return m_eMovement == UIScrollMovement::Vertical ? Vector2{0.0f, amount}
                                                         : Vector2{amount, 0.0f};
    }
    // The movement along the axis that brings the content within its ends.
    float Correction() const;
    void Shift(float amount);
    void RaiseNewItems();

    UIScrollMovement m_eMovement = UIScrollMovement::Vertical;
    Ref<GameObject> m_content;
    Vector3 m_vRest;
    float m_fDamping = 6.0f;
    float m_fItemSize = 0.0f;
    int m_nItemCount = 0;
    float m_fVelocity = 0.0f;
    bool m_bDragging = false;
    UIItemRange m_shownItems;
};

}  // namespace engine
