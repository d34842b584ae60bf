// Makes an object networked: its net id (the same on every peer), the template it was built
// from, and who has authority over it. The server spawns it (NetworkManager::Spawn); every
// peer then holds a copy under the same id until the server destroys it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine::net {

class NetworkBehaviour;

class NetworkIdentity : public Component {
  public:
    static constexpr int kNoOwner = -1;

    std::uint32_t NetId() const { return m_nNetId; }
    const std::string& TemplateName() const { return m_strTemplate; }
    // Server side: the connection whose client has authority over it, or kNoOwner.
    int OwnerConnection() const { return m_nOwner; }

    bool IsServer() const;
    bool IsClient() const;
    // This peer may act for the object: its client owns it, or it has no owner and this
    // peer is the server.
    bool HasAuthority() const;
    bool IsLocalPlayer() const { return m_bLocalPlayer; }

    // The networked behaviours of the object's tree, in the order both ends index them.
    const std::vector<NetworkBehaviour*>& Behaviours() const { return m_behaviours; }

    void OnDestroy() override;

  private:
    friend class NetObjectRegistry;

    void Bind(std::uint32_t netId, std::string templateName);

    std::uint32_t m_nNetId = 0;
    std::string m_strTemplate;
    int m_nOwner = kNoOwner;
    bool m_bClientAuthority = false;  // a pure client's copy: its client owns it
    bool m_bLocalPlayer = false;
    std::vector<NetworkBehaviour*> m_behaviours;
};

}  // namespace engine::net
