// A bad network between loopback peers, for tests: it listens on a free UDP port of
// 127.0.0.1 and passes every datagram on to a target port of 127.0.0.1, late and sometimes
// not at all, and the answers back the same way. Each client address gets a socket of its
// own towards the target, so that the target sees every client as a peer of its own. It runs
// on a thread of its own from construction to destruction.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <queue>
#include <random>
#include <thread>
#include <vector>

namespace testing_support {

struct UdpRelaySettings {
    // Each datagram waits delay +- jitter, drawn uniformly.
    std::chrono::milliseconds delay{60};
    std::chrono::milliseconds jitter{20};
    double dropRate = 0.03;
    std::uint32_t seed = 1;
    // Bounds: datagrams waiting at once, and client addresses served; past them datagrams
    // are dropped.
    std::size_t maxWaiting = 4096;
    std::size_t maxClients = 16;
};

class UdpRelay {
  public:
    struct Counts {
        std::uint64_t forwarded = 0;
        std::uint64_t dropped = 0;  // by chance or because a bound was reached
    };

    UdpRelay(int targetPort, UdpRelaySettings settings = {});
    // Stops the thread; what still waits is dropped uncounted.
    ~UdpRelay();
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    // False when its sockets could not be made; it then relays nothing.
    bool Ready() const { return m_thread.joinable(); }
    // Where clients send.
    int Port() const { return m_nPort; }
    Counts ToTarget() const { return Read(m_toTarget); }
    Counts FromTarget() const { return Read(m_fromTarget); }

  private:
    using Clock = std::chrono::steady_clock;

    struct AtomicCounts {
        std::atomic<std::uint64_t> forwarded{0};
        std::atomic<std::uint64_t> dropped{0};
    };
    struct Waiting {
        Clock::time_point due;
        std::uint64_t nOrder;  // equal times leave in the order they came
        int fd;                // the socket it leaves from
        sockaddr_in to;
        std::vector<std::uint8_t> bytes;
        bool operator>(const Waiting& other) const {
            return due != other.due ? due > other.due : nOrder > other.nOrder;
        }
    };
    // The socket towards the target that stands for one client address.
    struct Upstream {
        int fd;
        sockaddr_in client;
    };

    static Counts Read(const AtomicCounts& counts) {
        return {counts.forwarded.load(), counts.dropped.load()};
    }
    void Run();
    // Reads what came on fd; false when nothing was there.
    bool Receive(int fd, sockaddr_in& from, std::vector<std::uint8_t>& bytes);
    // The socket towards the target for a client, made on its first datagram; -1 past the
    // bound.
    int UpstreamFor(const sockaddr_in& client);
    // Drops the datagram by chance (counted in counts) or queues it to leave from fd.
    void Schedule(int fd, const sockaddr_in& to, std::vector<std::uint8_t> bytes,
                  AtomicCounts& counts);
    void SendDue();
    // Milliseconds until the next datagram is due, -1 when none waits.
    int MillisecondsToNext() const;

    UdpRelaySettings m_settings;
    sockaddr_in m_target{};
    int m_listen = -1;
    int m_wake = -1;  // an eventfd that ends the thread's wait
    int m_nPort = 0;
    std::atomic<bool> m_bStopping{false};
    AtomicCounts m_toTarget;
    AtomicCounts m_fromTarget;

    // The relay thread's own.
    std::mt19937 m_random;
    std::map<std::uint64_t, Upstream> m_upstreams;  // by client address and port
    std::priority_queue<Waiting, std::vector<Waiting>, std::greater<>> m_waiting;
    std::uint64_t m_nOrder = 0;

    std::thread m_thread;
};

}  // namespace testing_support
