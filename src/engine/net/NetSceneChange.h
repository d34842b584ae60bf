// The scene every peer of the network is in, and a change to another one under way on this
// peer: it is done once the old scene has unloaded and the new one is active.
#pragma once

#include <string>

namespace engine::net {

class NetSceneChange {
  public:
    const std::string& NetworkScene() const { return m_strNetworkScene; }
    void ClearNetworkScene() { m_strNetworkScene.clear(); }

    // Makes scene the network's scene and loads it here.
    void Begin(const std::string& scene);
    void SceneUnloaded() { m_bSceneUnloaded = true; }
    // The scene whose change has just been done, once; empty while none is.
    std::string TakeDone();

  private:
    std::string m_strNetworkScene;
    std::string m_strLoadingScene;
    bool m_bSceneUnloaded = false;
};

}  // namespace engine::net
