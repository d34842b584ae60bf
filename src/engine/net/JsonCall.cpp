/*
 * Makes one blocking HTTP call and folds its possible outcomes into a single JsonReply, so callers
 * test only ok. The checks run in order: transport failure, then a body that is not a JSON object,
 * then a status outside 200 to 299. Whichever fails first fills error and returns with ok still
 * false.
 */
#include "engine/net/JsonCall.h"

#include <fmt/format.h>

namespace engine {

JsonReply CallJson(httplib::Client& http, const JsonRequest& request) {
    httplib::Headers headers;
    if (!request.token.empty()) headers.emplace("Authorization", "Bearer " + request.token);
    const char* kType = "application/json";
    httplib::Result result =
        request.method == "GET"    ? http.Get(request.path, request.params, headers)
        : request.method == "PUT"  ? http.Put(request.path, headers, request.body, kType)
        : request.method == "POST" ? http.Post(request.path, headers, request.body, kType)
                                   : http.Delete(request.path, headers, request.body, kType);
    JsonReply reply;
    if (!result) {
        reply.error = httplib::to_string(result.error());
        return reply;
    }
    reply.status = result->status;
    // The false argument turns exceptions off: a malformed or empty body comes back as a discarded
    // value, which the next check catches. A 204 with no body therefore counts as a failure.
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    if (reply.body.is_discarded() || !reply.body.is_object()) {
        reply.error =
            fmt::format("status {} with a body that is not a JSON object", result->status);
        return reply;
    }
    if (result->status < 200 || result->status >= 300) {
        // A service's error text is shown only when it is one.
        std::string why;
        // The result is ignored on purpose: without a string "error" field, why stays empty and
        // the status alone is reported.
        ReadJson(reply.body, "error", why);
        reply.error = fmt::format("status {}: {}", result->status, why);
        return reply;
    }
    reply.ok = true;
    return reply;
}

}  // namespace engine
