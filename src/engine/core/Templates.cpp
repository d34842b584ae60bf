#include "engine/core/Templates.h"

namespace engine {

void TemplateRegistry::Register(const std::string& name, TemplateFactory factory) {
    m_factories[name] = std::move(factory);
}

const TemplateFactory* TemplateRegistry::Find(const std::string& name) const {
    const auto it = m_factories.find(name);
    return it != m_factories.end() ? &it->second : nullptr;
}

}  // namespace engine
