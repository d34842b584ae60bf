// Turns its object about z (local rotation, degrees) from one angle to another; 0 to 360
// makes a full turn.
#pragma once

#include "engine/ui/UITweener.h"

namespace engine {

class TweenRotation : public UITweener {
  public:
    float From() const { return m_fFrom; }
    void From(float degrees) { m_fFrom = degrees; }
    float To() const { return m_fTo; }
    void To(float degrees) { m_fTo = degrees; }

    // Plays from the object's rotation now to `to`.
    static TweenRotation* Begin(GameObject& object, float duration, float to);

  protected:
    void Apply(float eased) override;

  private:
    float m_fFrom = 0.0f;
    float m_fTo = 0.0f;
};

}  // namespace engine
