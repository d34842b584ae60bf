/*
 * Answers who may act for a networked object by combining its own net id and owner with the roles
 * the manager is running now. Net id 0 means not spawned, and then every role question is answered
 * with false.
 */
#include "engine/net/NetworkIdentity.h"

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkManager.h"

namespace engine::net {

bool NetworkIdentity::IsServer() const {
    const NetworkManager* manager = NetworkManager::Singleton();
    return m_nNetId != 0 && manager != nullptr && manager->IsServerActive();
}

bool NetworkIdentity::IsClient() const {
    const NetworkManager* manager = NetworkManager::Singleton();
    return m_nNetId != 0 && manager != nullptr && manager->IsClientActive();
}

bool NetworkIdentity::HasAuthority() const {
    const NetworkManager* manager = NetworkManager::Singleton();
    if (m_nNetId == 0 || manager == nullptr) return false;
    if (manager->IsServerActive()) {
        // A server without a client of its own has no authority over an owned object; a host has
        // it only when the owner is its own client's connection.
        if (m_nOwner == kNoOwner) return true;
        return manager->IsClientActive() && m_nOwner == manager->ClientConnectionId();
    }
    return m_bClientAuthority;
}

void NetworkIdentity::Bind(std::uint32_t netId, std::string templateName) {
    m_nNetId = netId;
    m_strTemplate = std::move(templateName);
    // The behaviours are collected as the tree stands at this moment, so it has to be complete
    // before binding.
    m_behaviours = gameObject().GetComponentsInChildren<NetworkBehaviour>(true);
}

void NetworkIdentity::OnDestroy() {
    if (m_nNetId == 0) return;
    // The manager may already be gone when the object is destroyed.
    if (NetworkManager* manager = NetworkManager::Singleton()) manager->Forget(*this);
}

}  // namespace engine::net
