/*
 * Runs the client's end of one connection, in two stages: Service turns transport events into
 * connection state and queued messages, and HandleInbox later passes those messages to the
 * manager. Connect or StartLocal creates the connection, but it counts as connected only after
 * Welcome, or after TakeLocalConnect for the host's own client. Calls to the manager may stop the
 * client and so destroy the connection, which is why m_connection is tested again after them.
 */
#include "engine/net/NetClient.h"

#include "engine/core/Log.h"
#include "engine/net/NetworkManager.h"

namespace engine::net {

bool NetClient::Connect(const std::string& address, std::uint16_t port) {
    if (!m_transport.Connect(address, port, m_settings)) return false;
    // The id stays -1 until Welcome brings the number the server chose.
    m_connection = std::make_unique<NetworkConnection>(-1, nullptr, false);
    m_bConnected = false;
    return true;
}

void NetClient::StartLocal(int connectionId) {
    m_connection = std::make_unique<NetworkConnection>(connectionId, nullptr, true);
    m_bLocalPending = true;
}

bool NetClient::Stop() {
    // Needs an existing connection, and has to read this before the reset below destroys it.
    const bool bLocal = m_connection->IsLocal();
    if (!bLocal) m_transport.Stop();
    m_connection.reset();
    m_bConnected = false;
    m_bLocalPending = false;
    return bLocal;
}

bool NetClient::TakeLocalConnect() {
    if (!m_bLocalPending) return false;
    m_bLocalPending = false;
    m_bConnected = true;
    return true;
}

void NetClient::Welcome(int connectionId) {
    m_connection->Id(connectionId);
    m_bConnected = true;
}

void NetClient::Service() {
    if (!m_transport.Active() || m_connection == nullptr) return;
    // Events are gathered first and handled after the transport's Service has returned, so a
    // manager callback that stops the transport does not do so from inside that call.
    std::vector<TransportEvent> events;
    m_transport.Service(m_settings.maxQueuedMessages,
                        [&](TransportEvent& event) { events.push_back(std::move(event)); });
    for (TransportEvent& event : events) {
        if (m_connection == nullptr) return;
        switch (event.type) {
            case TransportEventType::Connect:
                m_connection->Peer(event.peer);
                break;
            case TransportEventType::Disconnect: {
                // A disconnect before the welcome means the attempt failed; after it, only an
                // unclean one is reported as a timeout.
                if (!m_bConnected) {
                    Log::Warning("# Net: could not connect to the server");
                    m_manager.OnClientError(*m_connection,
                                            static_cast<int>(NetError::ConnectFailed));
                } else if (!event.bClean) {
                    Log::Warning("# Net: the server stopped answering");
                    m_manager.OnClientError(*m_connection, static_cast<int>(NetError::Timeout));
                }
                if (m_connection == nullptr) return;
                Log::Debug(">> Net: disconnected from the server, {}", m_connection->Cid());
                // With the peer cleared, anything OnClientDisconnect tries to send is dropped in
                // SendToServer.
                m_connection->Peer(nullptr);
                m_manager.OnClientDisconnect(*m_connection);
                return;
            }
            case TransportEventType::Receive:
                if (m_connection->Inbox().size() >= m_settings.maxQueuedMessages) {
                    Log::Warning("# Net: the server sends faster than it is served; dropped");
                    m_manager.OnClientError(*m_connection, static_cast<int>(NetError::Flooding));
                    if (m_connection != nullptr) m_manager.OnClientDisconnect(*m_connection);
                    return;
                }
                m_connection->Inbox().push_back(std::move(event.bytes));
                break;
        }
    }
}

void NetClient::HandleInbox() {
    for (std::size_t n = 0; n < m_settings.maxMessagesPerFrame; ++n) {
        if (m_connection == nullptr || m_connection->Inbox().empty()) break;
        // The message is moved out and popped before it is handled, since ClientReceive may
        // destroy the connection together with its inbox.
        std::vector<std::uint8_t> bytes = std::move(m_connection->Inbox().front());
        m_connection->Inbox().pop_front();
        m_manager.ClientReceive(bytes);
    }
}

void NetClient::SendToServer(std::span<const std::uint8_t> bytes, std::uint8_t channel) {
    if (m_connection == nullptr || bytes.empty()) return;
    // The host's client skips the transport: the server handles the bytes at once, before this
    // call returns.
    if (m_connection->IsLocal()) {
        if (NetworkConnection* local = m_manager.FindConnection(NetworkManager::kHostConnectionId))
            m_manager.ServerReceive(*local, bytes);
        return;
    }
    if (m_connection->Peer() == nullptr) {
        Log::Warning("# Net: a message to the server before the connection was made is dropped");
        return;
    }
    m_transport.Send(m_connection->Peer(), bytes, channel);
}

}  // namespace engine::net
