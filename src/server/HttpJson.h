// The JSON side of tekko-server's HTTP endpoints: answers, errors in the one shape every
// endpoint uses ({"error": "..."}), request bodies and bearer tokens.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace server {

void Send(httplib::Response& response, int status, const nlohmann::json& body);
void Fail(httplib::Response& response, int status, const std::string& message);

// The body as a JSON object; an empty body is an empty object. Nothing, with the 400
// answered, when it is not one.
std::optional<nlohmann::json> BodyObject(const httplib::Request& request,
                                         httplib::Response& response);
// The field, or null when the object has none.
const nlohmann::json& Field(const nlohmann::json& object, const char* key);
// The bearer token of the request, or empty.
std::string BearerToken(const httplib::Request& request);
// The whole text as a number from low to high, or nothing.
std::optional<std::int64_t> ParseNumber(const std::string& text, std::int64_t low,
                                        std::int64_t high);

}  // namespace server
