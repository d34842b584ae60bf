/*
 * Runs a directory of matches over HTTP: hosts create, list or hide, refresh and destroy matches,
 * and players search by name, join and leave. Handlers check the path and body, ask the store, and
 * mostly pass its status to Answer, which picks the HTTP code. Create and Join give out a new
 * secret token and hand the store its hash; later changes to a match go through Authorize, which
 * compares the caller's token with those hashes. Create and Refresh also tell the host the expiry
 * time in seconds.
 */
#include "server/MatchServer.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "server/HttpJson.h"
#include "server/SecretToken.h"

namespace server {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxNameLength = 64;
constexpr std::size_t kMaxAddressLength = 253;
constexpr int kMinSize = 2;
constexpr int kMaxSize = 8;
constexpr int kMaxPageSize = 50;
constexpr int kMaxPage = 1000;
// Twenty digits cover the largest 64-bit number, 18446744073709551615, but also larger ones such
// as 99999999999999999999; ParseId turns those away.
constexpr const char* kIdPattern = R"((\d{1,20}))";

// A room's name: 1 to kMaxNameLength printable ASCII characters.
bool IsMatchName(std::string_view text) {
    if (text.empty() || text.size() > kMaxNameLength) return false;
    for (const char c : text) {
        // Bytes from 0x80 up fail either way: where char is signed they are negative and so below
        // 0x20, elsewhere they are above 0x7e.
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

// The colon admits IPv6 addresses, without brackets. Length and characters are what is checked;
// the name is not resolved.
bool IsHostAddress(std::string_view text) {
    if (text.empty() || text.size() > kMaxAddressLength) return false;
    for (const char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::uint64_t> ParseId(const std::string& text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The id in the path's first group; a number too large for 64 bits names no match.
std::optional<std::uint64_t> PathId(const httplib::Request& request, httplib::Response& response,
                                    std::size_t group = 1) {
    const auto id = ParseId(request.matches[group].str());
    if (!id) Fail(response, 404, "no such match");
    return id;
}

}  // namespace

// The handlers keep this and use the store by reference, so both must stay alive while http
// serves.
MatchServer::MatchServer(MatchStore& store, int expireSeconds, httplib::Server& http)
    : m_store(store), m_nExpireSeconds(expireSeconds) {
    Route(http);
}

void MatchServer::Route(httplib::Server& http) {
    using httplib::Request;
    using httplib::Response;
    const std::string match = std::string("/matches/") + kIdPattern;
    http.Get("/matches", [this](const Request& q, Response& r) { List(q, r); });
    http.Post("/matches", [this](const Request& q, Response& r) { Create(q, r); });
    http.Post(match + "/nodes", [this](const Request& q, Response& r) { Join(q, r); });
    http.Delete(match + "/nodes/" + kIdPattern,
                [this](const Request& q, Response& r) { DropNode(q, r); });
    http.Put(match + "/listed", [this](const Request& q, Response& r) { SetListed(q, r); });
    http.Post(match + "/refresh", [this](const Request& q, Response& r) { Refresh(q, r); });
    http.Delete(match, [this](const Request& q, Response& r) { Destroy(q, r); });
}

// Done sets no status, so httplib's default 200 stands unless the handler set another, as Create
// does with 201. The body is used for Done alone, so a token built into it is not sent when the
// store refuses.
void MatchServer::Answer(httplib::Response& response, StoreStatus status, const std::string& body) {
    switch (status) {
        case StoreStatus::Done:
            response.set_content(body, "application/json");
            return;
        case StoreStatus::Missing:
            Fail(response, 404, "no such match");
            return;
        case StoreStatus::Full:
            Fail(response, 409, "the match is full");
            return;
        case StoreStatus::Failed:
            Fail(response, 503, "the match store failed");
            return;
    }
}

void MatchServer::List(const httplib::Request& request, httplib::Response& response) {
    const std::string name = request.get_param_value("name");
    // A missing name parameter reads as an empty string, which IsMatchName refuses, so a search
    // needs a name.
    if (!IsMatchName(name)) {
        Fail(response, 400, "name is 1 to 64 printable characters");
        return;
    }
    // Pages count from 0 here. The bounds also make the later casts to int lossless.
    const auto page = request.has_param("page")
                          ? ParseNumber(request.get_param_value("page"), 0, kMaxPage)
                          : std::optional<std::int64_t>(0);
    const auto size = request.has_param("size")
                          ? ParseNumber(request.get_param_value("size"), 1, kMaxPageSize)
                          : std::optional<std::int64_t>(10);
    if (!page || !size) {
        Fail(response, 400, "page is 0 to 1000 and size 1 to 50");
        return;
    }
    const auto matches = m_store.List(name, static_cast<int>(*page), static_cast<int>(*size));
    if (!matches) {
        Answer(response, StoreStatus::Failed, {});
        return;
    }
    json list = json::array();
    for (const MatchSummary& match : *matches) {
        list.push_back(
            {{"id", match.id}, {"name", match.name}, {"size", match.size}, {"nodes", match.nodes}});
    }
    Answer(response, StoreStatus::Done, json{{"matches", list}}.dump());
}

void MatchServer::Create(const httplib::Request& request, httplib::Response& response) {
    const auto body = BodyObject(request, response);
    if (!body) return;
    const json& name = Field(*body, "name");
    const json& size = Field(*body, "size");
    const json& address = Field(*body, "hostAddress");
    const json& port = Field(*body, "hostPort");
    // Absent means true, but an explicit null stays null and is refused below as not a boolean.
    const json advertise = body->contains("advertise") ? Field(*body, "advertise") : json(true);
    if (!name.is_string() || !IsMatchName(name.get_ref<const std::string&>())) {
        Fail(response, 400, "name is 1 to 64 printable characters");
        return;
    }
    // The type test comes first since get throws on a string. An unsigned number beyond the signed
    // range converts to a negative one and falls under the lower bound, so the get<int> further
    // down sees 2 to 8.
    if (!size.is_number_integer() || size.get<std::int64_t>() < kMinSize ||
        size.get<std::int64_t>() > kMaxSize) {
        Fail(response, 400, "size is a whole number from 2 to 8");
        return;
    }
    if (!address.is_string() || !IsHostAddress(address.get_ref<const std::string&>())) {
        Fail(response, 400, "hostAddress is a host name or an address");
        return;
    }
    if (!port.is_number_integer() || port.get<std::int64_t>() < 1 ||
        port.get<std::int64_t>() > 65535) {
        Fail(response, 400, "hostPort is a port from 1 to 65535");
        return;
    }
    if (!advertise.is_boolean()) {
        Fail(response, 400, "advertise is true or false");
        return;
    }
    const std::string token = SecretToken::NewToken();
    NewMatch match;
    match.id = SecretToken::NewId();
    match.name = name.get<std::string>();
    match.size = size.get<int>();
    match.listed = advertise.get<bool>();
    match.hostAddress = address.get<std::string>();
    match.hostPort = port.get<int>();
    match.hostNode = SecretToken::NewId();
    match.hostTokenHash = SecretToken::Hash(token);
    const StoreStatus status = m_store.Create(match);
    if (status == StoreStatus::Done) response.status = 201;
    Answer(response, status,
           json{{"id", match.id},
                {"nodeId", match.hostNode},
                {"token", token},
                {"expireSeconds", m_nExpireSeconds}}
               .dump());
}

void MatchServer::Join(const httplib::Request& request, httplib::Response& response) {
    const auto id = PathId(request, response);
    // Join reads no fields, yet a body that is not a JSON object is still a 400; an empty one will
    // do.
    if (!id || !BodyObject(request, response)) return;
    const std::string token = SecretToken::NewToken();
    const std::uint64_t node = SecretToken::NewId();
    // The store's status says whether the match exists and has room. With Full or Missing, the new
    // node id and token are dropped unsent.
    const JoinResult joined = m_store.Join(*id, node, SecretToken::Hash(token));
    Answer(response, joined.status,
           json{{"id", *id},
                {"nodeId", node},
                {"token", token},
                {"hostAddress", joined.hostAddress},
                {"hostPort", joined.hostPort}}
               .dump());
}

// Lets the host's token through, and the node's own token when bNodeMayAsk is set. Answers 403 for
// a missing or wrong token and passes on the store's status when the lookup fails; on nothing the
// response is already written. The access record is returned so that DropNode can use its host
// node and node hash without a second lookup.
std::optional<MatchAccess> MatchServer::Authorize(const httplib::Request& request,
                                                  httplib::Response& response, std::uint64_t id,
                                                  std::uint64_t node, bool bNodeMayAsk) {
    const std::string token = BearerToken(request);
    if (token.empty()) {
        Fail(response, 403, "a token is needed (Authorization: Bearer TOKEN)");
        return std::nullopt;
    }
    MatchAccess access = m_store.Access(id, node);
    if (access.status != StoreStatus::Done) {
        Answer(response, access.status, {});
        return std::nullopt;
    }
    const bool bHost = SecretToken::Matches(token, access.hostTokenHash);
    // nodeTokenHash can be empty, so it is tested before it is read.
    const bool bNode =
        bNodeMayAsk && access.nodeTokenHash && SecretToken::Matches(token, *access.nodeTokenHash);
    if (!bHost && !bNode) {
        Fail(response, 403, "the token does not allow this");
        return std::nullopt;
    }
    return access;
}

void MatchServer::DropNode(const httplib::Request& request, httplib::Response& response) {
    const auto id = PathId(request, response);
    if (!id) return;
    const auto node = ParseId(request.matches[2].str());
    if (!node) {
        Fail(response, 404, "no such node");
        return;
    }
    // A node may remove itself and the host may remove it; another node's token is refused.
    const auto access = Authorize(request, response, *id, *node, true);
    if (!access) return;
    if (*node == access->hostNode) {
        Fail(response, 409, "the host's node goes with the match: destroy the match");
        return;
    }
    // Reached with the host's token, which passes Authorize even when there is no hash for the
    // node.
    if (!access->nodeTokenHash) {
        Fail(response, 404, "no such node");
        return;
    }
    Answer(response, m_store.DropNode(*id, *node), "{}");
}

void MatchServer::SetListed(const httplib::Request& request, httplib::Response& response) {
    const auto id = PathId(request, response);
    if (!id) return;
    const auto body = BodyObject(request, response);
    if (!body) return;
    const auto listed = body->find("listed");
    if (listed == body->end() || !listed->is_boolean()) {
        Fail(response, 400, "listed is true or false");
        return;
    }
    // Node 0 is a filler here: with bNodeMayAsk false its hash is not looked at, and the host's
    // token alone counts.
    if (!Authorize(request, response, *id, 0, false)) return;
    Answer(response, m_store.SetListed(*id, listed->get<bool>()), "{}");
}

void MatchServer::Refresh(const httplib::Request& request, httplib::Response& response) {
    const auto id = PathId(request, response);
    if (!id || !Authorize(request, response, *id, 0, false)) return;
    Answer(response, m_store.Refresh(*id), json{{"expireSeconds", m_nExpireSeconds}}.dump());
}

void MatchServer::Destroy(const httplib::Request& request, httplib::Response& response) {
    const auto id = PathId(request, response);
    if (!id || !Authorize(request, response, *id, 0, false)) return;
    // The match can vanish between Authorize and this call; if the store then reports Missing,
    // Answer gives the 404.
    Answer(response, m_store.Destroy(*id), "{}");
}

}  // namespace server
