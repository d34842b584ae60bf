// A named set of root objects. The engine keeps one active scene and one persistent scene
// for objects that survive scene loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    std::size_t RootCount() const { return m_roots.size(); }
    GameObject* Root(std::size_t index) const { return m_roots[index].get(); }
    // The first root of that name, or nullptr.
    GameObject* FindRoot(const std::string& name) const;

  private:
    friend class GameObject;
    friend class Engine;

    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

}  // namespace engine
