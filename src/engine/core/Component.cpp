/*
 * Carries a component's enabled state, its coroutines and its messages by name. Hooks run only
 * while the component is awake, not destroyed and on an active object. The coroutine runner is
 * made on first use and listed with the engine; ResumeCoroutines then advances it with the current
 * time state.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() {
    // A component that was never attached has no owner and nothing to unregister.
    if (m_owner != nullptr) m_owner->GetEngine().Unregister(*this);
}

Transform& Component::transform() const {
    return m_owner->transform();
}

void Component::Enabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // The flag is stored even when no hook may run yet. m_awoken is tested first, so a component
    // not yet awake does not touch its owner here.
    if (!m_awoken || m_destroyed || !m_owner->ActiveInHierarchy()) return;
    if (enabled) {
        m_owner->GetEngine().RunOnEnable(*this);
    } else {
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_awoken && !m_destroyed && m_owner->ActiveInHierarchy();
}

CoroutineId Component::StartCoroutine(Coroutine coroutine) {
    // Only the object's activity counts: a disabled component on an active object can still start
    // one.
    if (!m_owner->ActiveInHierarchy() || m_destroyed) {
        Log::Warning("# coroutine not started: {} is inactive", m_owner->Name());
        return 0;
    }
    if (!m_coroutines) {
        m_coroutines = std::make_unique<CoroutineRunner>();
        m_owner->GetEngine().m_sequenceOwners.emplace_back(this);
    }
    return m_coroutines->Start(std::move(coroutine), Time::State());
}

void Component::StopCoroutine(CoroutineId id) {
    if (m_coroutines) m_coroutines->Stop(id);
}

void Component::StopAllCoroutines() {
    if (m_coroutines) m_coroutines->StopAll();
}

void Component::ResumeCoroutines() {
    if (m_coroutines && !m_coroutines->Empty()) m_coroutines->ResumeAll(Time::State());
}

void Component::RegisterMessage(std::string method, std::function<void()> handler) {
    RegisterMessage(std::move(method), [h = std::move(handler)](const std::any&) { h(); });
}

void Component::RegisterMessage(std::string method, std::function<void(const std::any&)> handler) {
    m_messages.emplace_back(std::move(method), std::move(handler));
}

bool Component::ReceiveMessage(std::string_view method, const std::any& argument) {
    for (const auto& [name, handler] : m_messages) {
        // The first handler registered under a name wins; later ones with the same name are not
        // reached.
        if (name == method) {
            handler(argument);
            return true;
        }
    }
    return false;
}

}  // namespace engine
