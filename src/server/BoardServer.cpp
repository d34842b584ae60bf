/*
 * Answers the HTTP requests of the game services: sign-in, the board list, pages of scores, one
 * player's entry and score reports. Route ties the paths to handlers, and a handler checks its
 * input step by step, answering the first failure before the store is asked to change anything. A
 * player must sign in before reporting, because Report compares the bearer token with the hash
 * SignIn stored. Reads pick a standing by scope, and the current week comes from the injected
 * clock. The board list is fixed after construction; the store holds what changes.
 */
#include "server/BoardServer.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

#include "engine/core/GameWeek.h"
#include "engine/core/Utf8.h"
#include "server/HttpJson.h"
#include "server/SecretToken.h"

namespace server {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxPlayerIdLength = 64;
constexpr std::size_t kMaxNameBytes = 32;
constexpr std::int64_t kDefaultPageSize = 25;
constexpr std::int64_t kMaxPageSize = 100;
constexpr std::int64_t kMaxFrom = 1'000'000'000;
// The groups take up to 100 characters, more than the 64 an id may have, so an id of 80 characters
// still reaches its handler and gets that handler's JSON error.
constexpr const char* kBoardPattern = R"(/services/boards/([^/]{1,100}))";
constexpr const char* kPlayerPattern = R"(/players/([^/]{1,100}))";

bool IsPlayerId(std::string_view text) {
    if (text.empty() || text.size() > kMaxPlayerIdLength) return false;
    for (const char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// A display name: 1 to kMaxNameBytes bytes of well-formed UTF-8 without control characters.
bool IsPlayerName(std::string_view text) {
    // The limit is in bytes, not characters: ten three-byte characters (30 bytes) fit, eleven (33)
    // do not.
    if (text.empty() || text.size() > kMaxNameBytes) return false;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const engine::Utf8Unit unit = engine::DecodeUtf8(bytes.subspan(at));
        const char32_t c = unit.codePoint;
        // Refuses the control characters below 0x20, DEL at 0x7f and the C1 controls 0x80 to 0x9f.
        // A unit must be valid before its length is used to step on.
        if (!unit.valid || c < 0x20 || (c >= 0x7f && c < 0xa0)) return false;
        at += unit.length;
    }
    return true;
}

json EntryJson(const BoardEntry& entry) {
    return {{"rank", entry.rank},
            {"value", entry.value},
            {"playerId", entry.playerId},
            {"name", entry.name}};
}

void FailStore(httplib::Response& response) {
    Fail(response, 503, "the board store failed");
}

}  // namespace

// The routes capture this, so the server object must outlive http's use of them, and so must the
// store, held by reference. Routing comes last, once the members the handlers read are set.
BoardServer::BoardServer(BoardStore& store, BoardList boards, Clock clock, httplib::Server& http)
    : m_store(store), m_boards(std::move(boards)), m_clock(std::move(clock)) {
    Route(http);
}

void BoardServer::Route(httplib::Server& http) {
    using httplib::Request;
    using httplib::Response;
    const std::string scores = std::string(kBoardPattern) + "/scores";
    http.Post("/services/signin", [this](const Request& q, Response& r) { SignIn(q, r); });
    http.Get("/services/boards", [this](const Request&, Response& r) {
        Send(r, 200, json{{"boards", m_boards.ToJson()}});
    });
    http.Get(scores, [this](const Request& q, Response& r) { Scores(q, r); });
    http.Post(scores, [this](const Request& q, Response& r) { Report(q, r); });
    http.Get(std::string(kBoardPattern) + kPlayerPattern,
             [this](const Request& q, Response& r) { PlayerEntry(q, r); });
}

std::int64_t BoardServer::CurrentWeek() const {
    const std::chrono::duration<double> since = m_clock().time_since_epoch();
    return engine::GameWeekAt(since.count());
}

const Board* BoardServer::PathBoard(const httplib::Request& request,
                                    httplib::Response& response) const {
    // Group 0 is the whole path and group 1 the board id. On null the 404 is already written, so
    // callers just return.
    const Board* board = m_boards.Find(request.matches[1].str());
    if (board == nullptr) Fail(response, 404, "no such board");
    return board;
}

std::optional<std::int64_t> BoardServer::Period(const httplib::Request& request,
                                                httplib::Response& response,
                                                std::int64_t week) const {
    // The default stands in for a missing parameter alone: an empty scope is neither word and gets
    // the 400.
    const std::string scope = request.has_param("scope") ? request.get_param_value("scope") : "all";
    if (scope == "all") return kAllTime;
    if (scope == "week") return week;
    Fail(response, 400, "scope is all or week");
    return std::nullopt;
}

// A new id signs in without a token; a known one must present its current token, which this call
// replaces. The plain token goes out in the answer while the store receives its hash, so a client
// that loses the token cannot be told it again.
void BoardServer::SignIn(const httplib::Request& request, httplib::Response& response) {
    const auto body = BodyObject(request, response);
    if (!body) return;
    const json& userId = Field(*body, "userId");
    const json& name = Field(*body, "name");
    if (!userId.is_string() || !IsPlayerId(userId.get_ref<const std::string&>())) {
        Fail(response, 400, "userId is 1 to 64 of A-Z, a-z, 0-9, _ and -");
        return;
    }
    if (!name.is_string() || !IsPlayerName(name.get_ref<const std::string&>())) {
        Fail(response, 400, "name is 1 to 32 bytes of UTF-8 without control characters");
        return;
    }
    const std::string& id = userId.get_ref<const std::string&>();
    const PlayerRecord player = m_store.Player(id);
    if (player.status == StoreStatus::Failed) {
        FailStore(response);
        return;
    }
    if (player.status == StoreStatus::Done &&
        !SecretToken::Matches(BearerToken(request), player.tokenHash)) {
        Fail(response, 403, "this player signs in with its current token");
        return;
    }
    const std::string token = SecretToken::NewToken();
    // The hash read above goes along as the condition of the write. If two sign-ins read the same
    // hash, the first to write changes it and the other gets Missing, so the loser is refused
    // instead of being handed a token that does not work.
    switch (m_store.SignIn(id, name.get<std::string>(), SecretToken::Hash(token),
                           player.status == StoreStatus::Done ? player.tokenHash : "")) {
        case StoreStatus::Done:
            Send(response, 200, json{{"playerId", id}, {"token", token}});
            return;
        case StoreStatus::Missing:
            Fail(response, 403, "another sign-in of this player came first");
            return;
        default:
            FailStore(response);
    }
}

void BoardServer::Scores(const httplib::Request& request, httplib::Response& response) {
    const Board* board = PathBoard(request, response);
    if (board == nullptr) return;
    // One week for the whole answer, also when it ends while the request is served.
    const std::int64_t week = CurrentWeek();
    const auto period = Period(request, response, week);
    if (!period) return;
    // A missing parameter becomes a filled-in default, so an empty optional means bad text or a
    // number out of range, such as from=0 or size=101.
    const auto from = request.has_param("from")
                          ? ParseNumber(request.get_param_value("from"), 1, kMaxFrom)
                          : std::optional<std::int64_t>(1);
    const auto size = request.has_param("size")
                          ? ParseNumber(request.get_param_value("size"), 1, kMaxPageSize)
                          : std::optional<std::int64_t>(kDefaultPageSize);
    if (!from || !size) {
        Fail(response, 400, "from is a rank from 1 and size 1 to 100");
        return;
    }
    const auto entries = m_store.Page(*board, *period, *from, static_cast<int>(*size));
    // Nothing means a failed store; an empty page, as when from lies past the last rank, is still
    // a 200 with no scores.
    if (!entries) {
        FailStore(response);
        return;
    }
    json scores = json::array();
    for (const BoardEntry& entry : *entries) scores.push_back(EntryJson(entry));
    Send(response, 200, json{{"week", week}, {"scores", scores}});
}

void BoardServer::PlayerEntry(const httplib::Request& request, httplib::Response& response) {
    const Board* board = PathBoard(request, response);
    if (board == nullptr) return;
    const std::string playerId = request.matches[2].str();
    if (!IsPlayerId(playerId)) {
        Fail(response, 400, "a player id is 1 to 64 of A-Z, a-z, 0-9, _ and -");
        return;
    }
    const std::int64_t week = CurrentWeek();
    const auto period = Period(request, response, week);
    if (!period) return;
    const EntryResult found = m_store.Entry(*board, *period, playerId);
    if (found.status != StoreStatus::Done) {
        FailStore(response);
        return;
    }
    // Having no row is an ordinary answer, 200 with a null entry. json(nullptr) gives both arms of
    // the conditional the same type.
    Send(response, 200,
         json{{"week", week}, {"entry", found.entry ? EntryJson(*found.entry) : json(nullptr)}});
}

// The token must be present before the body is parsed, but it can be matched only after the body
// has named the player whose hash to load.
void BoardServer::Report(const httplib::Request& request, httplib::Response& response) {
    const Board* board = PathBoard(request, response);
    if (board == nullptr) return;
    const std::string token = BearerToken(request);
    if (token.empty()) {
        Fail(response, 401, "a report needs the player's token (Authorization: Bearer TOKEN)");
        return;
    }
    const auto body = BodyObject(request, response);
    if (!body) return;
    const json& playerId = Field(*body, "playerId");
    const json& value = Field(*body, "value");
    if (!playerId.is_string() || !IsPlayerId(playerId.get_ref<const std::string&>())) {
        Fail(response, 400, "playerId is 1 to 64 of A-Z, a-z, 0-9, _ and -");
        return;
    }
    if (!value.is_number_integer()) {
        Fail(response, 400, "value is a whole number");
        return;
    }
    const std::string& id = playerId.get_ref<const std::string&>();
    const PlayerRecord player = m_store.Player(id);
    if (player.status == StoreStatus::Failed) {
        FailStore(response);
        return;
    }
    if (player.status != StoreStatus::Done || !SecretToken::Matches(token, player.tokenHash)) {
        Fail(response, 403, "the token is not this player's");
        return;
    }
    // An unsigned number above the 64-bit range of the signed ones is above every board's max.
    const bool bTooLarge =
        value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t{INT64_MAX};
    // bTooLarge is tested first because the conversion wraps: 18446744073709551615 would become
    // -1, which a board with a negative min could accept.
    if (bTooLarge || value.get<std::int64_t>() < board->min ||
        value.get<std::int64_t>() > board->max) {
        Fail(response, 400, "the value is outside the board's range");
        return;
    }
    const ReportResult result =
        m_store.Report(*board, CurrentWeek(), id, value.get<std::int64_t>());
    if (result.status != StoreStatus::Done) {
        FailStore(response);
        return;
    }
    // A value that betters nothing is still a success, answered with kept false and the player's
    // rank.
    Send(response, 200, json{{"kept", result.kept}, {"rank", result.rank}});
}

}  // namespace server
