/*
 * Turns calls on the main thread into HTTP jobs for a worker, and brings their results back as
 * closures. A job does the request and the parsing on the worker, then returns a function that
 * lands in m_answers under the mutex. BeginFrame takes those functions out and runs them, and
 * there the match and its token change, which is why these need no lock. Create and join go
 * through SendForMatch, and requests about the held match go through SendOnMatch, which copies the
 * id and token when called.
 */
#include "engine/net/MatchmakerClient.h"

#include "engine/core/Log.h"
#include "engine/net/JsonCall.h"

namespace engine {

namespace {

using nlohmann::json;
using Reply = JsonReply;
using Request = JsonRequest;

void LogFailure(std::string_view what, const Reply& reply) {
    Log::Warning(">> Matchmaker: {} failed: {}", what, reply.error);
}

}  // namespace

// Stopping here ends the worker while m_mutex and m_answers, which its callback uses, still exist.
MatchmakerClient::~MatchmakerClient() {
    Stop();
}

void MatchmakerClient::Start(const MatchmakerEndpoint& endpoint,
                             std::chrono::milliseconds refreshInterval) {
    // The old worker and its undelivered answers go first, so nothing from the previous endpoint
    // reaches the new session.
    Stop();
    m_refreshInterval = refreshInterval;
    m_worker = std::make_unique<HttpWorker>(endpoint, [this](HttpWorker::Answer answer) {
        const std::lock_guard lock(m_mutex);
        m_answers.push_back(std::move(answer));
    });
}

// The mutex is taken only after the worker is reset, because the worker's callback locks it too;
// holding it across the reset could leave both waiting for each other. Clearing the answers before
// the reset would let a late one slip in.
void MatchmakerClient::Stop() {
    ++m_nStops;
    m_match.reset();
    m_strToken.clear();
    // Once the worker is gone no answer comes any more.
    m_worker.reset();
    const std::lock_guard lock(m_mutex);
    m_answers.clear();
}

// A refusal is queued rather than called, so a caller's callback never runs inside the call that
// made the request. A Stop or Start before the next BeginFrame drops it like other answers.
void MatchmakerClient::Send(HttpWorker::Job job, std::function<void()> refused) {
    if (job && m_worker) {
        m_worker->Send(std::move(job));
        return;
    }
    const std::lock_guard lock(m_mutex);
    m_answers.push_back(std::move(refused));
}

void MatchmakerClient::BeginFrame() {
    std::vector<std::function<void()>> answers;
    {
        // The swap keeps the lock short and lets callbacks run without it. They may send new
        // requests, and Send can lock the same non-recursive mutex. What they queue waits for the
        // next frame.
        const std::lock_guard lock(m_mutex);
        answers.swap(m_answers);
    }
    // A callback that stops the client takes back the answers after its own.
    const int nStops = m_nStops;
    for (const auto& answer : answers) {
        // Stop empties only m_answers, while the answers of this frame already sit in the local
        // vector. If the second of five callbacks stops the client, the count differs and the last
        // three are discarded unrun.
        if (m_nStops != nStops) break;
        answer();
    }
    // Checked after the answers, so a match dropped in this frame is not refreshed and one just
    // created has its new deadline.
    if (m_match && m_match->isHost && std::chrono::steady_clock::now() >= m_nextRefresh) {
        RefreshMatch(nullptr);
    }
}

void MatchmakerClient::ListMatches(int page, int pageSize, const std::string& nameFilter,
                                   ListCallback done) {
    Request request{"GET", "/matches", {}, {}, {}};
    request.params = {
        {"name", nameFilter}, {"page", std::to_string(page)}, {"size", std::to_string(pageSize)}};
    Send(
        [request, done](httplib::Client& http) -> std::function<void()> {
            const Reply reply = CallJson(http, request);
            std::vector<MatchListing> matches;
            // The order matters: ok guarantees an object, and contains must come before the const
            // operator[], which may not be used with a missing key.
            bool ok =
                reply.ok && reply.body.contains("matches") && reply.body["matches"].is_array();
            if (ok) {
                for (const json& entry : reply.body["matches"]) {
                    MatchListing match;
                    // The list is taken whole or not at all. After the first bad entry ok stays
                    // false, the fields of later ones are not read, and the partly filled list is
                    // cleared below.
                    ok = ok && entry.is_object() && ReadJson(entry, "id", match.networkId) &&
                         ReadJson(entry, "name", match.name) &&
                         ReadJson(entry, "size", match.size) &&
                         ReadJson(entry, "nodes", match.currentSize);
                    matches.push_back(std::move(match));
                }
            }
            if (!ok) matches.clear();
            return [reply, ok, matches = std::move(matches), done] {
                if (!ok) LogFailure("list", reply);
                if (done) done(ok, matches);
            };
        },
        [done] {
            if (done) done(false, {});
        });
}

void MatchmakerClient::CreateMatch(const std::string& name, int size, bool advertise,
                                   const std::string& hostAddress, int hostPort,
                                   MatchCallback done) {
    const json body{{"name", name},
                    {"size", size},
                    {"advertise", advertise},
                    {"hostAddress", hostAddress},
                    {"hostPort", hostPort}};
    // The two zero ids are filled from the answer; the address and port are kept as given, since
    // isHost is true.
    SendForMatch("/matches", body.dump(), MatchInfo{0, 0, hostAddress, hostPort, true},
                 std::move(done));
}

void MatchmakerClient::JoinMatch(std::uint64_t networkId, MatchCallback done) {
    SendForMatch(fmt::format("/matches/{}/nodes", networkId), "{}",
                 MatchInfo{networkId, 0, {}, 0, false}, std::move(done));
}

void MatchmakerClient::SendForMatch(std::string path, std::string body, MatchInfo known,
                                    MatchCallback done) {
    const Request request{"POST", std::move(path), {}, std::move(body), {}};
    Send(
        [this, request, known, done](httplib::Client& http) -> std::function<void()> {
            // This part runs on the worker and works on copies only. The captured this is used
            // just in the returned function, on the main thread.
            const Reply reply = CallJson(http, request);
            MatchInfo match = known;
            std::string token;
            // The host knows its own address; a joiner learns it from the answer.
            const bool ok =
                reply.ok && ReadJson(reply.body, "id", match.networkId) &&
                ReadJson(reply.body, "nodeId", match.nodeId) &&
                ReadJson(reply.body, "token", token) &&
                (match.isHost || (ReadJson(reply.body, "hostAddress", match.hostAddress) &&
                                  ReadJson(reply.body, "hostPort", match.hostPort)));
            return [this, reply, ok, match, token, done] {
                const char* what = match.isHost ? "create" : "join";
                if (ok) {
                    // Match, token and refresh deadline are set together and before done runs, so
                    // the callback can already send requests about the match. A failed answer
                    // leaves a match held earlier as it was.
                    m_match = match;
                    m_strToken = token;
                    m_nextRefresh = std::chrono::steady_clock::now() + m_refreshInterval;
                    Log::Debug(">> Matchmaker: {} match {}", match.isHost ? "created" : "joined",
                               match.networkId);
                } else {
                    LogFailure(what, reply);
                }
                if (done) done(ok, ok ? match : MatchInfo{});
            };
        },
        [done] {
            if (done) done(false, {});
        });
}

void MatchmakerClient::SendOnMatch(std::string method, std::string path, std::string body,
                                   DoneCallback done, std::function<void()> onSuccess) {
    auto refused = [done] {
        if (done) done(false);
    };
    if (!m_match) {
        // A null job makes Send queue the refusal, even while the worker is running.
        Send(nullptr, refused);
        return;
    }
    // An empty path addresses the match itself. With match 7 and path "/nodes/3" the request goes
    // to "/matches/7/nodes/3". The token is copied here, so the worker never reads m_strToken.
    const Request request{std::move(method),
                          fmt::format("/matches/{}{}", m_match->networkId, path),
                          {},
                          std::move(body),
                          m_strToken};
    const std::uint64_t networkId = m_match->networkId;
    Send(
        [this, request, networkId, done,
         onSuccess](httplib::Client& http) -> std::function<void()> {
            const Reply reply = CallJson(http, request);
            return [this, request, reply, networkId, done, onSuccess] {
                if (!reply.ok) LogFailure(request.method + " " + request.path, reply);
                // The match may have been left or replaced while the request was on its way.
                if (reply.ok && onSuccess && m_match && m_match->networkId == networkId) {
                    onSuccess();
                }
                // The caller hears whether the request succeeded, even if onSuccess was skipped
                // because the client now holds another match.
                if (done) done(reply.ok);
            };
        },
        refused);
}

void MatchmakerClient::DropConnection(DoneCallback done) {
    // The empty path without a match is never sent, because SendOnMatch refuses first. With a
    // match it would address the whole match instead of this peer's node. If the request fails,
    // the match stays held and the call can be repeated.
    const std::string path = m_match ? fmt::format("/nodes/{}", m_match->nodeId) : "";
    SendOnMatch("DELETE", path, {}, std::move(done), [this] {
        m_match.reset();
        m_strToken.clear();
    });
}

void MatchmakerClient::SetMatchListed(bool listed, DoneCallback done) {
    SendOnMatch("PUT", "/listed", json{{"listed", listed}}.dump(), std::move(done), nullptr);
}

void MatchmakerClient::RefreshMatch(DoneCallback done) {
    // The deadline moves when the request is sent, not when it is answered, so a slow or failing
    // service gets one refresh per interval and not one per frame. A refresh by hand also
    // postpones the automatic one.
    m_nextRefresh = std::chrono::steady_clock::now() + m_refreshInterval;
    SendOnMatch("POST", "/refresh", "{}", std::move(done), nullptr);
}

void MatchmakerClient::DestroyMatch(DoneCallback done) {
    SendOnMatch("DELETE", "", {}, std::move(done), [this] {
        m_match.reset();
        m_strToken.clear();
    });
}

}  // namespace engine
