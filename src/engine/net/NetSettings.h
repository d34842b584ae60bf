// The tunable limits and timings of the networking layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::net {

struct NetSettings {
    std::uint16_t port = 7777;
    std::string listenAddress;  // empty: every interface
    std::size_t maxConnections = 8;
    // A peer silent this long is dropped: ENet's timeout limit, minimum and maximum.
    std::uint32_t timeoutLimit = 32;
    std::uint32_t timeoutMinimumMs = 5000;
    std::uint32_t timeoutMaximumMs = 30000;
    std::uint32_t pingIntervalMs = 500;     // how often an idle link is tested
    std::uint32_t connectTimeoutMs = 5000;  // a client gives up connecting after this
    std::size_t maxPacketBytes = 16 * 1024;
    // Messages handled per connection per frame; more wait for the next frame, and a peer
    // that lets more than maxQueuedMessages pile up is disconnected as flooding.
    std::size_t maxMessagesPerFrame = 64;
    std::size_t maxQueuedMessages = 1024;
    std::size_t maxObjects = 1024;  // networked objects alive on one peer
};

}  // namespace engine::net
