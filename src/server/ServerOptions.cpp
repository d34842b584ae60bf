/*
 * Turns the argument list into a ServerOptions in one pass, left to right, stopping at the first
 * mistake with its one-line error. Every option but help takes the following argument as its
 * value, whatever that looks like, and a repeated option keeps its last value. Numbers go through
 * ParseInt, which also enforces their range.
 */
#include "server/ServerOptions.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/net/MatchmakerEndpoint.h"

namespace server {

namespace {

// Accepts the text only if all of it is a decimal number from low to high. An empty string, "80x",
// "+80" and a number too large for int are all refused, and out then keeps its old value.
bool ParseInt(const std::string& text, int low, int high, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    ServerOptions options;
    // Set before the loop, so a --port argument overrides it.
    options.port = engine::MatchmakerEndpoint::kDefaultPort;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after help, so a bad option later in the line is still an error.
            options.help = true;
            continue;
        }
        // The name is checked before the value is looked for, so a misspelt last option is
        // reported as unknown and not as lacking a value.
        if (arg != "--port" && arg != "--host" && arg != "--redis" && arg != "--db" &&
            arg != "--boards" && arg != "--expire-seconds" && arg != "--threads") {
            error = fmt::format("unknown option '{}'", arg);
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = fmt::format("{} needs a value", arg);
            return std::nullopt;
        }
        // Advancing i here keeps the value from being read as the next option.
        const std::string& value = args[++i];
        if (arg == "--port" && !ParseInt(value, 1, 65535, options.port)) {
            error = fmt::format("--port takes a port from 1 to 65535, not '{}'", value);
            return std::nullopt;
        }
        if (arg == "--expire-seconds" && !ParseInt(value, 1, 3600, options.expireSeconds)) {
            error = fmt::format("--expire-seconds takes 1 to 3600 seconds, not '{}'", value);
            return std::nullopt;
        }
        if (arg == "--threads" && !ParseInt(value, 1, 256, options.threads)) {
            error = fmt::format("--threads takes 1 to 256, not '{}'", value);
            return std::nullopt;
        }
        if (arg == "--host") {
            if (value.empty()) {
                error = "--host takes an address to listen on";
                return std::nullopt;
            }
            options.host = value;
        }
        if (arg == "--db") {
            if (value.empty()) {
                error = "--db takes a file name";
                return std::nullopt;
            }
            options.dbFile = value;
        }
        if (arg == "--boards") {
            if (value.empty()) {
                error = "--boards takes a file name";
                return std::nullopt;
            }
            options.boardsFile = value;
        }
        if (arg == "--redis") {
            // The last colon splits host from port, so "::1:6379" gives host "::1" and port 6379.
            // An empty host is refused because an empty redisHost selects the embedded store.
            const std::size_t colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0 ||
                !ParseInt(value.substr(colon + 1), 1, 65535, options.redisPort)) {
                error = fmt::format("--redis takes HOST:PORT, not '{}'", value);
                return std::nullopt;
            }
            options.redisHost = value.substr(0, colon);
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (!options.redisHost.empty() && !options.dbFile.empty()) {
        error = "--redis and --db each choose where the data is kept; give one of them";
        return std::nullopt;
    }
    return options;
}

}  // namespace server
