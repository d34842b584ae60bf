// Base of a game component on a networked object: its synchronised fields (SyncVar members,
// declared in the message table under the class name), and the commands and RPCs it sends
// and handles by 32-bit message id.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/NetValue.h"
#include "engine/net/SyncVar.h"

namespace engine::net {

class NetworkIdentity;

using MessageHandler = std::function<void(const NetArgs&)>;

class NetworkBehaviour : public Component {
  public:
    // className names the declaration of its synchronised fields.
    explicit NetworkBehaviour(std::string className) : m_strClass(std::move(className)) {}

    const std::string& NetClass() const { return m_strClass; }
    NetworkIdentity* Identity() const;
    std::uint32_t NetId() const;
    bool IsServer() const;
    bool IsClient() const;
    bool HasAuthority() const;
    bool IsLocalPlayer() const;

  protected:
    // To the server, from the client with authority over this object; on the host it runs at
    // once. Refused (with a log line) on a peer without a client.
    void SendCommand(std::uint32_t id, const NetArgs& args = {});
    // From the server to every client, this peer's own copy included on the host. Refused
    // (with a log line) on a peer without a server.
    void SendRpc(std::uint32_t id, const NetArgs& args = {});
    void OnCommand(std::uint32_t id, MessageHandler handler);
    void OnRpc(std::uint32_t id, MessageHandler handler);

  private:
    friend class MessageDispatcher;
    friend class NetObjectRegistry;
    friend void MarkSyncDirty(NetworkBehaviour&, const SyncSlot&);
    friend bool SyncHookRunsOnSet(const NetworkBehaviour&);
    friend void RegisterSyncSlot(NetworkBehaviour&, SyncSlot&);

    const MessageHandler* FindHandler(std::uint32_t id) const;
    // The identity's answer, false while the behaviour has none.
    bool Ask(bool (NetworkIdentity::*query)() const) const;

    std::string m_strClass;
    std::vector<SyncSlot*> m_slots;
    std::uint32_t m_nDirty = 0;
    std::unordered_map<std::uint32_t, MessageHandler> m_handlers;
};

}  // namespace engine::net
