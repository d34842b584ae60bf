// The client role's connection to its server: over the transport, or in-process for the
// host's own client; what the server sent waiting in the inbox, and the welcome that makes
// the connection usable. Notifications go to the manager.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/net/NetSettings.h"
#include "engine/net/NetTransport.h"
#include "engine/net/NetworkConnection.h"

namespace engine::net {

class NetworkManager;

class NetClient {
  public:
    NetClient(NetworkManager& manager, const NetSettings& settings)
        : m_manager(manager), m_settings(settings) {}

    // False, with a log line, when the transport cannot start connecting.
    bool Connect(const std::string& address, std::uint16_t port);
    // The host's own client, connected at the next poll.
    void StartLocal(int connectionId);
    // True when it was the host's own client.
    bool Stop();
    bool IsActive() const { return m_connection != nullptr; }
    NetworkConnection* Connection() const { return m_connection.get(); }

    // True once, at the first poll after StartLocal.
    bool TakeLocalConnect();
    // The server numbered this connection: it is connected from now on.
    bool IsConnected() const { return m_bConnected; }
    void Welcome(int connectionId);

    void Service();
    // Hands over at most maxMessagesPerFrame of the queued messages.
    void HandleInbox();
    void SendToServer(std::span<const std::uint8_t> bytes, std::uint8_t channel);
    void Flush() { m_transport.Flush(); }

  private:
    NetworkManager& m_manager;
    const NetSettings& m_settings;
    std::unique_ptr<NetworkConnection> m_connection;
    NetTransport m_transport;
    bool m_bLocalPending = false;
    bool m_bConnected = false;
};

}  // namespace engine::net
