// Changes the width of the widget on its object (a bar growing, a panel opening sideways).
#pragma once

#include "engine/ui/UITweener.h"

namespace engine {

class TweenWidth : public UITweener {
  public:
    float From() const { return m_fFrom; }
    void From(float width) { m_fFrom = width; }
    float To() const { return m_fTo; }
    void To(float width) { m_fTo = width; }

    // Plays from the widget's width now to `to`.
    static TweenWidth* Begin(GameObject& object, float duration, float to);

  protected:
    void Apply(float eased) override;

  private:
    float m_fFrom = 100.0f;
    float m_fTo = 100.0f;
};

}  // namespace engine
