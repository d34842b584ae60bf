// ENet underneath the networking layer: one host that listens (server) or connects to one
// server (client), channel 0 reliable and ordered, channel 1 unreliable. Events are only
// collected when Service is called, so they reach the game on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/net/NetSettings.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace engine::net {

enum class TransportEventType { Connect, Disconnect, Receive };

struct TransportEvent {
    TransportEventType type;
    ENetPeer* peer;
    bool bClean = false;  // disconnect: the other side stopped, rather than timing out
    std::vector<std::uint8_t> bytes;
};

class NetTransport {
  public:
    static constexpr std::uint8_t kReliableChannel = 0;
    static constexpr std::uint8_t kUnreliableChannel = 1;

    NetTransport() = default;
    ~NetTransport();
    NetTransport(const NetTransport&) = delete;
    NetTransport& operator=(const NetTransport&) = delete;

    bool Listen(const NetSettings& settings);
    bool Connect(const std::string& address, std::uint16_t port, const NetSettings& settings);
    // Disconnects every peer at once (they notice without waiting for a timeout), then
    // closes the host.
    void Stop();
    bool Active() const { return m_host != nullptr; }
    std::uint16_t Port() const;

    // Collects at most maxEvents pending events.
    void Service(std::size_t maxEvents, const std::function<void(TransportEvent&)>& onEvent);
    void Send(ENetPeer* peer, std::span<const std::uint8_t> bytes, std::uint8_t channel);
    void Disconnect(ENetPeer* peer);
    void Flush();

  private:
    void ApplyLimits(const NetSettings& settings);

    ENetHost* m_host = nullptr;
    NetSettings m_settings;
};

}  // namespace engine::net
