// Base of every behaviour attached to an object. The engine calls the hooks in its frame
// order; a component also runs resumable sequences and answers messages by method name.
#pragma once

#include <any>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

class Component : public Trackable {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *m_owner; }
    Transform& transform() const;

    bool Enabled() const { return m_enabled; }
    void Enabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    CoroutineId StartCoroutine(Coroutine coroutine);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();
    std::size_t RunningCoroutines() const { return m_coroutines ? m_coroutines->Count() : 0; }

    // Calls the handler registered under that method name; false when there is none.
    bool ReceiveMessage(std::string_view method, const std::any& argument);

    // Hooks. Awake and OnEnable run when the component first becomes active, Start once
    // before its first Update or FixedUpdate. The per-frame ones left as they are here note
    // that they do nothing, and the frame loop passes them by from then on.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { m_nIdleHooks |= IdleBit(kFixedUpdateHook); }
    virtual void Update() { m_nIdleHooks |= IdleBit(kUpdateHook); }
    virtual void LateUpdate() { m_nIdleHooks |= IdleBit(kLateUpdateHook); }
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnDestroy() {}

  protected:
    // Makes a method reachable by name, for message boxes and other by-name callers.
    void RegisterMessage(std::string method, std::function<void()> handler);
    void RegisterMessage(std::string method, std::function<void(const std::any&)> handler);

  private:
    friend class GameObject;
    friend class Engine;

    void ResumeCoroutines();

    // The hooks the frame loop calls on every running component, each from its own list.
    enum FrameHook : std::size_t { kFixedUpdateHook, kUpdateHook, kLateUpdateHook, kFrameHooks };
    static constexpr unsigned IdleBit(FrameHook hook) { return 1u << hook; }

    GameObject* m_owner = nullptr;
    std::size_t m_slot = 0;                              // index in the engine's component list
    std::array<std::size_t, kFrameHooks> m_hookSlots{};  // index in each hook's list
    unsigned m_nIdleHooks = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_destroyPending = false;
    bool m_destroyed = false;
    std::unique_ptr<CoroutineRunner> m_coroutines;
    std::vector<std::pair<std::string, std::function<void(const std::any&)>>> m_messages;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return m_owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_owner->GetComponentInParent<T>();
}

}  // namespace engine
