/*
 * Holds the small helpers that request handlers use to read input and write JSON answers. Those
 * that parse report failure by an empty result, and BodyObject also writes the 400, so its caller
 * just returns.
 */
#include "server/HttpJson.h"

#include <charconv>
#include <string_view>

namespace server {

using nlohmann::json;

void Send(httplib::Response& response, int status, const json& body) {
    response.status = status;
    // dump throws on text that is not valid UTF-8, so strings in body must be well-formed.
    response.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& response, int status, const std::string& message) {
    Send(response, status, json{{"error", message}});
}

std::optional<json> BodyObject(const httplib::Request& request, httplib::Response& response) {
    if (request.body.empty()) return json::object();
    json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        Fail(response, 400, "the body is not a JSON object");
        return std::nullopt;
    }
    return body;
}

const json& Field(const json& object, const char* key) {
    // Static, so the reference outlives the call; a reference to a found field lasts as long as
    // the object.
    static const json kNone;
    const auto it = object.find(key);
    return it != object.end() ? *it : kNone;
}

std::string BearerToken(const httplib::Request& request) {
    constexpr std::string_view kBearer = "Bearer ";
    const std::string header = request.get_header_value("Authorization");
    // The match is case-sensitive: "bearer x" counts as no token.
    if (!std::string_view(header).starts_with(kBearer)) return {};
    return header.substr(kBearer.size());
}

std::optional<std::int64_t> ParseNumber(const std::string& text, std::int64_t low,
                                        std::int64_t high) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" fails on end; an overflow
    // fails on ec.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace server
