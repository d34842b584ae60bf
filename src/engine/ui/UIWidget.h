// Base of everything the UI draws: a rectangle of width x height around its object's place,
// with a pivot, colour, alpha and depth. A plain UIWidget draws nothing; with the raycast
// target flag it is an invisible area that catches the pointer.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UIWidget : public Component {
  public:
    UIWidget();

    float Width() const {
        SettleSize();
        return m_fWidth;
    }
    void Width(float width) {
        SettleSize();
        m_fWidth = width > 0.0f ? width : 0.0f;
    }
    float Height() const {
        SettleSize();
        return m_fHeight;
    }
    void Height(float height) {
        SettleSize();
        m_fHeight = height > 0.0f ? height : 0.0f;
    }
    void Size(float width, float height) {
        Width(width);
        Height(height);
    }
    // 0..1 within the rectangle from its bottom-left; (0.5, 0.5) centres it on the object.
    Vector2 Pivot() const { return m_vPivot; }
    void Pivot(Vector2 pivot) { m_vPivot = pivot; }
    const engine::Color& Color() const { return m_color; }
    void Color(const engine::Color& color) { m_color = color; }
    // Multiplies the colour's own alpha; tweens and fades use this.
    float Alpha() const { return m_fAlpha; }
    void Alpha(float alpha) { m_fAlpha = math::Clamp(alpha, 0.0f, 1.0f); }
    // Within one panel, higher depths are drawn later (on top).
    int Depth() const { return m_nDepth; }
    void Depth(int depth) { m_nDepth = depth; }
    bool RaycastTarget() const { return m_bRaycastTarget; }
    void RaycastTarget(bool target) { m_bRaycastTarget = target; }
    // A second colour multiplied in when drawn, owned by buttons and toggles so that their
    // press and hover looks never overwrite the colour the game chose.
    const engine::Color& StateTint() const { return m_stateTint; }
    void StateTint(const engine::Color& tint) { m_stateTint = tint; }

    // The rectangle in the object's local space.
    UIRect LocalRect() const;
    // The bounding box in reference coordinates.
    UIRect ReferenceRect() const;
    // Whether a point in reference coordinates lies on the widget.
    bool Contains(Vector2 reference) const;
    // Creation order, the last tie-breaker of the drawing order.
    std::uint64_t Sequence() const { return m_nSequence; }

    // Draws the widget; the context carries the place, the clip and the panels' alpha.
    virtual void Draw(UIDrawContext& context);

  protected:
    // The size now follows from what changed, worked out by LayOut() only once something
    // reads or sets it: a label re-set every frame that nobody looks at is never laid out.
    void SizeChanged() { m_bSizeOwed = true; }
    virtual void LayOut() {}
    void SettleSize() const {
        if (!m_bSizeOwed) return;
        m_bSizeOwed = false;
        const_cast<UIWidget*>(this)->LayOut();
    }

  private:
    mutable bool m_bSizeOwed = false;
    float m_fWidth = 100.0f;
    float m_fHeight = 100.0f;
    Vector2 m_vPivot{0.5f, 0.5f};
    engine::Color m_color;
    engine::Color m_stateTint;
    float m_fAlpha = 1.0f;
    int m_nDepth = 0;
    bool m_bRaycastTarget = false;
    std::uint64_t m_nSequence;
};

}  // namespace engine
