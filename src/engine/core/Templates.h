// Object templates instantiated by name. A template fills in a fresh root object (its
// components and children); the whole tree wakes up together once it is built.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

using TemplateFactory = std::function<void(GameObject& root)>;

class TemplateRegistry {
  public:
    void Register(const std::string& name, TemplateFactory factory);
    bool Has(const std::string& name) const { return m_factories.contains(name); }
    const TemplateFactory* Find(const std::string& name) const;
    // Every registered name, sorted.
    std::vector<std::string> Names() const;

  private:
    std::unordered_map<std::string, TemplateFactory> m_factories;
};

}  // namespace engine
