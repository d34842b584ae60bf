/*
 * Runs the server's end of its connections: Service turns transport events into new connections,
 * queued messages and closings, and HandleInboxes passes the queued messages to the manager. A
 * connection is found by its id, and for transport events by its peer through m_peerConnections.
 * Closing takes two steps: the id first goes into m_closing, and CloseConnections at the end of
 * either pass notifies the manager and destroys the connection. Pointers handed out by Find and
 * Connections are therefore good only until that point or until Stop.
 */
#include "engine/net/NetServer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/EngineMessages.h"
#include "engine/net/NetworkManager.h"

namespace engine::net {

bool NetServer::Start(bool bListen) {
    // Without bListen the transport is left alone and the server still counts as running, with
    // only the connections given to AddConnection.
    if (bListen && !m_transport.Listen(m_settings)) return false;
    m_bRunning = true;
    m_nNextConnectionId = 1;
    return true;
}

void NetServer::Stop() {
    m_transport.Stop();
    m_bRunning = false;
    m_connections.clear();
    m_peerConnections.clear();
    m_closing.clear();
}

void NetServer::AddConnection(std::unique_ptr<NetworkConnection> connection) {
    const int id = connection->Id();
    m_connections[id] = std::move(connection);
}

std::vector<NetworkConnection*> NetServer::Connections() const {
    std::vector<NetworkConnection*> out;
    for (const auto& [id, connection] : m_connections) out.push_back(connection.get());
    return out;
}

NetworkConnection* NetServer::Find(int id) const {
    auto it = m_connections.find(id);
    return it == m_connections.end() ? nullptr : it->second.get();
}

void NetServer::Service() {
    if (!m_transport.Active()) return;
    // Events are gathered first, so the manager's callbacks run after the transport's Service has
    // returned.
    std::vector<TransportEvent> events;
    m_transport.Service(m_settings.maxQueuedMessages,
                        [&](TransportEvent& event) { events.push_back(std::move(event)); });
    for (TransportEvent& event : events) {
        if (event.type == TransportEventType::Connect) {
            const int id = m_nNextConnectionId++;
            auto& connection = m_connections[id];
            connection = std::make_unique<NetworkConnection>(id, event.peer, false);
            m_peerConnections[event.peer] = id;
            Log::Debug(">> Net: client connected, {}", connection->Cid());
            // The welcome goes out before OnServerConnect, ahead of anything that callback sends
            // to the new client.
            SendTo(*connection,
                   EngineMessages::Encode(m_table, EngineMessages::kWelcome,
                                          {static_cast<std::uint32_t>(id)}),
                   NetTransport::kReliableChannel);
            m_manager.OnServerConnect(*connection);
            continue;
        }
        auto peer = m_peerConnections.find(event.peer);
        // Disconnect removes the peer from this map, so events of the same batch that follow it
        // are ignored.
        if (peer == m_peerConnections.end()) continue;
        NetworkConnection* connection = Find(peer->second);
        if (connection == nullptr) continue;
        if (event.type == TransportEventType::Disconnect) {
            Log::Debug(">> Net: {} {}", connection->Cid(),
                       event.bClean ? "disconnected" : "timed out");
            m_peerConnections.erase(peer);
            m_closing.push_back(connection->Id());
        } else if (connection->Inbox().size() >= m_settings.maxQueuedMessages) {
            Log::Warning("# Net: {} sends faster than it is served; disconnected",
                         connection->Cid());
            m_manager.OnServerError(*connection, static_cast<int>(NetError::Flooding));
            Disconnect(*connection);
        } else {
            connection->Inbox().push_back(std::move(event.bytes));
        }
    }
    CloseConnections();
}

void NetServer::HandleInboxes() {
    // The ids are copied because a handler may change m_connections; for the same reason the
    // connection is looked up again for every message.
    std::vector<int> ids;
    for (const auto& [id, connection] : m_connections) ids.push_back(id);
    for (int id : ids) {
        for (std::size_t n = 0; n < m_settings.maxMessagesPerFrame; ++n) {
            NetworkConnection* connection = Find(id);
            // A connection being closed gets no more of its messages handled, even if its inbox
            // still holds some.
            if (connection == nullptr || connection->Inbox().empty() || IsClosing(id)) break;
            std::vector<std::uint8_t> bytes = std::move(connection->Inbox().front());
            connection->Inbox().pop_front();
            m_manager.ServerReceive(*connection, bytes);
        }
    }
    CloseConnections();
}

bool NetServer::IsClosing(int id) const {
    return std::find(m_closing.begin(), m_closing.end(), id) != m_closing.end();
}

void NetServer::Disconnect(NetworkConnection& connection) {
    // A local connection has no transport link to cut. The second test keeps an id from being
    // queued twice, so the manager hears of each closing once.
    if (connection.IsLocal() || IsClosing(connection.Id())) return;
    m_transport.Disconnect(connection.Peer());
    m_peerConnections.erase(connection.Peer());
    m_closing.push_back(connection.Id());
}

// Closing waits until the connection's events are handled, so that a handler may disconnect
// the connection it was given and still use it.
void NetServer::CloseConnections() {
    // The id stays in m_closing during the callback, which makes another Disconnect of the same
    // connection do nothing. Connections the callback closes are added at the end and handled by
    // this loop too: with 3 queued, a callback that disconnects 5 leaves 3, 5, and 5 follows once
    // 3 is erased.
    while (!m_closing.empty()) {
        const int id = m_closing.front();
        if (NetworkConnection* connection = Find(id)) m_manager.OnServerDisconnect(*connection);
        m_closing.erase(m_closing.begin());
        m_connections.erase(id);
    }
}

void NetServer::SendTo(NetworkConnection& connection, std::span<const std::uint8_t> bytes,
                       std::uint8_t channel) {
    // Empty bytes are what a failed EncodeSpawn returns, so its result can be passed on unchecked.
    if (connection.IsLocal() || bytes.empty()) return;
    if (bytes.size() > m_settings.maxPacketBytes) {
        Log::Error("# Net: a {} byte message to {} is over the packet limit", bytes.size(),
                   connection.Cid());
        return;
    }
    m_transport.Send(connection.Peer(), bytes, channel);
}

// Observers are the connections whose Visible set contains the net id; except may be nullptr to
// leave nobody out.
void NetServer::SendToObservers(std::uint32_t netId, std::span<const std::uint8_t> bytes,
                                std::uint8_t channel, const NetworkConnection* except) {
    for (const auto& [id, connection] : m_connections)
        if (connection.get() != except && connection->Visible().contains(netId))
            SendTo(*connection, bytes, channel);
}

}  // namespace engine::net
