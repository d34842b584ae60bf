// What the tekko-server load benches share: a kept-alive connection that times each request,
// the threads that drive the load for a set time, the figures drawn from the samples, and the
// servers (and redis-server) of one set-up, started on free loopback ports and stopped when
// it goes.
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"

namespace bench_support {

using LoadClock = std::chrono::steady_clock;

struct Sample {
    int kind;
    float fMs;
    int status;            // 0 when no answer came
    httplib::Error error;  // why not, then
    LoadClock::time_point end;

    bool Ok() const { return status >= 200 && status < 300; }
};

// One kept-alive connection to a server on 127.0.0.1; each request is timed and kept as a
// sample of its kind.
class TimedHttp {
  public:
    explicit TimedHttp(int port);

    // The body of a 2xx answer, or null. A non-empty token goes as the bearer token.
    nlohmann::json Call(int kind, const std::string& method, const std::string& path,
                        const std::string& body, const std::string& token);
    const std::vector<Sample>& Samples() const { return m_samples; }

  private:
    httplib::Client m_http;
    std::vector<Sample> m_samples;
};

struct KindFigures {
    long nRequests = 0;
    double rps = 0;
    double p50 = 0;
    double p99 = 0;
    long nRefused = 0;
};

struct LoadFigures {
    KindFigures all;
    std::vector<KindFigures> kinds;
    // How many calls of each kind were refused for each reason ("status 403", "no answer:
    // Read").
    std::map<std::pair<int, std::string>, long> refusals;
};

// Simulated clients shared out over drivers, each a thread with one connection that takes
// turns at its clients: steps.Step(http, client) sends one client's next request or two.
class Load {
  public:
    // Driver d gets clients d, d + nDrivers, ..., the port ports[d % ports.size()] and the
    // steps makeSteps(d).
    template <typename Client, typename MakeSteps>
    void AddDrivers(std::vector<Client>& clients, int nDrivers, const std::vector<int>& ports,
                    MakeSteps makeSteps) {
        for (int d = 0; d < nDrivers; ++d) {
            std::vector<Client*> mine;
            for (std::size_t i = d; i < clients.size(); i += nDrivers) mine.push_back(&clients[i]);
            auto driver = std::make_shared<Driver<Client, decltype(makeSteps(d))>>(
                ports[d % ports.size()], std::move(mine), makeSteps(d));
            m_connections.push_back(&driver->http);
            m_jobs.emplace_back([driver](LoadClock::time_point until) { driver->Run(until); });
        }
    }

    // Drives every client for fSeconds, then sums up the samples of nKinds kinds of request.
    // The rates count what was answered in the time; the requests under way when it ran out
    // still count for the latencies.
    LoadFigures Run(int nKinds, double fSeconds) const;

  private:
    template <typename Client, typename Steps>
    struct Driver {
        Driver(int port, std::vector<Client*> clients, Steps steps)
            : http(port), clients(std::move(clients)), steps(std::move(steps)) {}

        void Run(LoadClock::time_point until) {
            for (;;) {
                for (Client* client : clients) {
                    if (LoadClock::now() >= until) return;
                    steps.Step(http, *client);
                }
            }
        }

        TimedHttp http;
        std::vector<Client*> clients;
        Steps steps;
    };

    std::vector<std::function<void(LoadClock::time_point)>> m_jobs;
    std::vector<const TimedHttp*> m_connections;
};

// The set-ups each load runs on: one server on its embedded store, one on Redis, and two
// sharing one Redis.
struct SetUp {
    const char* name;
    bool bRedis;
    int nServers;
};
inline constexpr SetUp kSetUps[] = {
    {"embedded, 1 server", false, 1}, {"redis, 1 server", true, 1}, {"redis, 2 servers", true, 2}};

// The tekko-servers of one set-up, all on one Redis when bRedis (else each on its embedded
// store); children stopped by their PIDs when it goes.
class Deployment {
  public:
    // serverArgs: the program and the options every server gets.
    bool Start(const std::vector<std::string>& serverArgs, bool bRedis, int nServers);
    const std::vector<int>& Ports() const { return m_ports; }

  private:
    std::unique_ptr<testing_support::ChildProcess> m_redis;
    std::vector<std::unique_ptr<testing_support::ChildProcess>> m_servers;
    std::vector<int> m_ports;
};

// The seconds per set-up of "--seconds S" (default 3, S above 0 and at most 60), or nothing
// with the usage printed. Google Benchmark's options, which scripts/bench.sh hands every
// program, are passed over.
std::optional<double> SecondsOption(int argc, char** argv, const char* program);

// Whether redis-server is there to start; if not, says so on stderr.
bool RedisInstalled(const char* program);

}  // namespace bench_support
