/*
 * Talks to the score server over HTTP on a worker thread and hands the results back on the main
 * thread. A request is built from copied values, a job runs it on the worker and checks the JSON,
 * and the closure the job returns updates shared state and calls the completion. Authenticate has
 * to succeed first: it fills the board set that CreateLeaderboard looks in and the signed-in flag
 * that ReportScore tests. The worker exists only if the config passed the constructor's checks,
 * and Send relies on it being there.
 */
#include "platform/RemoteGameServices.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/net/JsonCall.h"

namespace platform {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxUserId = 64;
constexpr std::size_t kMaxName = 32;
constexpr std::size_t kMaxToken = 256;

const char* ScopeName(TimeScope scope) {
    return scope == TimeScope::Week ? "week" : "all";
}

// Ids travel inside paths: only letters, digits, '_' and '-' are let through.
bool IsPlainId(const std::string& id) {
    if (id.empty() || id.size() > kMaxUserId) return false;
    for (const char c : id) {
        // The cast matters: isalnum is undefined for a negative char, which bytes above 0x7f can
        // be.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    }
    return true;
}

// The name as the server takes it: control characters out, at most 32 bytes, never cutting a
// UTF-8 sequence.
std::string ServerName(const std::string& name) {
    std::string out;
    for (const char c : name) {
        // Bytes from 0x80 up pass, so UTF-8 sequences stay whole; without the cast they could
        // compare as negative and be dropped.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    }
    if (out.size() > kMaxName) {
        // out[end] is the first byte to go. While it is a continuation byte the cut moves back to
        // the start of its sequence: with a three-byte character at bytes 31 to 33, end goes from
        // 32 to 31 and the character is dropped whole.
        std::size_t end = kMaxName;
        while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;
        out.resize(end);
    }
    return out.empty() ? "Player" : out;
}

// Stops at the first field that is missing or wrong, so out may be left half filled; Load gives up
// the whole answer in that case.
bool ReadEntry(const json& entry, ScoreEntry& out) {
    return entry.is_object() && engine::ReadJson(entry, "rank", out.rank) && out.rank >= 1 &&
           engine::ReadJson(entry, "value", out.value) &&
           engine::ReadJson(entry, "playerId", out.playerId) &&
           engine::ReadJson(entry, "name", out.displayName);
}

// What a call gives back when it failed: the reply's error, or the answer's shape.
std::string Failure(const engine::JsonReply& reply, const char* what) {
    // An ok reply that ends up here had the wrong content, so the text names what was expected.
    return reply.ok ? std::string("malformed answer to ") + what : reply.error;
}

}  // namespace

// A board the server listed; each load asks for its page and the player's own entry.
class RemoteLeaderboard final : public Leaderboard {
  public:
    RemoteLeaderboard(RemoteGameServices& services, std::string id)
        : m_services(services), m_strId(std::move(id)) {}

    const std::string& Id() const override { return m_strId; }
    // Counts outside the range move to the nearest limit: 0 asks for 1 row, 500 for 100.
    void PageSize(int count) override { m_nPageSize = std::clamp(count, 1, 100); }
    void Scope(TimeScope scope) override { m_eScope = scope; }
    void LoadTopScores(ScoresLoaded done) override {
        *m_pNextRank = 1;
        Load(std::move(done));
    }
    void LoadNextScores(ScoresLoaded done) override { Load(std::move(done)); }

  private:
    // One job makes both calls, the page and then the player's own entry, and a failure of either
    // fails the load with no partial result. The start rank moves on when the answer is delivered,
    // so callers wait for done before asking for the next page; a second call before that would
    // ask for the same ranks.
    void Load(ScoresLoaded done) {
        const std::string base = "/services/boards/" + m_strId;
        const std::string scope = ScopeName(m_eScope);
        engine::JsonRequest page{"GET", base + "/scores", {}, {}, {}};
        page.params = {{"scope", scope},
                       {"from", std::to_string(*m_pNextRank)},
                       {"size", std::to_string(m_nPageSize)}};
        // Both ids go into the path unescaped. This one passed IsPlainId in the constructor, the
        // board's in CreateLeaderboard.
        const std::string playerId = m_services.User().id;
        const engine::JsonRequest mine{
            "GET", base + "/players/" + playerId, {{"scope", scope}}, {}, {}};
        // The job holds the counter itself and not the board, which may be destroyed before the
        // answer comes.
        std::shared_ptr<int> nextRank = m_pNextRank;
        m_services.Send([page, mine, nextRank, done = std::move(done)](
                            httplib::Client& http) -> MainThreadDispatcher::Work {
            const engine::JsonReply pageReply = engine::CallJson(http, page);
            std::vector<ScoreEntry> entries;
            bool ok = pageReply.ok && pageReply.body.contains("scores") &&
                      pageReply.body["scores"].is_array();
            // Having ok in the condition ends the loop at the first bad entry.
            for (std::size_t i = 0; ok && i < pageReply.body["scores"].size(); ++i) {
                ScoreEntry entry;
                ok = ReadEntry(pageReply.body["scores"][i], entry);
                entries.push_back(std::move(entry));
            }
            std::string error = ok ? "" : Failure(pageReply, "a page of scores");
            std::optional<ScoreEntry> own;
            if (ok) {
                const engine::JsonReply mineReply = engine::CallJson(http, mine);
                const auto it = mineReply.body.find("entry");
                ok = mineReply.ok && it != mineReply.body.end();
                // A null entry is a valid answer and leaves own empty; a missing "entry" key is a
                // failure.
                if (ok && !it->is_null()) ok = ReadEntry(*it, own.emplace());
                if (!ok) error = Failure(mineReply, "the player's entry");
            }
            return [ok, entries = std::move(entries), own, error, nextRank, done] {
                // On failure the start rank stays put, so the same page can be asked for again. On
                // success 25 entries take it from 1 to 26.
                if (!ok) {
                    done(std::nullopt, std::nullopt, error);
                    return;
                }
                *nextRank += static_cast<int>(entries.size());
                done(entries, own, "");
            };
        });
    }

    RemoteGameServices& m_services;
    std::string m_strId;
    int m_nPageSize = 25;
    TimeScope m_eScope = TimeScope::AllTime;
    // Shared with the answers on their way: the rank the next page starts at.
    std::shared_ptr<int> m_pNextRank = std::make_shared<int>(1);
};

// The user and the token are set even if the services end up unavailable. The worker is made last,
// once availability, id and endpoint have been checked, because IsAvailable goes by its presence.
RemoteGameServices::RemoteGameServices(const PlatformConfig& config,
                                       MainThreadDispatcher& dispatcher,
                                       const std::string& installId)
    : m_dispatcher(dispatcher),
      m_strDataFolder(config.dataFolder),
      m_self(std::make_shared<RemoteGameServices*>(this)) {
    m_user.id = installId;
    m_user.displayName = ServerName(config.ProfileName());
    std::ifstream in(TokenFile());
    // A missing file leaves the token empty, and an overlong line is treated the same way; the
    // next sign-in then goes out with an empty token.
    std::getline(in, m_strToken);
    if (m_strToken.size() > kMaxToken) m_strToken.clear();
    std::string error;
    const auto endpoint = engine::MatchmakerEndpoint::Parse(config.servicesUrl, error);
    if (!config.servicesAvailable) return;
    if (!IsPlainId(m_user.id)) {
        engine::Log::Error("# game services : this installation has no usable id");
        return;
    }
    if (!endpoint) {
        engine::Log::Error("# game services : {}", error);
        return;
    }
    // What each request gives back runs on the main thread.
    m_worker = std::make_unique<engine::HttpWorker>(
        *endpoint,
        [&dispatcher](engine::HttpWorker::Answer answer) { dispatcher.Post(std::move(answer)); });
}

// The shared pointer is cleared before the worker closes, so a sign-in answer still waiting in the
// dispatcher finds the services gone and returns.
RemoteGameServices::~RemoteGameServices() {
    *m_self = nullptr;
    m_worker.reset();
}

std::string RemoteGameServices::TokenFile() const {
    return m_strDataFolder + "/services_token";
}

void RemoteGameServices::Send(engine::HttpWorker::Job job) {
    m_worker->Send(std::move(job));
}

// Posted even though the outcome is already known, so that done runs from the dispatcher, as it
// does for real answers, and not inside the caller's own call.
void RemoteGameServices::Refuse(Completion done, std::string error) {
    m_dispatcher.Post([done = std::move(done), error = std::move(error)] { done(false, error); });
}

// The token in memory changes first, so this run can go on with it even if the file cannot be
// written. The new file is written beside the old one and renamed over it, which keeps the
// previous token on disk if the write fails.
void RemoteGameServices::KeepToken(const std::string& token) {
    if (token == m_strToken) return;
    m_strToken = token;
    std::error_code ec;
    std::filesystem::create_directories(m_strDataFolder, ec);
    const std::string file = TokenFile();
    const std::string partial = file + ".new";
    // Made readable by the player alone before the secret goes in.
    std::filesystem::remove(partial, ec);
    {
        std::ofstream out(partial, std::ios::trunc);
        std::filesystem::permissions(
            partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
        out << token << '\n';
        // ec holds the result of the permissions call here, as each filesystem call overwrites it.
        // A folder that could not be created shows up as a failed stream instead.
        if (!out.flush() || ec) {
            engine::Log::Error("# game services : the sign-in could not be kept in {}", file);
            return;
        }
    }
    // The block above has closed the stream by now; some systems refuse to rename an open file.
    std::filesystem::rename(partial, file, ec);
    if (ec) engine::Log::Error("# game services : the sign-in could not be kept in {}", file);
}

void RemoteGameServices::Authenticate(Completion done) {
    if (!IsAvailable()) {
        Refuse(std::move(done), "game services unavailable");
        return;
    }
    const engine::JsonRequest signIn{
        "POST",
        "/services/signin",
        {},
        json{{"userId", m_user.id}, {"name", m_user.displayName}}.dump(),
        m_strToken};
    const std::string userId = m_user.id;
    std::weak_ptr<RemoteGameServices*> self = m_self;
    Send([signIn, userId, self,
          done = std::move(done)](httplib::Client& http) -> MainThreadDispatcher::Work {
        const engine::JsonReply reply = engine::CallJson(http, signIn);
        std::string playerId;
        std::string token;
        // The server has to echo the id that was sent. The token must also survive the one-line
        // file: a line break would cut it on reading back, and the constructor discards one longer
        // than kMaxToken.
        bool ok = reply.ok && engine::ReadJson(reply.body, "playerId", playerId) &&
                  playerId == userId && engine::ReadJson(reply.body, "token", token) &&
                  !token.empty() && token.size() <= kMaxToken &&
                  token.find_first_of("\r\n") == std::string::npos;
        std::string error = ok ? "" : Failure(reply, "the sign-in");
        std::set<std::string> boards;
        if (ok) {
            const engine::JsonReply list =
                engine::CallJson(http, {"GET", "/services/boards", {}, {}, {}});
            ok = list.ok && list.body.contains("boards") && list.body["boards"].is_array();
            for (std::size_t i = 0; ok && i < list.body["boards"].size(); ++i) {
                std::string id;
                ok = list.body["boards"][i].is_object() &&
                     engine::ReadJson(list.body["boards"][i], "id", id);
                boards.insert(id);
            }
            if (!ok) error = Failure(list, "the board list");
        }
        return [self, ok, token, boards = std::move(boards), error, done] {
            // If the services are gone, done is dropped without being called. Otherwise token,
            // boards and flag change together, after both calls succeeded; a failed attempt leaves
            // the earlier ones as they were.
            const std::shared_ptr<RemoteGameServices*> live = self.lock();
            if (live == nullptr || *live == nullptr) return;
            RemoteGameServices& services = **live;
            if (ok) {
                services.KeepToken(token);
                services.m_boards = boards;
                services.m_user.signedIn = true;
            }
            done(ok, error);
        };
    });
}

std::unique_ptr<Leaderboard> RemoteGameServices::CreateLeaderboard(const std::string& id) {
    // Before the first successful sign-in m_boards is empty, so this returns null then too. The
    // board keeps a reference to these services and must not be used after them.
    if (!IsAvailable() || !m_boards.contains(id) || !IsPlainId(id)) return nullptr;
    return std::make_unique<RemoteLeaderboard>(*this, id);
}

void RemoteGameServices::ReportScore(const std::string& id, std::int64_t value, Completion done) {
    if (!IsAvailable() || !m_user.signedIn) {
        Refuse(std::move(done), IsAvailable() ? "not signed in" : "game services unavailable");
        return;
    }
    if (!IsPlainId(id)) {
        Refuse(std::move(done), "unknown leaderboard " + id);
        return;
    }
    const engine::JsonRequest report{"POST",
                                     "/services/boards/" + id + "/scores",
                                     {},
                                     json{{"playerId", m_user.id}, {"value", value}}.dump(),
                                     m_strToken};
    Send([report, done = std::move(done)](httplib::Client& http) -> MainThreadDispatcher::Work {
        const engine::JsonReply reply = engine::CallJson(http, report);
        bool kept = false;
        int rank = 0;
        // Both fields must be present, but their values do not matter: a report answered with kept
        // false still completes as ok.
        const bool ok = reply.ok && engine::ReadJson(reply.body, "kept", kept) &&
                        engine::ReadJson(reply.body, "rank", rank);
        const std::string error = ok ? "" : Failure(reply, "the report");
        return [ok, error, done] { done(ok, error); };
    });
}

}  // namespace platform
