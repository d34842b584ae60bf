/*
 * Starts a scene load and reports its end once, to whoever polls TakeDone.
 */
#include "engine/net/NetSceneChange.h"

#include "engine/core/Engine.h"

namespace engine::net {

void NetSceneChange::Begin(const std::string& scene) {
    m_strNetworkScene = scene;
    m_strLoadingScene = scene;
    // Needed when the active scene is loaded again: its name matches already, so only the unload
    // shows progress.
    m_bSceneUnloaded = false;
    Engine::Current().LoadScene(scene);
}

std::string NetSceneChange::TakeDone() {
    if (m_strLoadingScene.empty() || !m_bSceneUnloaded ||
        Engine::Current().ActiveScene().Name() != m_strLoadingScene)
        return {};
    std::string scene = std::move(m_strLoadingScene);
    m_strLoadingScene.clear();
    return scene;
}

}  // namespace engine::net
