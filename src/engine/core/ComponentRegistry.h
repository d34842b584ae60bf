// Component types that templates can name: each registers its XML name and a loader that
// adds the component to an object and reads its configured fields.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Component;
class FieldReader;
class GameObject;

using ComponentLoader = std::function<Component*(GameObject& object, FieldReader& fields)>;

class ComponentRegistry {
  public:
    void Register(std::string xmlName, ComponentLoader loader);
    const ComponentLoader* Find(std::string_view xmlName) const;
    bool Has(std::string_view xmlName) const { return Find(xmlName) != nullptr; }

    // Registers a component type whose fields are read by a member `void Load(FieldReader&)`.
    template <class T>
    void Register(std::string xmlName);

  private:
    std::map<std::string, ComponentLoader, std::less<>> m_loaders;
};

}  // namespace engine

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"

namespace engine {

template <class T>
void ComponentRegistry::Register(std::string xmlName) {
    Register(std::move(xmlName), [](GameObject& object, FieldReader& fields) -> Component* {
        T* component = object.AddComponent<T>();
        component->Load(fields);
        return component;
    });
}

}  // namespace engine
