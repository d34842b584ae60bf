// 10,000 simulated players against tekko-server's game services, with 100 readers beside
// them, for a few seconds per set-up. A player signs in (the first time without a token, then
// with the token it was given last) and reports a score on each turn, to the first level
// boards and the current weekly board, and signs in again every few reports. A reader pages
// through those boards, all time or this week, 25 to 100 entries at a time from the top to
// the end and over again, and looks up its own entry after each page. The set-ups are those
// of bench_matchmaking_load; the figures are requests per second and latency percentiles of
// each kind of request, with Redis as a ratio of the embedded store. Every player keeps to
// one connection, so no two of its calls race; a refused call is most likely a request sent
// on a kept-alive connection the server was closing (no answer), and the refusals are listed
// by kind and reason.
// Run: bench_services_load [--seconds S]  (default 3 per set-up). It starts its own servers and
// redis-server on free loopback ports and stops them.
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "modes/GameSettings.h"
#include "ranking/gRankManager.h"
#include "support/ServerLoad.h"

namespace {

using bench_support::LoadClock;
using nlohmann::json;

constexpr int kPlayers = 10000;
constexpr int kReaders = 100;
constexpr int kPlayerDrivers = 32;  // threads that take turns at the players, one connection each
constexpr int kReaderDrivers = 8;   // and at the readers
constexpr int kLevelBoards = 4;
constexpr int kReportsPerSignIn = 4;
constexpr int kMinPage = 25;
constexpr int kMaxPage = 100;
constexpr const char* kServerThreads = "48";  // a thread for every driver's connection

enum Kind { SignIn, Report, Page, Entry, kKinds };
constexpr const char* kKindNames[kKinds] = {"signin", "report", "page", "entry"};

struct Board {
    std::string id;
    std::int64_t min = 0;
    std::int64_t max = 0;
};

std::string PlayerId(int i) {
    return "bench-player-" + std::to_string(i);
}

struct SimPlayer {
    std::string id;
    std::string token;  // empty until the first sign-in
    int nReports = 0;
};

// A reader is one of the players; it reads one board's standing a page at a time.
struct SimReader {
    std::string playerId;
    std::size_t board = 0;
    bool bWeek = false;
    std::int64_t from = 1;
};

// The requests of a player's next step: a sign-in when it has no token yet or has reported
// kReportsPerSignIn scores on this one, then a report of a value in its board's range.
class PlayerSteps {
  public:
    PlayerSteps(const std::vector<Board>& boards, unsigned seed)
        : m_boards(boards), m_random(seed) {}

    void Step(bench_support::TimedHttp& http, SimPlayer& player) {
        if (player.token.empty() || player.nReports == kReportsPerSignIn) {
            const json body{{"userId", player.id}, {"name", player.id}};
            const json signedIn =
                http.Call(SignIn, "POST", "/services/signin", body.dump(), player.token);
            if (!signedIn.is_object()) return;
            player = {player.id, signedIn["token"], 0};
        }
        const Board& board = m_boards[m_random() % m_boards.size()];
        std::uniform_int_distribution<std::int64_t> value(board.min, board.max);
        const json body{{"playerId", player.id}, {"value", value(m_random)}};
        http.Call(Report, "POST", "/services/boards/" + board.id + "/scores", body.dump(),
                  player.token);
        ++player.nReports;
    }

  private:
    const std::vector<Board>& m_boards;
    std::mt19937 m_random;
};

// The requests of a reader's next step: its next page and its own entry beside it.
class ReaderSteps {
  public:
    ReaderSteps(const std::vector<Board>& boards, unsigned seed)
        : m_boards(boards), m_random(seed) {}

    void Step(bench_support::TimedHttp& http, SimReader& reader) {
        const std::string board = "/services/boards/" + m_boards[reader.board].id;
        const std::string scope = reader.bWeek ? "?scope=week" : "?scope=all";
        const int size = std::uniform_int_distribution<int>(kMinPage, kMaxPage)(m_random);
        const json page =
            http.Call(Page, "GET",
                      board + "/scores" + scope + "&from=" + std::to_string(reader.from) +
                          "&size=" + std::to_string(size),
                      {}, {});
        http.Call(Entry, "GET", board + "/players/" + reader.playerId + scope, {}, {});
        // A short page is the end of the standing: the reader starts on another.
        if (page.is_object() && static_cast<int>(page["scores"].size()) == size) {
            reader.from += size;
            return;
        }
        reader.board = m_random() % m_boards.size();
        reader.bWeek = m_random() % 2 == 0;
        reader.from = 1;
    }

  private:
    const std::vector<Board>& m_boards;
    std::mt19937 m_random;
};

// The boards the load plays, with the values the server takes for each: the first level
// boards and this week's board. Nothing when the server does not list one of them.
std::optional<std::vector<Board>> PlayedBoards(int port) {
    std::vector<std::string> ids;
    for (int level = 1; level <= kLevelBoards; ++level) {
        ids.push_back(gRankManager::LevelBoardId(level));
    }
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    ids.push_back(gRankManager::WeeklyBoardId(GameSettings::WeekOfYear(now)));
    httplib::Client http("127.0.0.1", port);
    const auto result = http.Get("/services/boards");
    if (!result || result->status != 200) return std::nullopt;
    const json listed = json::parse(result->body, nullptr, false);
    if (!listed.is_object() || !listed["boards"].is_array()) return std::nullopt;
    std::vector<Board> boards;
    for (const std::string& id : ids) {
        for (const json& board : listed["boards"]) {
            if (board.value("id", "") == id) boards.push_back({id, board["min"], board["max"]});
        }
    }
    if (boards.size() != ids.size()) return std::nullopt;
    return boards;
}

bench_support::LoadFigures RunLoad(const std::vector<int>& ports, const std::vector<Board>& boards,
                                   double fSeconds) {
    std::vector<SimPlayer> players(kPlayers);
    for (int i = 0; i < kPlayers; ++i) players[i].id = PlayerId(i);
    std::vector<SimReader> readers(kReaders);
    for (int i = 0; i < kReaders; ++i) {
        readers[i] = {PlayerId(i * (kPlayers / kReaders)), i % boards.size(), i % 2 == 1, 1};
    }
    bench_support::Load load;
    load.AddDrivers(players, kPlayerDrivers, ports,
                    [&boards](int d) { return PlayerSteps(boards, static_cast<unsigned>(d)); });
    load.AddDrivers(readers, kReaderDrivers, ports, [&boards](int d) {
        return ReaderSteps(boards, static_cast<unsigned>(kPlayerDrivers + d));
    });
    return load.Run(kKinds, fSeconds);
}

void PrintFigures(const char* name, const bench_support::LoadFigures& figures,
                  const bench_support::LoadFigures* embedded) {
    std::printf("%s: %ld requests, %.0f req/s, %ld refused\n", name, figures.all.nRequests,
                figures.all.rps, figures.all.nRefused);
    for (int kind = 0; kind < kKinds; ++kind) {
        const bench_support::KindFigures& these = figures.kinds[kind];
        std::printf("    %-7s %9ld %9.0f %8.2f %8.2f %8ld", kKindNames[kind], these.nRequests,
                    these.rps, these.p50, these.p99, these.nRefused);
        if (embedded != nullptr) {
            const bench_support::KindFigures& base = embedded->kinds[kind];
            std::printf("   %5.2fx %5.2fx %5.2fx", base.rps > 0 ? these.rps / base.rps : 0.0,
                        base.p50 > 0 ? these.p50 / base.p50 : 0.0,
                        base.p99 > 0 ? these.p99 / base.p99 : 0.0);
        }
        std::printf("\n");
    }
    for (const auto& [what, count] : figures.refusals) {
        std::printf("    refused: %ld %s, %s\n", count, kKindNames[what.first],
                    what.second.c_str());
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // Output cut short (piped into head) must not end the program before it stops its
    // servers.
    std::signal(SIGPIPE, SIG_IGN);
    const auto seconds = bench_support::SecondsOption(argc, argv, "bench_services_load");
    if (!seconds) return 2;
    const double fSeconds = *seconds;
    if (!bench_support::RedisInstalled("bench_services_load")) return 1;
    std::printf(
        "%d players, %d readers, %d + %d connections, %.1f s per set-up, %s server "
        "threads\n",
        kPlayers, kReaders, kPlayerDrivers, kReaderDrivers, fSeconds, kServerThreads);
    std::printf("    %-7s %9s %9s %8s %8s %8s   %s\n", "kind", "requests", "req/s", "p50 ms",
                "p99 ms", "refused", "redis / embedded: req/s, p50, p99");
    std::optional<bench_support::LoadFigures> embedded;
    for (const bench_support::SetUp& setUp : bench_support::kSetUps) {
        bench_support::Deployment deployment;
        if (!deployment.Start({TEKKO_SERVER_PATH, "--threads", kServerThreads}, setUp.bRedis,
                              setUp.nServers)) {
            std::fprintf(stderr, "bench_services_load: %s did not start\n", setUp.name);
            return 1;
        }
        const auto boards = PlayedBoards(deployment.Ports().front());
        if (!boards) {
            std::fprintf(stderr, "bench_services_load: %s does not list the boards played\n",
                         setUp.name);
            return 1;
        }
        const bench_support::LoadFigures figures = RunLoad(deployment.Ports(), *boards, fSeconds);
        PrintFigures(setUp.name, figures, setUp.bRedis && embedded ? &*embedded : nullptr);
        if (!setUp.bRedis) embedded = figures;
    }
    return 0;
}
