// A picture stretched over the widget's rectangle and tinted by its colour: drawn whole,
// sliced (corners kept at their size, so rounded boxes stay round at any size), or filled in
// part, horizontally, vertically or radially (bars, timers, star ratings). A filled sprite
// with a border is sliced as well, so a rounded bar keeps its rounded end.
#pragma once

#include <string>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIWidget.h"

namespace engine {

enum class UISpriteType { Simple, Sliced, Filled };
enum class UIFillDirection { Horizontal, Vertical, Radial360 };

// Widths of the parts of a sliced picture that are not stretched, in its pixels.
struct UISliceBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

class UISprite : public UIWidget {
  public:
    const engine::Sprite& Sprite() const { return m_sprite; }
    void Sprite(const engine::Sprite& sprite) { m_sprite = sprite; }
    // The picture by its path under resources (as RenderWorld::LoadSprite takes it).
    const std::string& SpriteName() const { return m_strSpriteName; }
    void SpriteName(const std::string& path);
    // A white shape of that kind, sliced so that it keeps its look at any size.
    void Shape(ShapeKind kind);

    UISpriteType Type() const { return m_eType; }
    void Type(UISpriteType type) { m_eType = type; }
    const UISliceBorder& Border() const { return m_border; }
    void Border(const UISliceBorder& border) { m_border = border; }
    UIFillDirection FillDirection() const { return m_eFillDirection; }
    void FillDirection(UIFillDirection direction) { m_eFillDirection = direction; }
    // 0..1; only a filled sprite uses it.
    float FillAmount() const { return m_fFillAmount; }
    void FillAmount(float amount) { m_fFillAmount = math::Clamp(amount, 0.0f, 1.0f); }
    // Fills from the right, from the top, or counter-clockwise instead.
    bool Invert() const { return m_bInvert; }
    void Invert(bool invert) { m_bInvert = invert; }

    // Sizes the widget to the picture's pixels.
    void MakePixelPerfect();

    void Draw(UIDrawContext& context) override;

  private:
    // The picture over rect, its borders kept at their size, only the part inside shown.
    void DrawSliced(UIDrawContext& context, const UIRect& rect, const UISliceBorder& border,
                    const UIRect& shown) const;
    void DrawRadial(UIDrawContext& context, const UIRect& rect) const;

    engine::Sprite m_sprite;
    std::string m_strSpriteName;
    UISpriteType m_eType = UISpriteType::Simple;
    UISliceBorder m_border;
    UIFillDirection m_eFillDirection = UIFillDirection::Horizontal;
    float m_fFillAmount = 1.0f;
    bool m_bInvert = false;
};

}  // namespace engine
