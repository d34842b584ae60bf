// Changes the colour of the widgets on its object from one colour to another.
#pragma once

#include "engine/render/Color.h"
#include "engine/ui/UITweener.h"

namespace engine {

class TweenColor : public UITweener {
  public:
    const Color& From() const { return m_from; }
    void From(const Color& from) { m_from = from; }
    const Color& To() const { return m_to; }
    void To(const Color& to) { m_to = to; }

    // Plays from the first widget's colour now to `to`.
    static TweenColor* Begin(GameObject& object, float duration, const Color& to);

  protected:
    void Apply(float eased) override;

  private:
    Color m_from;
    Color m_to;
};

}  // namespace engine
