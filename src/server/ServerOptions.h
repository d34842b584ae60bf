// Command-line options of tekko-server.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace server {

struct ServerOptions {
    bool help = false;
    std::string host = "127.0.0.1";
    int port = 0;           // set to the game's default matchmaker port when not given
    std::string redisHost;  // empty: the embedded store
    int redisPort = 0;
    std::string dbFile;      // the embedded store's file; empty: in memory
    std::string boardsFile;  // the leaderboard list; empty: the game's resources/Data/boards.json
    int expireSeconds = 30;  // a match whose host has not refreshed it for this long is gone
    int threads = 8;         // requests served at once

    static constexpr const char* kUsage =
        "usage: tekko-server [--port P] [--host ADDRESS] [--redis HOST:PORT | --db FILE]\n"
        "                    [--boards FILE] [--expire-seconds N] [--threads N]\n"
        "Serves matchmaking (/matches) and the game services: sign-in and leaderboards\n"
        "(/services).\n"
        "  --port P            listen on port P (default 7780)\n"
        "  --host ADDRESS      listen on this address (default 127.0.0.1)\n"
        "  --redis HOST:PORT   keep the matches, players and scores in this Redis server,\n"
        "                      shared with every tekko-server that uses it\n"
        "  --db FILE           keep the matches, players and scores in this SQLite file\n"
        "                      (default: in memory)\n"
        "  --boards FILE       the leaderboards to keep, a JSON list of {id, higherIsBetter,\n"
        "                      min, max} (default: the game's resources/Data/boards.json)\n"
        "  --expire-seconds N  forget a match its host has not refreshed for N seconds\n"
        "                      (1 to 3600, default 30)\n"
        "  --threads N         serve N requests at once (1 to 256, default 8)\n";
};

// Parses argv; on bad usage returns nothing and sets error to one line saying why.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args,
                                                std::string& error);

}  // namespace server
