// tekko-server: the matchmaking service the game's online races find one another through.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "server/MatchServer.h"
#include "server/RedisMatchStore.h"
#include "server/ServerOptions.h"
#include "server/SqliteMatchStore.h"

namespace {

std::unique_ptr<server::MatchStore> OpenStore(const server::ServerOptions& options) {
    const std::chrono::milliseconds expiry = std::chrono::seconds(options.expireSeconds);
    std::string error;
    std::unique_ptr<server::MatchStore> store;
    if (!options.redisHost.empty()) {
        store = server::RedisMatchStore::Open(options.redisHost, options.redisPort, expiry, error);
        if (!store) {
            engine::Log::Error("## tekko-server: cannot reach redis {}:{}: {}", options.redisHost,
                               options.redisPort, error);
        }
    } else {
        const std::string path = options.dbFile.empty() ? ":memory:" : options.dbFile;
        store = server::SqliteMatchStore::Open(path, expiry, error);
        if (!store) engine::Log::Error("## tekko-server: cannot open {}: {}", path, error);
    }
    return store;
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

    const std::unique_ptr<server::MatchStore> store = OpenStore(*options);
    if (!store) return 1;
    server::MatchServer matches(*store, options->expireSeconds, options->threads);
    if (!matches.Bind(options->host, options->port)) return 1;

    std::atomic<bool> bServed{false};
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        if (bServed) return;
        engine::Log::Debug("## tekko-server: stopping on signal {}", signal);
        // A stop asked before the server is listening would be lost: it is asked again until
        // serving has ended.
        while (!bServed) {
            matches.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    engine::Log::Debug("## tekko-server: listening on {}:{}, matches in {}, expiring after {} s",
                       options->host, options->port, store->Describe(), options->expireSeconds);
    std::fflush(stdout);
    const bool served = matches.Run();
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
