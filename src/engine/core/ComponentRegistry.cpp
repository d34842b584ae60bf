/*
 * Maps XML names to component loaders; registering a name again replaces its loader, and an
 * unknown name finds null.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

void ComponentRegistry::Register(std::string xmlName, ComponentLoader loader) {
    m_loaders[std::move(xmlName)] = std::move(loader);
}

const ComponentLoader* ComponentRegistry::Find(std::string_view xmlName) const {
    const auto it = m_loaders.find(xmlName);
    return it != m_loaders.end() ? &it->second : nullptr;
}

}  // namespace engine
