// The server role's connections: the listening transport, a connection per client (the host's
// own client among them, without a peer), what each has sent waiting in its inbox, and
// closing a connection once the frame's events for it are handled. Notifications go to the
// manager.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/net/MessageTable.h"
#include "engine/net/NetSettings.h"
#include "engine/net/NetTransport.h"
#include "engine/net/NetworkConnection.h"

namespace engine::net {

class NetworkManager;

class NetServer {
  public:
    NetServer(NetworkManager& manager, const NetSettings& settings, const MessageTable& table)
        : m_manager(manager), m_settings(settings), m_table(table) {}

    // Listens on the settings' port when bListen; false, with a log line, when it cannot.
    bool Start(bool bListen);
    void Stop();
    bool IsRunning() const { return m_bRunning; }
    std::uint16_t Port() const { return m_transport.Port(); }

    void AddConnection(std::unique_ptr<NetworkConnection> connection);
    void RemoveConnection(int id) { m_connections.erase(id); }
    std::vector<NetworkConnection*> Connections() const;
    NetworkConnection* Find(int id) const;

    // Takes the transport's events: new connections are welcomed, messages queue in inboxes.
    void Service();
    // Hands each connection at most maxMessagesPerFrame of its queued messages.
    void HandleInboxes();
    void Disconnect(NetworkConnection& connection);

    void SendTo(NetworkConnection& connection, std::span<const std::uint8_t> bytes,
                std::uint8_t channel);
    // To every connection that has been sent the object's spawn.
    void SendToObservers(std::uint32_t netId, std::span<const std::uint8_t> bytes,
                         std::uint8_t channel, const NetworkConnection* except = nullptr);
    void Flush() { m_transport.Flush(); }

  private:
    bool IsClosing(int id) const;
    void CloseConnections();

    NetworkManager& m_manager;
    const NetSettings& m_settings;
    const MessageTable& m_table;
    bool m_bRunning = false;
    NetTransport m_transport;
    std::unordered_map<int, std::unique_ptr<NetworkConnection>> m_connections;
    std::unordered_map<ENetPeer*, int> m_peerConnections;
    std::vector<int> m_closing;  // disconnected, notified once the frame's events are handled
    int m_nNextConnectionId = 1;
};

}  // namespace engine::net
