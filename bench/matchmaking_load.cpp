// 1,000 simulated game clients against tekko-server, for a few seconds per set-up: each lists
// its room, joins the first match offered or creates one when none is, and then leaves (a
// joiner drops its node, a host refreshes its match once and destroys it on its next turn).
// The same load runs on one server with the embedded store, on one server with Redis, and on
// two servers sharing one Redis (each client talks to one of them); the figures are requests
// per second and latency percentiles, with Redis as a ratio of the embedded store. Refused
// calls are the load's own races (a join that lost the last place, a drop from a match its
// host had already destroyed) and, once in tens of thousands, a request sent on a kept-alive
// connection the server was closing; none is an error of the server.
// Run: bench_matchmaking_load [--seconds S]  (default 3 per set-up). It starts its own servers and
// redis-server on free loopback ports and stops them.
#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ServerLoad.h"

namespace {

using bench_support::LoadClock;
using nlohmann::json;

constexpr int kClients = 1000;
constexpr int kDrivers = 32;  // threads that take turns at the clients, one connection each
constexpr int kRooms = 10;
constexpr const char* kServerThreads = "32";

enum Op { List, Create, Join, Refresh, Drop, Destroy, kOps };
constexpr const char* kOpNames[kOps] = {"list", "create", "join", "refresh", "drop", "destroy"};

// One game client: which room it plays, and the match it is in.
struct SimClient {
    std::string room;
    enum class State { Idle, Host, HostRefreshed, Guest } state = State::Idle;
    std::uint64_t id = 0;
    std::uint64_t node = 0;
    std::string token;
};

// The requests of a game client's next step.
struct ClientSteps {
    void Step(bench_support::TimedHttp& http, SimClient& client) const {
        using State = SimClient::State;
        const std::string match = "/matches/" + std::to_string(client.id);
        switch (client.state) {
            case State::Idle: {
                const json listed =
                    http.Call(List, "GET", "/matches?page=0&size=3&name=" + client.room, {}, {});
                if (listed.is_object() && !listed["matches"].empty()) {
                    const std::uint64_t id = listed["matches"][0]["id"];
                    const json joined = http.Call(
                        Join, "POST", "/matches/" + std::to_string(id) + "/nodes", "{}", {});
                    if (joined.is_object()) {
                        client = {client.room, State::Guest, id, joined["nodeId"], joined["token"]};
                        return;
                    }
                }
                const json body{{"name", client.room},
                                {"size", 2},
                                {"advertise", true},
                                {"hostAddress", "10.0.0.1"},
                                {"hostPort", 7777}};
                const json created = http.Call(Create, "POST", "/matches", body.dump(), {});
                if (created.is_object()) {
                    client = {client.room, State::Host, created["id"], created["nodeId"],
                              created["token"]};
                }
                return;
            }
            case State::Host:
                http.Call(Refresh, "POST", match + "/refresh", "{}", client.token);
                client.state = State::HostRefreshed;
                return;
            case State::HostRefreshed:
                http.Call(Destroy, "DELETE", match, {}, client.token);
                client = SimClient{client.room, SimClient::State::Idle, 0, 0, {}};
                return;
            case State::Guest:
                http.Call(Drop, "DELETE", match + "/nodes/" + std::to_string(client.node), {},
                          client.token);
                client = SimClient{client.room, SimClient::State::Idle, 0, 0, {}};
                return;
        }
    }
};

bench_support::LoadFigures RunLoad(const std::vector<int>& ports, double fSeconds) {
    std::vector<SimClient> clients(kClients);
    for (int i = 0; i < kClients; ++i) clients[i].room = "TekkoV6L" + std::to_string(i % kRooms);
    bench_support::Load load;
    load.AddDrivers(clients, kDrivers, ports, [](int) { return ClientSteps{}; });
    return load.Run(kOps, fSeconds);
}

}  // namespace

int main(int argc, char** argv) {
    // Output cut short (piped into head) must not end the program before it stops its
    // servers.
    std::signal(SIGPIPE, SIG_IGN);
    const auto seconds = bench_support::SecondsOption(argc, argv, "bench_matchmaking_load");
    if (!seconds) return 2;
    const double fSeconds = *seconds;
    if (!bench_support::RedisInstalled("bench_matchmaking_load")) return 1;
    std::printf("%d clients, %d connections, %d rooms, %.1f s per set-up, %s server threads\n",
                kClients, kDrivers, kRooms, fSeconds, kServerThreads);
    std::printf("%-22s %9s %9s %8s %8s %8s\n", "set-up", "requests", "req/s", "p50 ms", "p99 ms",
                "refused");
    double fEmbeddedRps = 0;
    for (const bench_support::SetUp& setUp : bench_support::kSetUps) {
        bench_support::Deployment deployment;
        if (!deployment.Start({TEKKO_SERVER_PATH, "--threads", kServerThreads}, setUp.bRedis,
                              setUp.nServers)) {
            std::fprintf(stderr, "bench_matchmaking_load: %s did not start\n", setUp.name);
            return 1;
        }
        const bench_support::LoadFigures figures = RunLoad(deployment.Ports(), fSeconds);
        const bench_support::KindFigures& all = figures.all;
        if (!setUp.bRedis) fEmbeddedRps = all.rps;
        std::printf("%-22s %9ld %9.0f %8.2f %8.2f %8ld ", setUp.name, all.nRequests, all.rps,
                    all.p50, all.p99, all.nRefused);
        if (setUp.bRedis && fEmbeddedRps > 0) {
            std::printf(" %.2fx embedded", all.rps / fEmbeddedRps);
        }
        std::printf("\n    p99 ms (refused):");
        for (int op = 0; op < kOps; ++op) {
            std::printf(" %s %.2f (%ld)", kOpNames[op], figures.kinds[op].p99,
                        figures.kinds[op].nRefused);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
