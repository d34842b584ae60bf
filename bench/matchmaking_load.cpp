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
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"

namespace {

using nlohmann::json;
using testing_support::ChildProcess;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 1000;
constexpr int kDrivers = 32;  // threads that take turns at the clients, one connection each
constexpr int kRooms = 10;
constexpr const char* kServerThreads = "32";
constexpr const char* kRedisServer = "/usr/bin/redis-server";

enum Op { List, Create, Join, Refresh, Drop, Destroy, kOps };
constexpr const char* kOpNames[kOps] = {"list", "create", "join", "refresh", "drop", "destroy"};

struct Sample {
    Op op;
    float fMs;
    bool bOk;
    Clock::time_point end;
};

// One game client: which room it plays, and the match it is in.
struct SimClient {
    std::string room;
    enum class State { Idle, Host, HostRefreshed, Guest } state = State::Idle;
    std::uint64_t id = 0;
    std::uint64_t node = 0;
    std::string token;
};

class Driver {
  public:
    Driver(int port, std::vector<SimClient*> clients)
        : m_http("127.0.0.1", port), m_clients(std::move(clients)) {
        m_http.set_keep_alive(true);
        m_http.set_tcp_nodelay(true);
        m_http.set_connection_timeout(std::chrono::seconds(5));
        m_http.set_read_timeout(std::chrono::seconds(10));
    }

    void Run(Clock::time_point until) {
        while (Clock::now() < until) {
            for (SimClient* client : m_clients) Step(*client);
        }
    }
    const std::vector<Sample>& Samples() const { return m_samples; }

  private:
    // One request, timed; the body of a 2xx answer, or null.
    json Call(Op op, const std::string& method, const std::string& path, const std::string& body,
              const std::string& token) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        const auto start = Clock::now();
        httplib::Result result = method == "GET" ? m_http.Get(path, headers)
                                 : method == "POST"
                                     ? m_http.Post(path, headers, body, "application/json")
                                     : m_http.Delete(path, headers, body, "application/json");
        const float fMs = std::chrono::duration<float, std::milli>(Clock::now() - start).count();
        const bool bOk = result && result->status >= 200 && result->status < 300;
        m_samples.push_back({op, fMs, bOk, Clock::now()});
        if (!bOk) return nullptr;
        return json::parse(result->body, nullptr, false);
    }

    void Step(SimClient& client) {
        using State = SimClient::State;
        const std::string match = "/matches/" + std::to_string(client.id);
        switch (client.state) {
            case State::Idle: {
                const json listed =
                    Call(List, "GET", "/matches?page=0&size=3&name=" + client.room, {}, {});
                if (listed.is_object() && !listed["matches"].empty()) {
                    const std::uint64_t id = listed["matches"][0]["id"];
                    const json joined =
                        Call(Join, "POST", "/matches/" + std::to_string(id) + "/nodes", "{}", {});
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
                const json created = Call(Create, "POST", "/matches", body.dump(), {});
                if (created.is_object()) {
                    client = {client.room, State::Host, created["id"], created["nodeId"],
                              created["token"]};
                }
                return;
            }
            case State::Host:
                Call(Refresh, "POST", match + "/refresh", "{}", client.token);
                client.state = State::HostRefreshed;
                return;
            case State::HostRefreshed:
                Call(Destroy, "DELETE", match, {}, client.token);
                client = SimClient{client.room, SimClient::State::Idle, 0, 0, {}};
                return;
            case State::Guest:
                Call(Drop, "DELETE", match + "/nodes/" + std::to_string(client.node), {},
                     client.token);
                client = SimClient{client.room, SimClient::State::Idle, 0, 0, {}};
                return;
        }
    }

    httplib::Client m_http;
    std::vector<SimClient*> m_clients;
    std::vector<Sample> m_samples;
};

struct Figures {
    double rps = 0;
    double p50 = 0;
    double p99 = 0;
    double opP99[kOps] = {};
    long opFailed[kOps] = {};
    long nRequests = 0;
    long nFailed = 0;
};

double Percentile(std::vector<float>& ms, double q) {
    if (ms.empty()) return 0;
    const std::size_t at = std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()));
    std::nth_element(ms.begin(), ms.begin() + at, ms.end());
    return ms[at];
}

Figures Load(const std::vector<int>& ports, double fSeconds) {
    std::vector<SimClient> clients(kClients);
    for (int i = 0; i < kClients; ++i) clients[i].room = "TekkoV6L" + std::to_string(i % kRooms);
    std::vector<std::unique_ptr<Driver>> drivers;
    for (int d = 0; d < kDrivers; ++d) {
        std::vector<SimClient*> mine;
        for (int i = d; i < kClients; i += kDrivers) mine.push_back(&clients[i]);
        drivers.push_back(std::make_unique<Driver>(ports[d % ports.size()], std::move(mine)));
    }
    const auto start = Clock::now();
    const auto until = start + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(fSeconds));
    std::vector<std::thread> threads;
    for (auto& driver : drivers) threads.emplace_back([&driver, until] { driver->Run(until); });
    for (std::thread& thread : threads) thread.join();

    Figures figures;
    std::vector<float> all;
    std::vector<float> byOp[kOps];
    // The rate counts what was answered within the time; the rounds the clients were in the
    // middle of when it ran out still count for the latencies.
    long nInTime = 0;
    for (const auto& driver : drivers) {
        for (const Sample& sample : driver->Samples()) {
            nInTime += sample.end <= until;
            all.push_back(sample.fMs);
            byOp[sample.op].push_back(sample.fMs);
            figures.nFailed += !sample.bOk;
            figures.opFailed[sample.op] += !sample.bOk;
        }
    }
    figures.nRequests = static_cast<long>(all.size());
    figures.rps = nInTime / fSeconds;
    figures.p50 = Percentile(all, 0.50);
    figures.p99 = Percentile(all, 0.99);
    for (int op = 0; op < kOps; ++op) figures.opP99[op] = Percentile(byOp[op], 0.99);
    return figures;
}

bool WaitForHealth(int port) {
    return testing_support::Eventually(
        [port] {
            httplib::Client http("127.0.0.1", port);
            const auto result = http.Get("/health");
            return result && result->status == 200;
        },
        10.0);
}

// Servers (and Redis) for one set-up, stopped when it goes.
struct Deployment {
    std::unique_ptr<ChildProcess> redis;
    std::vector<std::unique_ptr<ChildProcess>> servers;
    std::vector<int> ports;

    bool Start(bool bRedis, int nServers) {
        std::vector<std::string> args{TEKKO_SERVER_PATH, "--threads", kServerThreads};
        if (bRedis) {
            const int port = testing_support::FreeLoopbackPort();
            redis = std::make_unique<ChildProcess>(
                std::vector<std::string>{kRedisServer, "--port", std::to_string(port), "--bind",
                                         "127.0.0.1", "--save", "", "--appendonly", "no"},
                std::vector<std::string>{});
            if (!testing_support::Eventually([port] { return testing_support::PortAnswers(port); },
                                             10.0)) {
                return false;
            }
            args.insert(args.end(), {"--redis", "127.0.0.1:" + std::to_string(port)});
        }
        for (int i = 0; i < nServers; ++i) {
            const int port = testing_support::FreeLoopbackPort();
            std::vector<std::string> serverArgs = args;
            serverArgs.insert(serverArgs.end(), {"--port", std::to_string(port)});
            servers.push_back(
                std::make_unique<ChildProcess>(serverArgs, std::vector<std::string>{}));
            ports.push_back(port);
            if (!WaitForHealth(port)) return false;
        }
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Output cut short (piped into head) must not end the program before it stops its
    // servers.
    std::signal(SIGPIPE, SIG_IGN);
    double fSeconds = 3.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // scripts/bench.sh hands every program its Google Benchmark filter; this one has no
        // cases to filter.
        if (arg.starts_with("--benchmark_")) continue;
        fSeconds = arg == "--seconds" && i + 1 < argc ? std::atof(argv[++i]) : 0.0;
        if (fSeconds <= 0 || fSeconds > 60) {
            std::fprintf(stderr, "usage: bench_matchmaking_load [--seconds S]  (S from 0 to 60)\n");
            return 2;
        }
    }
    if (access(kRedisServer, X_OK) != 0) {
        std::fprintf(stderr, "bench_matchmaking_load: %s is not installed (scripts/setup.sh)\n",
                     kRedisServer);
        return 1;
    }
    struct SetUp {
        const char* name;
        bool bRedis;
        int nServers;
    };
    std::printf("%d clients, %d connections, %d rooms, %.1f s per set-up, %s server threads\n",
                kClients, kDrivers, kRooms, fSeconds, kServerThreads);
    std::printf("%-22s %9s %9s %8s %8s %8s\n", "set-up", "requests", "req/s", "p50 ms", "p99 ms",
                "refused");
    double fEmbeddedRps = 0;
    for (const SetUp& setUp :
         {SetUp{"embedded, 1 server", false, 1}, SetUp{"redis, 1 server", true, 1},
          SetUp{"redis, 2 servers", true, 2}}) {
        Deployment deployment;
        if (!deployment.Start(setUp.bRedis, setUp.nServers)) {
            std::fprintf(stderr, "bench_matchmaking_load: %s did not start\n", setUp.name);
            return 1;
        }
        const Figures figures = Load(deployment.ports, fSeconds);
        if (!setUp.bRedis) fEmbeddedRps = figures.rps;
        std::printf("%-22s %9ld %9.0f %8.2f %8.2f %8ld ", setUp.name, figures.nRequests,
                    figures.rps, figures.p50, figures.p99, figures.nFailed);
        if (setUp.bRedis && fEmbeddedRps > 0) {
            std::printf(" %.2fx embedded", figures.rps / fEmbeddedRps);
        }
        std::printf("\n    p99 ms (refused):");
        for (int op = 0; op < kOps; ++op) {
            std::printf(" %s %.2f (%ld)", kOpNames[op], figures.opP99[op], figures.opFailed[op]);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
