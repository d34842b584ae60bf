#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <set>
#include <vector>

#include "support/ChildProcess.h"
#include "support/UdpRelay.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::Loopback;
using testing_support::UdpRelay;

// What every datagram of the test carries: who sent it and when.
struct Stamp {
    std::uint32_t nClient;
    std::uint32_t nSeq;
    std::int64_t sentNs;
};

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// A UDP socket on a free port of 127.0.0.1, closed with it.
class Socket {
  public:
    Socket() : m_fd(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0)) {
        const sockaddr_in address = Loopback(0);
        bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    ~Socket() { close(m_fd); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int Fd() const { return m_fd; }
    int Port() const {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }
    void SendTo(const sockaddr_in& to, Stamp stamp) const {
        sendto(m_fd, &stamp, sizeof stamp, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    bool Receive(Stamp& stamp, sockaddr_in& from) const {
        socklen_t length = sizeof from;
        return recvfrom(m_fd, &stamp, sizeof stamp, 0, reinterpret_cast<sockaddr*>(&from),
                        &length) == static_cast<ssize_t>(sizeof stamp);
    }

  private:
    int m_fd;
};

std::uint64_t Key(const sockaddr_in& address) {
    return (std::uint64_t{ntohl(address.sin_addr.s_addr)} << 16) | ntohs(address.sin_port);
}

double Ms(std::int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

}  // namespace

// Two clients send 500 datagrams each through the relay to an echo, which answers each one.
// Every crossing, either way, takes 60 +- 20 ms (plus the scheduling of a busy machine), about
// 3 % are lost each way, each client is its own peer to the echo, and each answer finds the
// client that asked.
TEST(UdpRelay, DelaysAndDropsEachWayAndKeepsClientsApart) {
    Socket echo;
    std::array<Socket, 2> clients;
    UdpRelay relay(echo.Port());
    ASSERT_TRUE(relay.Ready());
    const sockaddr_in relayAddress = Loopback(relay.Port());

    constexpr std::uint32_t kPerClient = 500;
    constexpr double kSlackMs = 40.0;
    std::vector<double> outward, back;
    std::set<std::uint64_t> echoPeers;
    int nMisrouted = 0;
    std::uint32_t nSent = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    auto nextSend = Clock::now();
    // Sending ends after about half a second; the last answers come within 200 ms of it.
    auto quietUntil = Clock::time_point::max();
    while (Clock::now() < std::min(deadline, quietUntil)) {
        while (nSent < 2 * kPerClient && Clock::now() >= nextSend) {
            clients[nSent % 2].SendTo(relayAddress, {nSent % 2, nSent, NowNs()});
            ++nSent;
            nextSend += std::chrono::microseconds(500);
            if (nSent == 2 * kPerClient) quietUntil = Clock::now() + std::chrono::milliseconds(300);
        }
        std::array<pollfd, 3> fds{
            {{echo.Fd(), POLLIN, 0}, {clients[0].Fd(), POLLIN, 0}, {clients[1].Fd(), POLLIN, 0}}};
        poll(fds.data(), fds.size(), 1);
        Stamp stamp{};
        sockaddr_in from{};
        while (echo.Receive(stamp, from)) {
            outward.push_back(Ms(NowNs() - stamp.sentNs));
            echoPeers.insert(Key(from));
            echo.SendTo(from, {stamp.nClient, stamp.nSeq, NowNs()});
        }
        for (std::uint32_t c = 0; c < clients.size(); ++c) {
            while (clients[c].Receive(stamp, from)) {
                back.push_back(Ms(NowNs() - stamp.sentNs));
                nMisrouted += stamp.nClient != c ? 1 : 0;
            }
        }
    }
    ASSERT_EQ(nSent, 2 * kPerClient);

    for (const std::vector<double>* delays : {&outward, &back}) {
        ASSERT_FALSE(delays->empty());
        const auto [fastest, slowest] = std::minmax_element(delays->begin(), delays->end());
        EXPECT_GE(*fastest, 40.0);
        EXPECT_LE(*slowest, 80.0 + kSlackMs);
        // Spread over the whole window, not one fixed delay.
        EXPECT_LT(*fastest, 45.0);
        EXPECT_GT(*slowest, 75.0);
    }
    EXPECT_EQ(echoPeers.size(), 2u);
    EXPECT_EQ(nMisrouted, 0);

    // What each side saw is what the relay counted, and the losses are near 3 % each way
    // (30 of 1000 expected; the bounds are four standard deviations out).
    const UdpRelay::Counts toEcho = relay.ToTarget(), fromEcho = relay.FromTarget();
    EXPECT_EQ(toEcho.forwarded + toEcho.dropped, nSent);
    EXPECT_EQ(toEcho.forwarded, outward.size());
    EXPECT_EQ(fromEcho.forwarded + fromEcho.dropped, outward.size());
    EXPECT_EQ(fromEcho.forwarded, back.size());
    for (const std::uint64_t nDropped : {toEcho.dropped, fromEcho.dropped}) {
        EXPECT_GE(nDropped, 9u);
        EXPECT_LE(nDropped, 52u);
    }
}
