// An engine object: name, tag, layer, active flag, place in the hierarchy, transform and
// the components that give it behaviour. Objects are created and destroyed by the engine.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Engine;
class Scene;

class GameObject : public Trackable {
  public:
    GameObject(Engine& engine, Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return m_name; }
    void Name(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void Tag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void Layer(int layer) { m_layer = layer; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    // Destroy has been asked for; the object goes at the end of the frame.
    bool DestroyPending() const { return m_destroyPending; }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    GameObject* Parent() const { return m_parent; }
    // Moves the object under another parent (nullptr: a root of its scene). With
    // worldPositionStays the world position, rotation and scale are kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return m_children.size(); }
    GameObject* Child(std::size_t index) const {
        return index < m_children.size() ? m_children[index].get() : nullptr;
    }
    // A descendant by relative path of names ("Body/Hand_L"), inactive ones included.
    GameObject* Find(std::string_view path) const;
    bool IsDescendantOf(const GameObject& ancestor) const;

    Scene& GetScene() const { return *m_scene; }
    Engine& GetEngine() const { return m_engine; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Calls the handler of that method name on every component; unknown names do nothing.
    void SendMessage(std::string_view method, const std::any& argument = {});

  private:
    friend class Engine;
    friend class Scene;

    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void MoveToScene(Scene& scene);
    std::unique_ptr<GameObject> Detach();
    void Adopt(std::unique_ptr<GameObject> child);

    Engine& m_engine;
    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyPending = false;
    GameObject* m_parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Transform m_transform{*this};
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : m_children) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !m_activeInHierarchy) return found;
    for (T* t : GetComponents<T>()) found.push_back(t);
    for (const auto& child : m_children) {
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->m_parent) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
