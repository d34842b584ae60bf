/*
 * Connects a game component to the networking layer without storing any network state of its own
 * beyond its slots, dirty bits and handlers. Questions about role and ownership go to the
 * NetworkIdentity found on the object or its parents, and outgoing calls go to the manager
 * singleton. Incoming calls are looked up by message id in one handler map.
 */
#include "engine/net/NetworkBehaviour.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"

namespace engine::net {

// Registration order fixes a slot's index, and with it the slot's bit in m_nDirty.
void RegisterSyncSlot(NetworkBehaviour& owner, SyncSlot& slot) {
    owner.m_slots.push_back(&slot);
}

// The third registered slot has index 2 and sets bit value 4. The slot must be registered already,
// and the mask has room for 32 slots. Peers without the server role record nothing.
void MarkSyncDirty(NetworkBehaviour& owner, const SyncSlot& slot) {
    if (!owner.IsServer()) return;
    const auto it = std::find(owner.m_slots.begin(), owner.m_slots.end(), &slot);
    owner.m_nDirty |= 1u << (it - owner.m_slots.begin());
}

// True only on a host and for a spawned object, where one copy serves both the server and its
// client.
bool SyncHookRunsOnSet(const NetworkBehaviour& owner) {
    return owner.NetId() != 0 && owner.IsServer() && owner.IsClient();
}

NetworkIdentity* NetworkBehaviour::Identity() const {
    return GetComponentInParent<NetworkIdentity>();
}

std::uint32_t NetworkBehaviour::NetId() const {
    const NetworkIdentity* identity = Identity();
    return identity != nullptr ? identity->NetId() : 0;
}

// The identity is looked up on every call, so the answer follows the object's current parents.
bool NetworkBehaviour::Ask(bool (NetworkIdentity::*query)() const) const {
    const NetworkIdentity* identity = Identity();
    return identity != nullptr && (identity->*query)();
}

bool NetworkBehaviour::IsServer() const {
    return Ask(&NetworkIdentity::IsServer);
}
bool NetworkBehaviour::IsClient() const {
    return Ask(&NetworkIdentity::IsClient);
}
bool NetworkBehaviour::HasAuthority() const {
    return Ask(&NetworkIdentity::HasAuthority);
}
bool NetworkBehaviour::IsLocalPlayer() const {
    return Ask(&NetworkIdentity::IsLocalPlayer);
}

void NetworkBehaviour::SendCommand(std::uint32_t id, const NetArgs& args) {
    NetworkManager* manager = NetworkManager::Singleton();
    if (manager == nullptr || !manager->IsClientActive()) {
        Log::Warning("# Net: command 0x{:08X} not sent from {}: no client is running", id,
                     m_strClass);
        return;
    }
    manager->SendCommand(*this, id, args);
}

void NetworkBehaviour::SendRpc(std::uint32_t id, const NetArgs& args) {
    NetworkManager* manager = NetworkManager::Singleton();
    if (manager == nullptr || !manager->IsServerActive()) {
        Log::Warning("# Net: rpc 0x{:08X} not sent from {}: no server is running", id, m_strClass);
        return;
    }
    manager->SendRpc(*this, id, args);
}

// Commands and RPCs share m_handlers, so a second registration under the same id replaces the
// first, whichever kind it was.
void NetworkBehaviour::OnCommand(std::uint32_t id, MessageHandler handler) {
    m_handlers[id] = std::move(handler);
}

void NetworkBehaviour::OnRpc(std::uint32_t id, MessageHandler handler) {
    m_handlers[id] = std::move(handler);
}

const MessageHandler* NetworkBehaviour::FindHandler(std::uint32_t id) const {
    auto it = m_handlers.find(id);
    return it == m_handlers.end() ? nullptr : &it->second;
}

}  // namespace engine::net
