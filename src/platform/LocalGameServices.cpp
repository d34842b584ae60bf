/*
 * Keeps players, boards and scores in a SQLite file and gives its answers through the dispatcher,
 * so callbacks run at a later drain and not inside the request. Scores can be kept only for a
 * registered board, and ReportScore also needs a finished sign-in. ReportScore and PostScores both
 * end in Keep, which holds a player's best for all time and for the current week. Standings reads
 * those rows back in order and numbers them, since no rank is stored, and a LocalLeaderboard cuts
 * its pages from that list.
 */
#include "platform/LocalGameServices.h"

#include <filesystem>

#include "engine/core/GameWeek.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/SqliteTransaction.h"

namespace platform {

namespace {

// One commit for the three tables of a new file, not one each.
const char* kSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS boards(id TEXT PRIMARY KEY, higher_better INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player TEXT NOT NULL,"
    " period INTEGER NOT NULL, value INTEGER NOT NULL, reported_at REAL NOT NULL,"
    " PRIMARY KEY(board, player, period));"
    "COMMIT;";

// A prepared statement that finalises itself.
class Statement {
  public:
    // A statement that fails to prepare is logged once and stays null. Bind then does nothing and
    // Step returns SQLITE_ERROR, so callers can chain the calls and test only the result of the
    // step.
    Statement(sqlite3* db, const char* sql) {
        if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            engine::Log::Error("# leaderboards : {}", db ? sqlite3_errmsg(db) : "no database");
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return m_stmt != nullptr; }
    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may be gone before the step.
        if (m_stmt) sqlite3_bind_text(m_stmt, index, text.c_str(), -1, SQLITE_TRANSIENT);
        return *this;
    }
    // The overload follows the argument's type. A plain int would be ambiguous between this one
    // and the double, which is why callers write std::int64_t{0}.
    Statement& Bind(int index, std::int64_t value) {
        if (m_stmt) sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    Statement& Bind(int index, double value) {
        if (m_stmt) sqlite3_bind_double(m_stmt, index, value);
        return *this;
    }
    int Step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    // Ready to run again with new values.
    void Reset() {
        // Needs a prepared statement; RegisterBoards checks Ok() before its loop. A reset alone
        // keeps the old bindings, so they are cleared separately.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_stmt, column); }
    std::string Text(int column) const {
        // SQLite owns this pointer and may drop it at the next step, so the text is copied out. A
        // NULL column reads as empty.
        const unsigned char* text = sqlite3_column_text(m_stmt, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }

  private:
    sqlite3_stmt* m_stmt = nullptr;
};

const char* ScopeName(TimeScope scope) {
    return scope == TimeScope::Week ? "week" : "all-time";
}

}  // namespace

// A board opened by id; each load reads its page at once and hands it over at the next frame.
class LocalLeaderboard final : public Leaderboard {
  public:
    LocalLeaderboard(LocalGameServices& services, std::string id)
        : m_services(services), m_strId(std::move(id)) {}

    const std::string& Id() const override { return m_strId; }
    // At least 1: Load casts the size to an unsigned type, where a negative count would become a
    // huge page.
    void PageSize(int count) override { m_nPageSize = count < 1 ? 1 : count; }
    void Scope(TimeScope scope) override { m_eScope = scope; }
    void LoadTopScores(ScoresLoaded done) override { Load(0, std::move(done), "top"); }
    void LoadNextScores(ScoresLoaded done) override {
        Load(m_nNextOffset, std::move(done), "next");
    }

  private:
    // Offsets are positions in the standings, read anew for each load. With 60 entries and pages
    // of 25, "top" gives ranks 1 to 25 and sets the next offset to 25; two "next" loads give 26 to
    // 50 and 51 to 60, and a further one gives an empty page. Loading the top again rewinds the
    // offset.
    void Load(std::size_t offset, ScoresLoaded done, const char* which) {
        m_services.Record(
            fmt::format("load {} {} {} {}", m_strId, which, m_nPageSize, ScopeName(m_eScope)));
        const std::vector<ScoreEntry> all = m_services.Standings(m_strId, m_eScope);
        std::vector<ScoreEntry> page;
        for (std::size_t i = offset; i < all.size() && page.size() < std::size_t(m_nPageSize);
             ++i) {
            page.push_back(all[i]);
        }
        m_nNextOffset = offset + page.size();
        std::optional<ScoreEntry> mine;
        // The whole list is searched, not the page, so a player at rank 40 is still found while
        // ranks 1 to 25 are shown. It stays empty when nobody is signed in or the player has no
        // score here.
        for (const ScoreEntry& entry : all) {
            if (m_services.User().signedIn && entry.playerId == m_services.User().id) mine = entry;
        }
        // The work holds its own copies and no pointer to this board, so the board may be
        // destroyed before the answer arrives.
        m_services.Deliver([done = std::move(done), page = std::move(page), mine]() mutable {
            done(std::move(page), std::move(mine), "");
        });
    }

    LocalGameServices& m_services;
    std::string m_strId;
    int m_nPageSize = 25;
    TimeScope m_eScope = TimeScope::AllTime;
    std::size_t m_nNextOffset = 0;
};

// The config and the dispatcher are held by reference and must outlive this object. The player's
// identity is fixed here: profile "Player" gets the id "local:Player". The file is opened only
// now, so services switched on later in the config still have no database.
LocalGameServices::LocalGameServices(const PlatformConfig& config, MainThreadDispatcher& dispatcher)
    : m_config(config), m_dispatcher(dispatcher) {
    const std::string name = config.ProfileName();
    m_user.id = "local:" + name;
    m_user.displayName = name;
    if (config.servicesAvailable) Open(config.boardsFile);
}

LocalGameServices::~LocalGameServices() {
    sqlite3_close(m_db);
}

void LocalGameServices::Open(const std::string& file) {
    std::error_code ec;
    // SQLite creates a missing file but not its folders. A failure here is not checked, because
    // the open below then fails and is logged.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // SQLite opens lazily, so a file that is no database can pass this call; creating the
        // schema is the first real access and shows the damage.
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(m_db, 2000);  // other local profiles may be writing
            if (CreateSchema()) return;
        }
        engine::Log::Error("# leaderboards file {} unusable : {}", file,
                           m_db ? sqlite3_errmsg(m_db) : "cannot open");
        // SQLite usually hands back a handle even when opening fails, so it is closed here, after
        // its message was read and before the file is renamed. The null tells IsAvailable and the
        // destructor that nothing is open.
        sqlite3_close(m_db);
        m_db = nullptr;
        if (attempt > 0) break;
        // Kept beside, never deleted: a damaged file may still be rescued by hand.
        const std::string aside = file + ".damaged";
        std::filesystem::rename(file, aside, ec);
        // With the bad file still in place, a second attempt would only meet it again.
        if (ec) break;
        engine::Log::Error("# leaderboards file set aside as {}; starting an empty one", aside);
    }
    engine::Log::Error("# leaderboards unavailable for this run");
}

bool LocalGameServices::CreateSchema() {
    return sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool LocalGameServices::IsAvailable() const {
    // The setting is read at each call, so it can switch the services off during a run even though
    // the database stays open.
    return m_config.servicesAvailable && m_db != nullptr;
}

void LocalGameServices::Deliver(MainThreadDispatcher::Work work) {
    m_dispatcher.Post(std::move(work));
}

// The outcome is settled now, but signedIn changes only when the answer is delivered; a score
// reported in between is refused as "not signed in". The posted work uses this object, which must
// still exist at that drain.
void LocalGameServices::Authenticate(Completion done) {
    Record("sign-in");
    const bool ok = IsAvailable() && m_config.signInSucceeds;
    // The player's row is written with the request rather than the answer: the frame that
    // takes the answer registers the game's boards, and one commit there is enough.
    if (ok) {
        Statement upsert(m_db,
                         "INSERT INTO players(id, name) VALUES(?1, ?2)"
                         " ON CONFLICT(id) DO UPDATE SET name = excluded.name");
        upsert.Bind(1, m_user.id).Bind(2, m_user.displayName).Step();
    }
    m_dispatcher.Post(
        [this, ok, done = std::move(done)] {
            m_user.signedIn = ok;
            done(ok, ok ? "" : "sign-in refused by the local game services");
        },
        m_config.signInDelayFrames);
}

bool LocalGameServices::RegisterBoards(const std::vector<BoardOrder>& boards) {
    Statement insert(m_db,
                     "INSERT INTO boards(id, higher_better) VALUES(?1, ?2)"
                     " ON CONFLICT(id) DO UPDATE SET higher_better = excluded.higher_better");
    // Checked first because the loop's Reset needs a real statement.
    if (!insert.Ok()) return false;
    engine::SqliteTransaction transaction(m_db);
    bool ok = transaction.Open();
    for (std::size_t i = 0; ok && i < boards.size(); ++i) {
        insert.Bind(1, boards[i].id).Bind(2, std::int64_t{boards[i].higherIsBetter ? 1 : 0});
        ok = insert.Step() == SQLITE_DONE;
        insert.Reset();
    }
    // The commit is reached only when every board went in; the first failing step ends the loop.
    ok = ok && transaction.Commit();
    if (!ok)
        engine::Log::Error("# leaderboards : boards not registered : {}", sqlite3_errmsg(m_db));
    return ok;
}

// The return value tells whether the board is known, and the order is written to higher only then.
// A failed query counts as an unknown board.
bool LocalGameServices::IsHigherBetter(const std::string& id, bool& higher) const {
    Statement query(m_db, "SELECT higher_better FROM boards WHERE id = ?1");
    query.Bind(1, id);
    if (query.Step() != SQLITE_ROW) return false;
    higher = query.Int(0) != 0;
    return true;
}

bool LocalGameServices::HasBoard(const std::string& id) const {
    bool higher = false;
    return IsHigherBetter(id, higher);
}

// The request is recorded even when it is refused with a null pointer. The returned board refers
// to this object and must not outlive it.
std::unique_ptr<Leaderboard> LocalGameServices::CreateLeaderboard(const std::string& id) {
    Record("open " + id);
    if (!IsAvailable() || !HasBoard(id)) return nullptr;
    return std::make_unique<LocalLeaderboard>(*this, id);
}

std::int64_t LocalGameServices::CurrentWeek() {
    return engine::GameWeekAt(engine::Time::WallNow());
}

std::vector<ScoreEntry> LocalGameServices::Standings(const std::string& id, TimeScope scope) const {
    std::vector<ScoreEntry> entries;
    bool higher = false;
    if (!IsHigherBetter(id, higher)) return entries;
    // Only the direction is chosen here; every outside value is a bound parameter.
    Statement query(m_db, higher ? "SELECT s.player, p.name, s.value FROM scores s"
                                   " JOIN players p ON p.id = s.player"
                                   " WHERE s.board = ?1 AND s.period = ?2"
                                   " ORDER BY s.value DESC, s.reported_at, s.player"
                                 : "SELECT s.player, p.name, s.value FROM scores s"
                                   " JOIN players p ON p.id = s.player"
                                   " WHERE s.board = ?1 AND s.period = ?2"
                                   " ORDER BY s.value ASC, s.reported_at, s.player");
    // Period 0 holds the all-time rows; week numbers are never 0, so the two cannot collide.
    query.Bind(1, id).Bind(2, scope == TimeScope::Week ? CurrentWeek() : std::int64_t{0});
    while (query.Step() == SQLITE_ROW) {
        ScoreEntry entry;
        // The rank is the position in the list, so ties do not share one: values 90, 80, 80 get
        // ranks 1, 2, 3.
        entry.rank = static_cast<int>(entries.size()) + 1;
        entry.playerId = query.Text(0);
        entry.displayName = query.Text(1);
        entry.value = query.Int(2);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Refusals are posted like successes, so the callback never runs inside this call. Success does
// not mean a new best: a value that betters nothing also ends without an error.
void LocalGameServices::ReportScore(const std::string& id, std::int64_t value, Completion done) {
    Record(fmt::format("report {} {}", id, value));
    std::string error;
    if (!IsAvailable()) {
        error = "game services unavailable";
    } else if (!m_user.signedIn) {
        error = "not signed in";
    } else {
        error = Keep(id, m_user.id, value);
    }
    m_dispatcher.Post([done = std::move(done), error] { done(error.empty(), error); });
}

bool LocalGameServices::PostScores(const std::string& id, const std::vector<ScoreEntry>& entries) {
    if (!IsAvailable()) return false;
    // One transaction: a crowd of entries is written at once rather than synced one by one.
    engine::SqliteTransaction transaction(m_db);
    std::string error = transaction.Open() ? "" : sqlite3_errmsg(m_db);
    // The first error stops the loop and skips the commit.
    for (std::size_t i = 0; error.empty() && i < entries.size(); ++i) {
        const ScoreEntry& entry = entries[i];
        Statement upsert(m_db,
                         "INSERT INTO players(id, name) VALUES(?1, ?2)"
                         " ON CONFLICT(id) DO UPDATE SET name = excluded.name");
        if (upsert.Bind(1, entry.playerId).Bind(2, entry.displayName).Step() != SQLITE_DONE) {
            error = sqlite3_errmsg(m_db);
        }
        if (error.empty()) error = Keep(id, entry.playerId, entry.value);
    }
    if (error.empty() && !transaction.Commit()) error = sqlite3_errmsg(m_db);
    if (!error.empty()) engine::Log::Error("# leaderboards : {}", error);
    return error.empty();
}

std::string LocalGameServices::Keep(const std::string& id, const std::string& playerId,
                                    std::int64_t value) {
    bool higher = false;
    if (!IsHigherBetter(id, higher)) return "unknown leaderboard " + id;
    // One row for all time and one for this week. In a new week the player has no weekly row yet,
    // so the first value goes in even when it is worse than the all-time best.
    for (const std::int64_t period : {std::int64_t{0}, CurrentWeek()}) {
        Statement row(m_db,
                      "INSERT INTO scores(board, player, period, value, reported_at)"
                      " VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(board, player, period) DO"
                      " UPDATE SET value = excluded.value, reported_at = excluded.reported_at"
                      " WHERE (?6 = 1 AND excluded.value > scores.value)"
                      " OR (?6 = 0 AND excluded.value < scores.value)");
        // With 80 kept on a higher-is-better board, 90 replaces it while 70 and 80 change nothing;
        // on the other kind only 70 would. An equal value keeps the old report time and with it
        // the place in a tie. A row left unchanged still steps to SQLITE_DONE.
        row.Bind(1, id).Bind(2, playerId).Bind(3, period).Bind(4, value);
        row.Bind(5, engine::Time::WallNow()).Bind(6, std::int64_t{higher ? 1 : 0});
        if (row.Step() != SQLITE_DONE) return sqlite3_errmsg(m_db);
    }
    return "";
}

}  // namespace platform
