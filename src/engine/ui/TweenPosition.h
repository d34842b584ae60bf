// Moves its object's local position from one point to another.
#pragma once

#include "engine/ui/UITweener.h"

namespace engine {

class TweenPosition : public UITweener {
  public:
    Vector3 From() const { return m_vFrom; }
    void From(Vector3 from) { m_vFrom = from; }
    Vector3 To() const { return m_vTo; }
    void To(Vector3 to) { m_vTo = to; }

    // Plays from where the object is now to `to`.
    static TweenPosition* Begin(GameObject& object, float duration, Vector3 to);

  protected:
    void Apply(float eased) override;

  private:
    Vector3 m_vFrom;
    Vector3 m_vTo;
};

}  // namespace engine
