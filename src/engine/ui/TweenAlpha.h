// Fades its object: the alpha of the UIPanel on it when there is one (fading everything
// below), else of its widgets.
#pragma once

#include "engine/ui/UITweener.h"

namespace engine {

class TweenAlpha : public UITweener {
  public:
    float From() const { return m_fFrom; }
    void From(float alpha) { m_fFrom = alpha; }
    float To() const { return m_fTo; }
    void To(float alpha) { m_fTo = alpha; }

    // The alpha now, of the panel or the first widget; 1 when there is neither.
    static float CurrentAlpha(const GameObject& object);
    // Plays from the alpha now to `to`.
    static TweenAlpha* Begin(GameObject& object, float duration, float to);

  protected:
    void Apply(float eased) override;

  private:
    float m_fFrom = 1.0f;
    float m_fTo = 1.0f;
};

}  // namespace engine
