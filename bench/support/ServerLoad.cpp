/*
 * Turns simulated traffic against locally started servers into request rates and latency
 * percentiles. A Deployment launches the processes and waits until they respond, and its ports are
 * then handed to the drivers of a Load. Each driver sends requests through its own TimedHttp,
 * which keeps one sample per call. Load::Run joins the driver threads before it reads those
 * samples, so they need no lock.
 */
#include "support/ServerLoad.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace bench_support {

namespace {

using testing_support::ChildProcess;

constexpr const char* kRedisServer = "/usr/bin/redis-server";

double Percentile(std::vector<float>& ms, double q) {
    if (ms.empty()) return 0;
    const std::size_t at = std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()));
    std::nth_element(ms.begin(), ms.begin() + at, ms.end());
    return ms[at];
}

// The count and the percentiles cover every sample, late and refused ones included, while the rate
// uses nInTime alone: 900 samples with 600 in time over 3 s give 200 per second.
KindFigures Figures(std::vector<float>& ms, long nInTime, long nRefused, double fSeconds) {
    KindFigures figures;
    figures.nRequests = static_cast<long>(ms.size());
    figures.rps = nInTime / fSeconds;
    figures.p50 = Percentile(ms, 0.50);
    figures.p99 = Percentile(ms, 0.99);
    figures.nRefused = nRefused;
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

}  // namespace

TimedHttp::TimedHttp(int port) : m_http("127.0.0.1", port) {
    m_http.set_keep_alive(true);
    // Sends small requests at once instead of letting TCP hold them back to merge, which would
    // inflate the latencies.
    m_http.set_tcp_nodelay(true);
    m_http.set_connection_timeout(std::chrono::seconds(5));
    m_http.set_read_timeout(std::chrono::seconds(10));
}

nlohmann::json TimedHttp::Call(int kind, const std::string& method, const std::string& path,
                               const std::string& body, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    const auto start = LoadClock::now();
    // Any method other than GET or POST goes out as DELETE, and a GET drops the body.
    httplib::Result result = method == "GET" ? m_http.Get(path, headers)
                             : method == "POST"
                                 ? m_http.Post(path, headers, body, "application/json")
                                 : m_http.Delete(path, headers, body, "application/json");
    const auto end = LoadClock::now();
    const float fMs = std::chrono::duration<float, std::milli>(end - start).count();
    // Stored before the status check so that failed calls are counted too; parsing comes after the
    // clock has stopped.
    m_samples.push_back({kind, fMs, result ? result->status : 0, result.error(), end});
    if (!m_samples.back().Ok()) return nullptr;
    // With exceptions off, a malformed body yields a discarded value, so callers test is_object()
    // before using it.
    return nlohmann::json::parse(result->body, nullptr, false);
}

LoadFigures Load::Run(int nKinds, double fSeconds) const {
    // One deadline, set before any thread starts, is shared by all drivers and later decides which
    // samples were in time.
    const auto until = LoadClock::now() + std::chrono::duration_cast<LoadClock::duration>(
                                              std::chrono::duration<double>(fSeconds));
    std::vector<std::thread> threads;
    for (const auto& job : m_jobs) threads.emplace_back(job, until);
    for (std::thread& thread : threads) thread.join();

    LoadFigures figures;
    std::vector<float> all;
    std::vector<std::vector<float>> byKind(nKinds);
    std::vector<long> inTime(nKinds);
    std::vector<long> refused(nKinds);
    for (const TimedHttp* connection : m_connections) {
        for (const Sample& sample : connection->Samples()) {
            all.push_back(sample.fMs);
            // The kind is used as an index unchecked, so it must lie between 0 and nKinds - 1.
            byKind[sample.kind].push_back(sample.fMs);
            inTime[sample.kind] += sample.end <= until;
            if (!sample.Ok()) {
                ++refused[sample.kind];
                const std::string why = sample.status == 0
                                            ? "no answer: " + httplib::to_string(sample.error)
                                            : "status " + std::to_string(sample.status);
                ++figures.refusals[{sample.kind, why}];
            }
        }
    }
    long nInTime = 0;
    long nRefused = 0;
    for (int kind = 0; kind < nKinds; ++kind) {
        figures.kinds.push_back(Figures(byKind[kind], inTime[kind], refused[kind], fSeconds));
        nInTime += inTime[kind];
        nRefused += refused[kind];
    }
    // Overall percentiles need the pooled samples, since they cannot be derived from those of each
    // kind.
    figures.all = Figures(all, nInTime, nRefused, fSeconds);
    return figures;
}

bool Deployment::Start(const std::vector<std::string>& serverArgs, bool bRedis, int nServers) {
    std::vector<std::string> args = serverArgs;
    if (bRedis) {
        const int port = testing_support::FreeLoopbackPort();
        m_redis = std::make_unique<ChildProcess>(
            std::vector<std::string>{kRedisServer, "--port", std::to_string(port), "--bind",
                                     "127.0.0.1", "--save", "", "--appendonly", "no"},
            std::vector<std::string>{});
        // The servers are given this Redis address, so it has to accept connections before they
        // launch.
        if (!testing_support::Eventually([port] { return testing_support::PortAnswers(port); },
                                         10.0)) {
            return false;
        }
        args.insert(args.end(), {"--redis", "127.0.0.1:" + std::to_string(port)});
    }
    for (int i = 0; i < nServers; ++i) {
        const int port = testing_support::FreeLoopbackPort();
        std::vector<std::string> oneServer = args;
        oneServer.insert(oneServer.end(), {"--port", std::to_string(port)});
        m_servers.push_back(std::make_unique<ChildProcess>(oneServer, std::vector<std::string>{}));
        m_ports.push_back(port);
        if (!WaitForHealth(port)) return false;
    }
    return true;
}

std::optional<double> SecondsOption(int argc, char** argv, const char* program) {
    double fSeconds = 3.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("--benchmark_")) continue;
        // An unknown argument, a missing value or non-numeric text becomes 0 and falls into the
        // usage branch below.
        fSeconds = arg == "--seconds" && i + 1 < argc ? std::atof(argv[++i]) : 0.0;
        if (fSeconds <= 0 || fSeconds > 60) {
            std::fprintf(stderr, "usage: %s [--seconds S]  (S from 0 to 60)\n", program);
            return std::nullopt;
        }
    }
    return fSeconds;
}

bool RedisInstalled(const char* program) {
    if (access(kRedisServer, X_OK) == 0) return true;
    std::fprintf(stderr, "%s: %s is not installed (scripts/setup.sh)\n", program, kRedisServer);
    return false;
}

}  // namespace bench_support
