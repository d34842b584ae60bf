// Scales its object (local scale) from one size to another.
#pragma once

#include "engine/ui/UITweener.h"

namespace engine {

class TweenScale : public UITweener {
  public:
    Vector2 From() const { return m_vFrom; }
    void From(Vector2 from) { m_vFrom = from; }
    Vector2 To() const { return m_vTo; }
    void To(Vector2 to) { m_vTo = to; }

    // Plays from the object's scale now to `to`.
    static TweenScale* Begin(GameObject& object, float duration, Vector2 to);

  protected:
    void Apply(float eased) override;

  private:
    Vector2 m_vFrom{1.0f, 1.0f};
    Vector2 m_vTo{1.0f, 1.0f};
};

}  // namespace engine
