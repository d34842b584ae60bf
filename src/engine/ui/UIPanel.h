// Groups the widgets below it: their alpha is multiplied by the panel's, they are drawn in
// the order of the panel's depth, and an optional clip rectangle hides what lies outside it
// (scroll views clip their content this way).
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UIPanel : public Component {
  public:
    float Alpha() const { return m_fAlpha; }
    void Alpha(float alpha) { m_fAlpha = math::Clamp(alpha, 0.0f, 1.0f); }
    // Panels of higher depth are drawn over those of lower depth, whatever their widgets'
    // own depths.
    int Depth() const { return m_nDepth; }
    void Depth(int depth) { m_nDepth = depth; }

    // The clip area in the panel object's local space, or none.
    const std::optional<UIRect>& ClipRect() const { return m_clip; }
    void ClipRect(const std::optional<UIRect>& rect) { m_clip = rect; }
    // A clip area of that size centred on the panel's object.
    void Clip(float width, float height) {
        m_clip = UIRect{{-width * 0.5f, -height * 0.5f}, {width * 0.5f, height * 0.5f}};
    }
    // The clip area in reference coordinates.
    std::optional<UIRect> ReferenceClip() const;

  private:
    float m_fAlpha = 1.0f;
    int m_nDepth = 0;
    std::optional<UIRect> m_clip;
};

}  // namespace engine
