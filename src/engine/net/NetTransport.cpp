/*
 * Owns one ENet host, opened by Listen as a server or by Connect as a client, and turns ENet's
 * events into TransportEvents. Nothing runs in the background: the caller has to keep calling
 * Service, which hands each event to the callback, and Send only queues until Service or Flush
 * puts the packets on the wire. The settings are copied on opening, because Service applies their
 * time-outs to peers that connect later. Stop ends either role and leaves the ENetPeer pointers
 * handed out before it dangling.
 */
#include "engine/net/NetTransport.h"

#include <enet/enet.h>

#include "engine/core/Log.h"

namespace engine::net {

namespace {

// What a clean disconnect carries, so that the other side tells it from a timeout.
constexpr enet_uint32 kCleanStop = 0x53544F50;

// The static runs enet_initialize once per process and keeps the result, so a failure also holds
// for later calls.
bool InitialiseEnet() {
    static const bool bReady = enet_initialize() == 0;
    if (!bReady) Log::Error("# Net: ENet failed to initialise");
    return bReady;
}

}  // namespace

NetTransport::~NetTransport() {
    Stop();
}

// Needs m_host to exist. With the defaults a peer may hold 16384 * 1024 bytes, 16 MiB, of
// undelivered data.
void NetTransport::ApplyLimits(const NetSettings& settings) {
    m_settings = settings;
    m_host->maximumPacketSize = settings.maxPacketBytes;
    m_host->maximumWaitingData = settings.maxPacketBytes * settings.maxQueuedMessages;
}

bool NetTransport::Listen(const NetSettings& settings) {
    if (!InitialiseEnet()) return false;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = settings.port;
    if (!settings.listenAddress.empty() &&
        enet_address_set_host_ip(&address, settings.listenAddress.c_str()) != 0) {
        Log::Error("# Net: {} is not an address to listen on", settings.listenAddress);
        return false;
    }
    m_host = enet_host_create(&address, settings.maxConnections, 2, 0, 0);
    if (m_host == nullptr) {
        Log::Error("# Net: cannot listen on port {}", settings.port);
        return false;
    }
    ApplyLimits(settings);
    return true;
}

bool NetTransport::Connect(const std::string& address, std::uint16_t port,
                           const NetSettings& settings) {
    if (!InitialiseEnet()) return false;
    ENetAddress remote{};
    if (enet_address_set_host(&remote, address.c_str()) != 0) {
        Log::Error("# Net: cannot resolve the server address {}", address);
        return false;
    }
    remote.port = port;
    m_host = enet_host_create(nullptr, 1, 2, 0, 0);
    if (m_host == nullptr) {
        Log::Error("# Net: cannot open a client socket");
        return false;
    }
    ApplyLimits(settings);
    // This only starts the handshake, so returning true is not yet a connection: Service later
    // reports Connect, or Disconnect with bClean false if the server never answers.
    ENetPeer* peer = enet_host_connect(m_host, &remote, 2, 0);
    if (peer == nullptr) {
        Log::Error("# Net: cannot connect to {}:{}", address, port);
        Stop();
        return false;
    }
    // Until it answers, the server gets the connect time-out rather than the long one.
    enet_peer_timeout(peer, settings.timeoutLimit, settings.connectTimeoutMs,
                      settings.connectTimeoutMs);
    return true;
}

void NetTransport::Stop() {
    if (m_host == nullptr) return;
    // The notices have to go out before enet_host_destroy, which frees the peers without telling
    // the other side.
    for (std::size_t i = 0; i < m_host->peerCount; ++i) {
        ENetPeer& peer = m_host->peers[i];
        if (peer.state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_now(&peer, kCleanStop);
    }
    enet_host_flush(m_host);
    enet_host_destroy(m_host);
    m_host = nullptr;
}

std::uint16_t NetTransport::Port() const {
    return m_host != nullptr ? m_host->address.port : 0;
}

void NetTransport::Service(std::size_t maxEvents,
                           const std::function<void(TransportEvent&)>& onEvent) {
    ENetEvent event;
    // m_host is tested on every turn because onEvent may call Stop. Events beyond maxEvents stay
    // with ENet until the next call.
    for (std::size_t n = 0; m_host != nullptr && n < maxEvents; ++n) {
        if (enet_host_service(m_host, &event, 0) <= 0) break;
        TransportEvent out{TransportEventType::Receive, event.peer, false, {}};
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                out.type = TransportEventType::Connect;
                // On a client this replaces the shorter time-out that Connect set for the
                // handshake.
                enet_peer_timeout(event.peer, m_settings.timeoutLimit, m_settings.timeoutMinimumMs,
                                  m_settings.timeoutMaximumMs);
                enet_peer_ping_interval(event.peer, m_settings.pingIntervalMs);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                out.type = TransportEventType::Disconnect;
                out.bClean = event.data == kCleanStop;
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                // The bytes are copied out because the packet is destroyed before onEvent runs.
                out.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                continue;
        }
        onEvent(out);
    }
}

void NetTransport::Send(ENetPeer* peer, std::span<const std::uint8_t> bytes, std::uint8_t channel) {
    if (m_host == nullptr || peer == nullptr) return;
    ENetPacket* packet = enet_packet_create(
        bytes.data(), bytes.size(), channel == kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
    // A successful enet_peer_send passes the packet to ENet; after a failure it is still ours to
    // destroy.
    if (packet == nullptr || enet_peer_send(peer, channel, packet) != 0) {
        if (packet != nullptr) enet_packet_destroy(packet);
        Log::Warning("# Net: a {} byte message could not be queued", bytes.size());
    }
}

// ENet raises no Disconnect event on this side for such a peer, so the caller does its own
// bookkeeping.
void NetTransport::Disconnect(ENetPeer* peer) {
    if (peer != nullptr) enet_peer_disconnect_now(peer, kCleanStop);
}

void NetTransport::Flush() {
    if (m_host != nullptr) enet_host_flush(m_host);
}

}  // namespace engine::net
