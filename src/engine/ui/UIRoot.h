// The top of a tree of UI objects. Everything below an enabled root is drawn over the world
// in reference coordinates (1280 x 720, origin at the screen's centre, y up); a widget's
// place is its object's position, children relative to their parents.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class UIEventSystem;

class UIRoot : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

    // The event system at or under this root, which then serves it alone.
    UIEventSystem* OwnEventSystem() const;
    void OwnEventSystem(UIEventSystem* events);

  private:
    Ref<UIEventSystem> m_ownEvents;
};

}  // namespace engine
