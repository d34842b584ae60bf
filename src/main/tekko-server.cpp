// tekko-server: the matchmaking service the game's online races find one another through, and
// the game services: sign-in and the leaderboards.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "server/BoardServer.h"
#include "server/MatchServer.h"
#include "server/RedisBoardStore.h"
#include "server/RedisMatchStore.h"
#include "server/ServerOptions.h"
#include "server/ServiceHost.h"
#include "server/SqliteBoardStore.h"
#include "server/SqliteMatchStore.h"

namespace {

// The matches, players and scores, kept together in Redis or in the one SQLite file.
struct Stores {
    std::unique_ptr<server::MatchStore> matches;
    std::unique_ptr<server::BoardStore> boards;
};

std::optional<Stores> OpenStores(const server::ServerOptions& options) {
    const std::chrono::milliseconds expiry = std::chrono::seconds(options.expireSeconds);
    std::string error;
    Stores stores;
    if (!options.redisHost.empty()) {
        stores.matches =
            server::RedisMatchStore::Open(options.redisHost, options.redisPort, expiry, error);
        if (stores.matches) {
            stores.boards =
                server::RedisBoardStore::Open(options.redisHost, options.redisPort, error);
        }
        if (!stores.matches || !stores.boards) {
            engine::Log::Error("## tekko-server: cannot reach redis {}:{}: {}", options.redisHost,
                               options.redisPort, error);
            return std::nullopt;
        }
        return stores;
    }
    const std::string path = options.dbFile.empty() ? ":memory:" : options.dbFile;
    stores.matches = server::SqliteMatchStore::Open(path, expiry, error);
    if (stores.matches) stores.boards = server::SqliteBoardStore::Open(path, error);
    if (!stores.matches || !stores.boards) {
        engine::Log::Error("## tekko-server: cannot open {}: {}", path, error);
        return std::nullopt;
    }
    return stores;
}

std::optional<server::BoardList> LoadBoards(const server::ServerOptions& options) {
    const std::string path = options.boardsFile.empty()
                                 ? std::string(TEKKO_RESOURCE_DIR) + "/Data/boards.json"
                                 : options.boardsFile;
    std::string error;
    auto boards = server::BoardList::Load(path, error);
    if (!boards) engine::Log::Error("## tekko-server: {}", error);
    return boards;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options =
        server::ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "tekko-server: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(server::ServerOptions::kUsage, stdout);
        return 0;
    }
    // The stop signals are taken by one thread of ours rather than a handler, so that the
    // stop runs as ordinary code; every thread started later inherits the block.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    auto boards = LoadBoards(*options);
    if (!boards) return 1;
    const std::optional<Stores> stores = OpenStores(*options);
    if (!stores) return 1;
    server::ServiceHost host(options->threads);
    const server::MatchServer matches(*stores->matches, options->expireSeconds, host.Http());
    const std::size_t nBoards = boards->All().size();
    const server::BoardServer services(*stores->boards, std::move(*boards),
                                       std::chrono::system_clock::now, host.Http());
    if (!host.Bind(options->host, options->port)) return 1;

    std::atomic<bool> bServed{false};
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        if (bServed) return;
        engine::Log::Debug("## tekko-server: stopping on signal {}", signal);
        // A stop asked before the server is listening would be lost: it is asked again until
        // serving has ended.
        while (!bServed) {
            host.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    engine::Log::Debug(
        "## tekko-server: listening on {}:{}, matches in {}, expiring after {} s; {} boards in {}",
        options->host, options->port, stores->matches->Describe(), options->expireSeconds, nBoards,
        stores->boards->Describe());
    std::fflush(stdout);
    const bool served = host.Run();
    bServed = true;
    if (!served) {
        engine::Log::Error("## tekko-server: serving failed");
        // Wakes the stopper, which has nothing left to stop.
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    stopper.join();
    engine::Log::Debug("## tekko-server: stopped");
    return served ? 0 : 1;
}
