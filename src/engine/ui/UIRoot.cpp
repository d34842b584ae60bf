/*
 * Registers the root with the engine's UIScreen service while it is enabled, and keeps a Ref to
 * the event system that serves it alone.
 */
#include "engine/ui/UIRoot.h"

#include "engine/core/Engine.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIScreen.h"

namespace engine {

void UIRoot::OnEnable() {
    gameObject().GetEngine().Service<UIScreen>().Add(this);
}

void UIRoot::OnDisable() {
    gameObject().GetEngine().Service<UIScreen>().Remove(this);
}

UIEventSystem* UIRoot::OwnEventSystem() const {
    return m_ownEvents.Get();
}

void UIRoot::OwnEventSystem(UIEventSystem* events) {
    m_ownEvents = events;
}

}  // namespace engine
