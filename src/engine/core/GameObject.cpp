/*
 * Keeps the object tree: each parent owns its children, and a scene owns its roots. Activity flows
 * down from SetActive and SetParent through RefreshActive, which wakes or disables components
 * where the effective state changes. Reparenting takes the object out with Detach and hands it to
 * Adopt or to the scene's roots, so it has one owner throughout.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(Engine& engine, Scene& scene, std::string name)
    : m_engine(engine), m_scene(&scene), m_name(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then own components; each component leaves the engine's list itself.
    m_children.clear();
    // Cleared in the body, while the object's other members still exist for the components being
    // destroyed.
    m_components.clear();
}

// Siblings may share a name: for "A/B", when the first A has no B, the search goes on to the next
// A. Inactive children are found too.
GameObject* GameObject::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : m_children) {
        if (child->m_name != head) continue;
        if (slash == std::string_view::npos) return child.get();
        if (GameObject* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// An object is not its own descendant, which is why SetParent tests for itself separately.
bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* o = m_parent; o != nullptr; o = o->m_parent) {
        if (o == &ancestor) return true;
    }
    return false;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // Under an inactive parent only the object's own flag changes; RefreshActive finds the
    // effective state still false and stops.
    RefreshActive(m_parent == nullptr || m_parent->m_activeInHierarchy);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && m_activeSelf;
    if (now == m_activeInHierarchy) return;
    // Set before the callbacks, so that they see the new state.
    m_activeInHierarchy = now;
    // Walked by index, as a callback may add components and so reallocate the vector.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        if (now) {
            m_engine.Wake(c);
        } else if (c.m_awoken && !c.m_destroyed) {
            if (c.m_enabled) c.OnDisable();
            // Coroutines stop even on a disabled component, which gets no OnDisable.
            c.StopAllCoroutines();
        }
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->RefreshActive(now);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent == this || (parent != nullptr && parent->IsDescendantOf(*this))) {
        Log::Error("# cannot parent {} under its own descendant", m_name);
        return;
    }
    // World values are read before Detach clears the parent they depend on.
    const Vector3 position = m_transform.Position();
    const float rotation = m_transform.Rotation();
    const Vector2 scale = m_transform.LossyScale();

    std::unique_ptr<GameObject> self = Detach();
    if (parent != nullptr) {
        parent->Adopt(std::move(self));
    } else {
        m_scene->m_roots.push_back(std::move(self));
    }

    if (worldPositionStays) {
        m_transform.Position(position);
        m_transform.Rotation(rotation);
        const Vector2 parentScale =
            parent != nullptr ? parent->m_transform.LossyScale() : Vector2{1, 1};
        // A world scale of 2 under a parent scale of 4 gives a local 0.5. A parent scale of 0
        // cannot be divided by, so the world scale is used as it is.
        m_transform.LocalScale({parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                parentScale.y != 0 ? scale.y / parentScale.y : scale.y});
    }
    // Done last, so that callbacks run with the final parent and transform.
    RefreshActive(parent == nullptr || parent->m_activeInHierarchy);
}

void GameObject::SendMessage(std::string_view method, const std::any& argument) {
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        // Reaches this object's components only, not its children's, and does so even when they
        // are disabled.
        if (!c.m_destroyed) c.ReceiveMessage(method, argument);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_owner = this;
    m_components.push_back(std::move(component));
    m_engine.Register(c);
    // On an inactive object the wake-up is left to RefreshActive, when the object becomes active.
    if (m_activeInHierarchy) m_engine.Wake(c);
}

// Changes only the scene pointers of the tree, not the root lists. Detach finds a root through
// m_scene, so a root has to be detached before this runs.
void GameObject::MoveToScene(Scene& scene) {
    m_scene = &scene;
    for (auto& child : m_children) child->MoveToScene(scene);
}

std::unique_ptr<GameObject> GameObject::Detach() {
    auto& siblings = m_parent != nullptr ? m_parent->m_children : m_scene->m_roots;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const auto& o) { return o.get() == this; });
    // Relies on the object being in that list. Ownership is taken before the erase, which would
    // otherwise destroy this object; the caller must keep the result.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    m_parent = nullptr;
    m_transform.Moved();
    return self;
}

void GameObject::Adopt(std::unique_ptr<GameObject> child) {
    child->m_parent = this;
    child->m_transform.Moved();
    // The new parent may belong to another scene, so the whole subtree takes over its scene.
    child->MoveToScene(*m_scene);
    m_children.push_back(std::move(child));
}

}  // namespace engine
