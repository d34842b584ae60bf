/*
 * One thread polls the listening socket and the upstream sockets, and passes what it receives to
 * Schedule, which drops it or queues it with a due time. SendDue sends whatever has come due, and
 * the time to the next one is the timeout of the next poll. The clients, the queue and the random
 * numbers belong to that thread and need no lock; only the counts and the stop flag are shared, as
 * atomics.
 */
#include "support/UdpRelay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "support/ChildProcess.h"

namespace testing_support {

namespace {

constexpr std::size_t kMaxDatagram = 64 * 1024;
// Room for bursts, so that the relay and not the kernel decides what is lost.
constexpr int kSocketBuffer = 1 << 20;

// A non-blocking UDP socket on a free port of 127.0.0.1, or -1.
int BoundSocket() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kSocketBuffer, sizeof kSocketBuffer);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSocketBuffer, sizeof kSocketBuffer);
    const sockaddr_in address = Loopback(0);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::uint64_t AddressKey(const sockaddr_in& address) {
    return (std::uint64_t{ntohl(address.sin_addr.s_addr)} << 16) | ntohs(address.sin_port);
}

}  // namespace

UdpRelay::UdpRelay(int targetPort, UdpRelaySettings settings)
    : m_settings(settings), m_target(Loopback(targetPort)), m_random(settings.seed) {
    m_listen = BoundSocket();
    m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (m_listen < 0 || m_wake < 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        // Without the thread Ready stays false; the destructor closes whatever was opened.
        return;
    }
    m_nPort = ntohs(bound.sin_port);
    m_thread = std::thread([this] { Run(); });
}

UdpRelay::~UdpRelay() {
    if (m_thread.joinable()) {
        // The flag is set before the wake-up, because the thread may be in a poll without a
        // timeout. The sockets are closed only after the join, as the thread uses them until then.
        m_bStopping = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_wake, &one, sizeof one);
        m_thread.join();
    }
    for (const auto& [key, upstream] : m_upstreams) close(upstream.fd);
    if (m_listen >= 0) close(m_listen);
    if (m_wake >= 0) close(m_wake);
}

void UdpRelay::Run() {
    std::vector<std::uint8_t> bytes;
    sockaddr_in from{};
    while (!m_bStopping) {
        // Built anew each round because clients may have been added. The first two places are
        // fixed, so upstream i is found at fds[i + 2].
        std::vector<pollfd> fds{{m_wake, POLLIN, 0}, {m_listen, POLLIN, 0}};
        // Pointers into the map stay valid when UpstreamFor adds a client later in the round; the
        // new socket is polled from the next round on.
        std::vector<const Upstream*> upstreams;
        for (const auto& [key, upstream] : m_upstreams) {
            fds.push_back({upstream.fd, POLLIN, 0});
            upstreams.push_back(&upstream);
        }
        // An interrupted poll leaves no events set, so the round goes on to SendDue.
        if (poll(fds.data(), fds.size(), MillisecondsToNext()) < 0 && errno != EINTR) return;
        if ((fds[0].revents & POLLIN) != 0) return;
        if ((fds[1].revents & POLLIN) != 0) {
            // The socket is non-blocking, so this empties it and then ends.
            while (Receive(m_listen, from, bytes)) {
                const int upstream = UpstreamFor(from);
                if (upstream < 0) {
                    ++m_toTarget.dropped;
                    continue;
                }
                // The buffer is moved away here, and Receive sizes it again before its next use.
                Schedule(upstream, m_target, std::move(bytes), m_toTarget);
            }
        }
        for (std::size_t i = 0; i < upstreams.size(); ++i) {
            if ((fds[i + 2].revents & POLLIN) == 0) continue;
            while (Receive(upstreams[i]->fd, from, bytes)) {
                // An upstream socket speaks with the target only.
                if (AddressKey(from) != AddressKey(m_target)) continue;
                Schedule(m_listen, upstreams[i]->client, std::move(bytes), m_fromTarget);
            }
        }
        SendDue();
    }
}

bool UdpRelay::Receive(int fd, sockaddr_in& from, std::vector<std::uint8_t>& bytes) {
    // Back to full size each time, since the last datagram shrank it. The largest IPv4 UDP
    // payload, 65507 bytes, fits.
    bytes.resize(kMaxDatagram);
    socklen_t length = sizeof from;
    const ssize_t n =
        recvfrom(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    // Zero is not a failure but an empty datagram, which is passed on too.
    if (n < 0) return false;
    bytes.resize(static_cast<std::size_t>(n));
    return true;
}

int UdpRelay::UpstreamFor(const sockaddr_in& client) {
    const std::uint64_t key = AddressKey(client);
    if (const auto found = m_upstreams.find(key); found != m_upstreams.end()) {
        return found->second.fd;
    }
    // The bound holds off new clients only; known ones were answered above, and they keep their
    // place until the relay is destroyed.
    if (m_upstreams.size() >= m_settings.maxClients) return -1;
    const int fd = BoundSocket();
    if (fd < 0) return -1;
    m_upstreams.emplace(key, Upstream{fd, client});
    return fd;
}

void UdpRelay::Schedule(int fd, const sockaddr_in& to, std::vector<std::uint8_t> bytes,
                        AtomicCounts& counts) {
    // The random number is drawn even when the queue is full. A dropRate of 0 drops nothing by
    // chance, as the draw is never below 0.
    if (std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < m_settings.dropRate ||
        m_waiting.size() >= m_settings.maxWaiting) {
        ++counts.dropped;
        return;
    }
    const auto jitter = std::chrono::duration_cast<std::chrono::microseconds>(m_settings.jitter);
    // With a delay of 60 ms and a jitter of 20 ms the wait is 40 to 80 ms, so a later datagram can
    // overtake an earlier one.
    const std::chrono::microseconds wait =
        m_settings.delay + std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(
                               -jitter.count(), jitter.count())(m_random));
    m_waiting.push({Clock::now() + wait, m_nOrder++, fd, to, std::move(bytes)});
}

void UdpRelay::SendDue() {
    const Clock::time_point now = Clock::now();
    while (!m_waiting.empty() && m_waiting.top().due <= now) {
        const Waiting& next = m_waiting.top();
        // Answers leave from the listening socket, the rest from an upstream one.
        AtomicCounts& counts = next.fd == m_listen ? m_fromTarget : m_toTarget;
        // There is no second try: a send that fails, for instance on a full buffer, counts as
        // dropped.
        const bool bSent = sendto(next.fd, next.bytes.data(), next.bytes.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&next.to),
                                  sizeof next.to) == static_cast<ssize_t>(next.bytes.size());
        ++(bSent ? counts.forwarded : counts.dropped);
        // Comes last because next refers to the entry being removed.
        m_waiting.pop();
    }
}

int UdpRelay::MillisecondsToNext() const {
    // A negative timeout makes poll wait until a socket or the wake-up has something.
    if (m_waiting.empty()) return -1;
    const auto wait = m_waiting.top().due - Clock::now();
    if (wait <= Clock::duration::zero()) return 0;
    // Rounded up: waking early would only loop.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
}

}  // namespace testing_support
