// A command from a client and the server's RPC back to it over loopback ENet, through the
// networking layer (decode, ownership check, dispatch, the frame loop's polling), beside bare
// ENet's own round trip of one reliable packet as the floor. The server side runs its frames
// in a thread of its own (the engine is one per process); the client is a raw ENet peer in
// the benchmark's thread that speaks the layer's wire format through the same declarations.
// Run: bench_net_roundtrip.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/EngineMessages.h"
#include "engine/net/MessageCodec.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "multi/RaceMessages.h"

namespace {

using namespace engine::net;

// Loopback ports of the two servers.
constexpr std::uint16_t kLayerPort = 47311;
constexpr std::uint16_t kEchoPort = 47312;

// Answers the rope command with the rope RPC, as the race creature does.
class Echo : public NetworkBehaviour {
  public:
    Echo() : NetworkBehaviour("BenchEcho") {
        OnCommand(RaceMessages::CmdGrapplingOn, [this](const NetArgs& args) {
            SendRpc(RaceMessages::RpcGrapplingOn, {args.Vector(0)});
        });
    }
};

// A server thread: frames run back to back until stopped.
class ServerThread {
  public:
    template <class Body>
    explicit ServerThread(Body body) : m_thread([this, body] { body(m_bStop); }) {}
    ~ServerThread() {
        m_bStop = true;
        m_thread.join();
    }

  private:
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

void RunLayerServer(const std::atomic<bool>& bStop) {
    engine::LogCapture quiet;
    engine::Engine engine;
    engine.RegisterScene("Bench", [](engine::Scene&) {});
    engine.Templates().Register("EchoPlayer", [](engine::GameObject& root) {
        root.AddComponent<NetworkIdentity>();
        root.AddComponent<Echo>();
    });
    engine.LoadSceneNow("Bench");
    auto* manager = engine.CreateObject("Network").AddComponent<NetworkManager>();
    RaceMessages::Register(manager->Messages());
    manager->PlayerTemplate("EchoPlayer");
    manager->Settings().port = kLayerPort;
    manager->Settings().listenAddress = "127.0.0.1";
    if (!manager->StartServer()) std::abort();
    while (!bStop) engine.RunFrames(1);
}

void RunEchoServer(const std::atomic<bool>& bStop) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = kEchoPort;
    ENetHost* host = enet_host_create(&address, 1, 1, 0, 0);
    if (host == nullptr) std::abort();
    ENetEvent event;
    // Polled back to back like the engine's frames, so that both servers answer as soon.
    while (!bStop) {
        if (enet_host_service(host, &event, 0) <= 0) continue;
        if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
        enet_peer_send(event.peer, 0,
                       enet_packet_create(event.packet->data, event.packet->dataLength,
                                          ENET_PACKET_FLAG_RELIABLE));
        enet_packet_destroy(event.packet);
        enet_host_flush(host);
    }
    enet_host_destroy(host);
}

// The benchmark's side of a connection.
class RawClient {
  public:
    explicit RawClient(std::uint16_t port) {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        m_host = enet_host_create(nullptr, 1, 2, 0, 0);
        m_peer = enet_host_connect(m_host, &address, 2, 0);
        ENetEvent event;
        for (int i = 0; i < 5000; ++i)
            if (enet_host_service(m_host, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
                return;
        std::abort();
    }
    ~RawClient() {
        enet_peer_disconnect_now(m_peer, 0);
        enet_host_destroy(m_host);
    }
    void Send(const std::vector<std::uint8_t>& bytes) {
        enet_peer_send(m_peer, 0,
                       enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(m_host);
    }
    std::vector<std::uint8_t> Receive() {
        ENetEvent event;
        while (true) {
            if (enet_host_service(m_host, &event, 1) <= 0 || event.type != ENET_EVENT_TYPE_RECEIVE)
                continue;
            std::vector<std::uint8_t> bytes(event.packet->data,
                                            event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
            return bytes;
        }
    }

  private:
    ENetHost* m_host;
    ENetPeer* m_peer;
};

struct Wire {
    MessageTable table;
    Wire() {
        EngineMessages::Register(table);
        RaceMessages::Register(table);
    }
    std::vector<std::uint8_t> Encode(std::uint32_t id, std::uint32_t netId, const NetArgs& args) {
        std::string error;
        auto bytes = MessageCodec::Encode(*table.Find(id), netId, args, error);
        if (!bytes) std::abort();
        return *bytes;
    }
    DecodedMessage Decode(const std::vector<std::uint8_t>& bytes) {
        DecodedMessage message;
        std::string error;
        if (!MessageCodec::Decode(table, bytes, message, error)) std::abort();
        return message;
    }
};

void BM_LayerCommandAndRpc(benchmark::State& state) {
    ServerThread server(RunLayerServer);
    RawClient client(kLayerPort);
    Wire wire;
    if (wire.Decode(client.Receive()).decl->id != EngineMessages::kWelcome) std::abort();
    client.Send(wire.Encode(EngineMessages::kReady, 0, {}));
    client.Send(wire.Encode(EngineMessages::kAddPlayer, 0, {}));
    const DecodedMessage spawn = wire.Decode(client.Receive());
    if (spawn.decl->id != EngineMessages::kSpawn) std::abort();
    const std::uint32_t netId = spawn.args.Packed(0);
    for (auto _ : state) {
        client.Send(
            wire.Encode(RaceMessages::CmdGrapplingOn, netId, {engine::Vector2{1.5f, 2.5f}}));
        const DecodedMessage rpc = wire.Decode(client.Receive());
        benchmark::DoNotOptimize(rpc.args.Vector(0));
    }
}
BENCHMARK(BM_LayerCommandAndRpc)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_EnetPingPong(benchmark::State& state) {
    ServerThread server(RunEchoServer);
    RawClient client(kEchoPort);
    Wire wire;
    // As many bytes as the rope command the layer benchmark sends.
    const std::size_t nRopeBytes =
        wire.Encode(RaceMessages::CmdGrapplingOn, 1, {engine::Vector2{1.5f, 2.5f}}).size();
    const std::vector<std::uint8_t> bytes(nRopeBytes, 0x5A);
    for (auto _ : state) {
        client.Send(bytes);
        benchmark::DoNotOptimize(client.Receive());
    }
}
BENCHMARK(BM_EnetPingPong)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (enet_initialize() != 0) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    enet_deinitialize();
    return 0;
}
