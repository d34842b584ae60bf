// One HTTP request to one of tekko-server's JSON services and its answer, as the game's
// clients make them from their worker threads. A token goes as a bearer header and is never
// logged.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonRequest {
    std::string method;  // GET, POST, PUT or DELETE
    std::string path;
    httplib::Params params;
    std::string body;
    std::string token;
};

// The service's answer: a JSON object on success, else why not, for the log.
struct JsonReply {
    bool ok = false;
    int status = 0;  // 0 when no answer came
    nlohmann::json body;
    std::string error;
};

JsonReply CallJson(httplib::Client& http, const JsonRequest& request);

// Reads a field of an answer; false when it is missing or of another type.
template <class T>
bool ReadJson(const nlohmann::json& object, const char* key, T& out) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return false;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) return false;
    } else {
        if (!it->is_number_integer()) return false;
        if constexpr (std::is_unsigned_v<T>) {
            if (it->is_number_unsigned()) {
                out = it->get<T>();
                return true;
            }
            if (it->get<std::int64_t>() < 0) return false;
        }
    }
    out = it->get<T>();
    return true;
}

}  // namespace engine
