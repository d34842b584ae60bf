#include "engine/net/MatchmakerEndpoint.h"

#include <fmt/format.h>

#include <charconv>

namespace engine {

namespace {

// Slashes, colons and "@" are not in the accepted set, so a URL with a path, user info or an IPv6
// address is refused here or at the port.
bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    for (const char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!ok) return false;
    }
    return host.front() != '-' && host.front() != '.';
}

}  // namespace

std::optional<MatchmakerEndpoint> MatchmakerEndpoint::Parse(std::string_view url,
                                                            std::string& error) {
    constexpr std::string_view kScheme = "http://";
    if (!url.starts_with(kScheme)) {
        error = fmt::format("the URL starts with http://, unlike '{}'", url);
        return std::nullopt;
    }
    std::string_view rest = url.substr(kScheme.size());
    if (rest.ends_with('/')) rest.remove_suffix(1);
    MatchmakerEndpoint endpoint;
    // A URL without a port means HTTP's own 80, not the kDefaultPort that a default-constructed
    // endpoint has.
    endpoint.port = 80;
    if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
        const std::string_view port = rest.substr(colon + 1);
        int value = 0;
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // Comparing end with the end of the text refuses trailing characters such as "80x"; an
        // empty or overflowing number sets ec.
        if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
            error = fmt::format("the matchmaker URL '{}' has no port from 1 to 65535", url);
            return std::nullopt;
        }
        endpoint.port = value;
        rest = rest.substr(0, colon);
    }
    if (!IsHostName(rest)) {
        error = fmt::format("the matchmaker URL '{}' has no host name or address", url);
        return std::nullopt;
    }
    endpoint.host = std::string(rest);
    return endpoint;
}

std::string MatchmakerEndpoint::Url() const {
    return fmt::format("http://{}:{}", host, port);
}

}  // namespace engine
