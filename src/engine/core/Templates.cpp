/*
 * Maps template names to factories in a hash map. Registering a name again replaces its factory.
 * Find returns a pointer into the map, which survives later insertions of other names but shows
 * the new factory if its own name is registered again. Names sorts because the map has no useful
 * order.
 */
#include "engine/core/Templates.h"

#include <algorithm>

namespace engine {

void TemplateRegistry::Register(const std::string& name, TemplateFactory factory) {
    m_factories[name] = std::move(factory);
}

const TemplateFactory* TemplateRegistry::Find(const std::string& name) const {
    const auto it = m_factories.find(name);
    return it != m_factories.end() ? &it->second : nullptr;
}

std::vector<std::string> TemplateRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(m_factories.size());
    for (const auto& [name, factory] : m_factories) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
