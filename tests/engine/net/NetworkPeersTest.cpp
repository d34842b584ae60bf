// Peers on loopback: the test process is one peer, each other peer is a forked child with an
// engine of its own (the engine is one per process). A child runs its script and exits with
// 0, or with the number of the step that failed.
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "NetTestWorld.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "support/ChildProcess.h"
#include "support/HeadlessGame.h"

using engine::net::NetworkManager;
using net_test::HasEvent;
using net_test::TestCreature;
using net_test::TestPlayer;

namespace {

constexpr double kSeconds = 5.0;

std::uint16_t FreeUdpPort() {
    return static_cast<std::uint16_t>(testing_support::FreeLoopbackUdpPort());
}

// A peer of this test: its engine, its manager, and frames run until something holds.
struct Peer {
    engine::LogCapture log;
    testing_support::HeadlessGame game;
    net_test::RecordingManager& manager = net_test::SetUpWorld(game.Engine());

    explicit Peer(std::uint16_t port) {
        manager.Settings().port = port;
        manager.Settings().listenAddress = "127.0.0.1";
    }
    bool Until(const std::function<bool()>& condition, double fSeconds = kSeconds) {
        return testing_support::Eventually(
            [&] {
                game.RunFrames(1);
                return condition();
            },
            fSeconds);
    }
};

// A forked peer; it starts its script once Go() is called.
class ForkedPeer {
  public:
    explicit ForkedPeer(std::function<int()> script) {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[1]);
            char go = 0;
            const bool bGo = read(fds[0], &go, 1) == 1;
            _exit(bGo ? script() : 100);
        }
        close(fds[0]);
        m_go = fds[1];
    }
    ~ForkedPeer() {
        if (m_go >= 0) close(m_go);
        if (m_pid > 0 && !m_bReaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    void Go() { [[maybe_unused]] auto n = write(m_go, "g", 1); }
    void Kill() { kill(m_pid, SIGKILL); }
    // The exit code once it has ended, -1 while it runs, -2 when killed.
    int ExitCode() {
        if (m_bReaped) return m_nCode;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) != m_pid) return -1;
        m_bReaped = true;
        m_nCode = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        return m_nCode;
    }

  private:
    pid_t m_pid = -1;
    int m_go = -1;
    bool m_bReaped = false;
    int m_nCode = -1;
};

TestCreature* OwnCreature() {
    for (TestCreature* creature : net_test::All<TestCreature>())
        if (creature->HasAuthority()) return creature;
    return nullptr;
}

bool InOrder(const std::vector<std::string>& lines) {
    const auto& events = net_test::Events();
    auto it = std::search(events.begin(), events.end(), lines.begin(), lines.end());
    return it != events.end();
}

// The client of the two-peer race: names itself, tries a command on the host's player,
// follows the scene change, finishes and dies with its creature, and sees the host stop.
int TwoPeerClient(std::uint16_t port) {
    Peer peer(port);
    if (!peer.manager.StartClient("127.0.0.1", port)) return 1;
    if (!peer.Until([] { return net_test::LocalPlayer() != nullptr; })) return 2;
    TestPlayer* own = net_test::LocalPlayer();
    if (!own->HasAuthority() || own->IsServer() || peer.manager.ClientConnectionId() != 1) return 3;
    if (!peer.Until([] { return net_test::PlayerNamed("Ann") != nullptr; })) return 4;
    // A delta runs the hooks of its fields in declaration order.
    if (!InOrder({"hook m_strUserName Ann", "hook m_nEquipCharNo 1", "hook m_strCountryCode FR"}))
        return 5;
    own->SetInitialValues(3, "Bee", "JP");
    if (!peer.Until([&] { return own->m_Initialized.Get(); })) return 6;
    if (!HasEvent("hook m_strUserName Bee")) return 7;
    net_test::PlayerNamed("Ann")->BetGold(50);  // not ours: the server refuses it
    if (!peer.Until([] { return HasEvent("client scene Race"); })) return 8;
    if (net_test::LocalPlayer() != own) return 9;
    // The scene's own creature and the one spawned for this client.
    if (!peer.Until(
            [] { return OwnCreature() != nullptr && net_test::All<TestCreature>().size() == 2; }))
        return 10;
    TestCreature* creature = OwnCreature();
    creature->GoalPass(12.5f);
    creature->transform().Position({3, 4, 0});
    if (!peer.Until([&] { return creature->m_Rank == 1; })) return 11;
    creature->Die();
    if (!peer.Until([] { return HasEvent("client disconnect"); })) return 12;
    if (HasEvent("client error 2")) return 13;  // a clean stop is no time-out
    if (!peer.Until([] { return net_test::All<TestPlayer>().empty(); })) return 14;
    return 0;
}

TEST(NetworkPeersTest, HostAndClientSpawnSyncCommandChangeSceneAndStop) {
    const std::uint16_t port = FreeUdpPort();
    ForkedPeer client([port] { return TwoPeerClient(port); });
    Peer host(port);
    ASSERT_TRUE(host.manager.StartHost());
    client.Go();
    ASSERT_TRUE(host.Until([] { return net_test::All<TestPlayer>().size() == 2; }));
    net_test::LocalPlayer()->SetInitialValues(1, "Ann", "FR");
    EXPECT_TRUE(HasEvent("hook m_strUserName Ann"));  // on the host as the server sets it
    ASSERT_TRUE(host.Until([] { return net_test::PlayerNamed("Bee") != nullptr; }));
    EXPECT_TRUE(HasEvent("hook m_strUserName Bee"));
    ASSERT_TRUE(host.Until([&] { return host.log.Contains("refused CmdBetGold"); }));
    EXPECT_TRUE(host.log.Contains("on object 1 (NetPlayer) from cid(1): owned by cid(0)"));
    EXPECT_EQ(net_test::PlayerNamed("Ann")->m_nBetGold.Get(), 0);

    host.manager.ServerChangeScene("Race");
    ASSERT_TRUE(host.Until([&] {
        return HasEvent("server scene Race") && host.manager.FindConnection(1)->IsReady();
    }));
    engine::GameObject* object = host.manager.Spawn(net_test::kCreatureTemplate, 1);
    ASSERT_NE(object, nullptr);
    auto* creature = object->GetComponent<TestCreature>();
    EXPECT_FALSE(creature->HasAuthority());
    ASSERT_TRUE(host.Until([&] {
        const auto p = object->transform().Position();
        return creature->s_fRaceTime.Get() == 12.5f && std::abs(p.x - 3) < 0.01f &&
               std::abs(p.y - 4) < 0.01f;
    }));
    creature->BroadcastRank(1);
    ASSERT_TRUE(host.Until([&] { return creature->s_bDead.Get(); }));
    host.manager.StopHost();
    ASSERT_TRUE(testing_support::Eventually([&] { return client.ExitCode() != -1; }, kSeconds));
    EXPECT_EQ(client.ExitCode(), 0);
}

// Joins, names itself "One", leaves cleanly once "Two" is there.
int LeavingClient(std::uint16_t port) {
    Peer peer(port);
    if (!peer.manager.StartClient("127.0.0.1", port)) return 1;
    if (!peer.Until([] { return net_test::LocalPlayer() != nullptr; })) return 2;
    net_test::LocalPlayer()->SetInitialValues(2, "One", "DE");
    if (!peer.Until([] { return net_test::PlayerNamed("Two") != nullptr; })) return 3;
    peer.manager.StopClient();
    return 0;
}

// Joins late: the players already there arrive with their state and run no hook; sees "One"
// leave, says so with a bet, then runs until it is killed.
int LateClient(std::uint16_t port) {
    Peer peer(port);
    if (!peer.manager.StartClient("127.0.0.1", port)) return 1;
    if (!peer.Until([] { return net_test::All<TestPlayer>().size() == 3; })) return 2;
    if (net_test::PlayerNamed("One") == nullptr || HasEvent("hook m_strUserName One")) return 3;
    net_test::LocalPlayer()->SetInitialValues(3, "Two", "IT");
    if (!peer.Until([] { return net_test::PlayerNamed("One") == nullptr; })) return 4;
    net_test::LocalPlayer()->BetGold(7);
    peer.Until([] { return false; }, 20.0);
    return 5;
}

TEST(NetworkPeersTest, ThreePeersSeeALateJoinerALeaverAndAKilledClient) {
    const std::uint16_t port = FreeUdpPort();
    ForkedPeer one([port] { return LeavingClient(port); });
    ForkedPeer two([port] { return LateClient(port); });
    Peer host(port);
    ASSERT_TRUE(host.manager.StartHost());
    one.Go();
    ASSERT_TRUE(host.Until([] { return net_test::PlayerNamed("One") != nullptr; }));
    two.Go();
    ASSERT_TRUE(host.Until([&] { return one.ExitCode() != -1; }));
    EXPECT_EQ(one.ExitCode(), 0);
    ASSERT_TRUE(host.Until([] { return HasEvent("server disconnect 1"); }));
    ASSERT_TRUE(host.Until([] {
        TestPlayer* player = net_test::PlayerNamed("Two");
        return player != nullptr && player->m_nBetGold.Get() == 7;
    })) << "exit code "
        << two.ExitCode();
    two.Kill();
    // The short time-outs of the test world: a silent peer is dropped within two seconds.
    ASSERT_TRUE(host.Until([] { return HasEvent("server disconnect 2"); }, 3.0));
    ASSERT_TRUE(host.Until([] { return net_test::All<TestPlayer>().size() == 1; }));
    EXPECT_EQ(two.ExitCode(), -2);
}

int HostUntilKilled(std::uint16_t port) {
    Peer peer(port);
    if (!peer.manager.StartHost()) return 1;
    peer.Until([] { return false; }, 20.0);
    return 2;
}

TEST(NetworkPeersTest, ClientNoticesAKilledHost) {
    const std::uint16_t port = FreeUdpPort();
    ForkedPeer host([port] { return HostUntilKilled(port); });
    host.Go();
    Peer client(port);
    ASSERT_TRUE(client.manager.StartClient("127.0.0.1", port));
    ASSERT_TRUE(client.Until([] { return net_test::All<TestPlayer>().size() == 2; }));
    host.Kill();
    ASSERT_TRUE(client.Until([] { return HasEvent("client disconnect"); }, 3.0));
    EXPECT_TRUE(HasEvent("client error 2"));
    EXPECT_FALSE(client.manager.IsClientActive());
    EXPECT_TRUE(client.Until([] { return net_test::All<TestPlayer>().empty(); }));
}

// A raw ENet peer that sends junk as fast as it can until the server drops it.
int Flooder(std::uint16_t port) {
    if (enet_initialize() != 0) return 1;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
    const std::uint8_t junk[4] = {0xEF, 0xBE, 0xAD, 0xDE};
    ENetEvent event;
    bool bConnected = false;
    const bool bDropped = testing_support::Eventually(
        [&] {
            while (enet_host_service(host, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) bConnected = true;
                if (event.type == ENET_EVENT_TYPE_DISCONNECT) return true;
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            }
            for (int i = 0; bConnected && i < 200; ++i)
                enet_peer_send(peer, 0,
                               enet_packet_create(junk, sizeof junk, ENET_PACKET_FLAG_RELIABLE));
            enet_host_flush(host);
            return false;
        },
        kSeconds);
    enet_host_destroy(host);
    return bDropped ? 0 : 2;
}

TEST(NetworkPeersTest, AFloodingClientIsServedInBoundsAndDropped) {
    const std::uint16_t port = FreeUdpPort();
    ForkedPeer flooder([port] { return Flooder(port); });
    Peer host(port);
    host.manager.Settings().maxMessagesPerFrame = 8;
    host.manager.Settings().maxQueuedMessages = 64;
    ASSERT_TRUE(host.manager.StartHost());
    flooder.Go();
    ASSERT_TRUE(host.Until([] { return HasEvent("server disconnect 1"); }));
    EXPECT_TRUE(host.log.Contains("# Net: cid(1) sends faster than it is served; disconnected"));
    EXPECT_TRUE(host.log.Contains("unknown message id 0xDEADBEEF"));
    ASSERT_TRUE(host.Until([&] { return flooder.ExitCode() != -1; }));
    EXPECT_EQ(flooder.ExitCode(), 0);
}

}  // namespace
