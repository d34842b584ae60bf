/*
 * Finds a scene's root object by name in a linear walk; children are not searched, and inactive
 * roots match too.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

GameObject* Scene::FindRoot(const std::string& name) const {
    for (const auto& root : m_roots) {
        if (root->Name() == name) return root.get();
    }
    return nullptr;
}

}  // namespace engine
