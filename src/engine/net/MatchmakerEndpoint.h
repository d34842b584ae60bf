// Where the matchmaking service answers: an http:// URL with a host name or address and a
// port, as the game's settings and --matchmaker give it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct MatchmakerEndpoint {
    // tekko-server listens here unless told otherwise, and the game looks here by default.
    static constexpr int kDefaultPort = 7780;
    static constexpr const char* kDefaultUrl = "http://127.0.0.1:7780";

    std::string host;
    int port = kDefaultPort;

    // "http://host[:port][/]"; nothing, with error set to one line saying why, otherwise.
    static std::optional<MatchmakerEndpoint> Parse(std::string_view url, std::string& error);
    std::string Url() const;
};

}  // namespace engine
