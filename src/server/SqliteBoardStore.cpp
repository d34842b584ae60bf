/*
 * Keeps players and their best scores in SQLite and answers rank questions from them. Each public
 * operation holds m_mutex for its whole length, because they share one connection and its cached
 * statements; the two that write, SignIn and Report, also run in a transaction so that their reads
 * and writes belong together. A report is written to the all-time standing and to its week's, each
 * only where it beats the player's row. Page, Entry and Report agree on ranks because all order
 * rows by rank key and then by counter.
 */
#include "server/SqliteBoardStore.h"

#include <optional>
#include <tuple>
#include <utility>

#include "engine/prefs/SqliteTransaction.h"

namespace server {

namespace {

// The primary key of scores allows one row per player in each standing. scores_by_rank serves the
// ordering in Page and the count in RankOf, scores_by_reached the search for the highest counter,
// and scores_by_period the purge in Report.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players ("
    " id TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL, token TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS scores ("
    " board TEXT NOT NULL, period INTEGER NOT NULL, player TEXT NOT NULL,"
    " value INTEGER NOT NULL, rank_key INTEGER NOT NULL, reached INTEGER NOT NULL,"
    " PRIMARY KEY (board, period, player)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (board, period, rank_key, reached);"
    "CREATE INDEX IF NOT EXISTS scores_by_reached ON scores (reached);"
    "CREATE INDEX IF NOT EXISTS scores_by_period ON scores (period);";

// A week's standing is no longer asked for once the week is over; its rows go when a report
// comes this many weeks later.
constexpr std::int64_t kWeeksKept = 3;

// A smaller key is a better score. Where higher is better, 500 becomes -500 and sorts before -300;
// elsewhere the value is its own key.
std::int64_t RankKey(const Board& board, std::int64_t value) {
    return board.higherIsBetter ? -value : value;
}

}  // namespace

std::unique_ptr<SqliteBoardStore> SqliteBoardStore::Open(const std::string& path,
                                                         std::string& error) {
    std::unique_ptr<SqliteDatabase> db = SqliteDatabase::Open(path, kSchema, error);
    if (!db) return nullptr;
    return std::unique_ptr<SqliteBoardStore>(new SqliteBoardStore(std::move(db)));
}

PlayerRecord SqliteBoardStore::Player(const std::string& playerId) {
    const std::lock_guard lock(m_mutex);
    SqliteDatabase::Statement select = m_db->Prepare("SELECT token FROM players WHERE id = ?");
    select.Bind(1, playerId);
    if (select.Step()) return {StoreStatus::Done, select.Text(0)};
    // Step returns false both for no row and for an error; Ok tells an unknown player from a
    // failed query.
    if (select.Ok()) return {StoreStatus::Missing, {}};
    m_db->LogFailure("player");
    return {};
}

// Replaces the token only if the stored hash is still previousHash, so of two sign-ins that start
// from the same old token just one succeeds. A player without a row counts as having an empty
// hash, so a first sign-in must pass an empty previousHash. A mismatch answers Missing and changes
// nothing.
StoreStatus SqliteBoardStore::SignIn(const std::string& playerId, const std::string& name,
                                     const std::string& tokenHash,
                                     const std::string& previousHash) {
    const std::lock_guard lock(m_mutex);
    engine::SqliteTransaction transaction(m_db->Get());
    if (!transaction.Open()) {
        m_db->LogFailure("sign-in");
        return StoreStatus::Failed;
    }
    std::string stored;
    {
        // The braces end this statement early: its destructor resets it, so the read is not still
        // open during the write and commit.
        SqliteDatabase::Statement select = m_db->Prepare("SELECT token FROM players WHERE id = ?");
        select.Bind(1, playerId);
        if (select.Step()) stored = select.Text(0);
        if (!select.Ok()) {
            m_db->LogFailure("sign-in");
            return StoreStatus::Failed;
        }
    }
    if (stored != previousHash) return StoreStatus::Missing;
    SqliteDatabase::Statement upsert = m_db->Prepare(
        "INSERT INTO players (id, name, token) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (id) DO UPDATE SET name = excluded.name, token = excluded.token");
    upsert.Bind(1, playerId).Bind(2, name).Bind(3, tokenHash).Step();
    if (!upsert.Ok() || !transaction.Commit()) {
        m_db->LogFailure("sign-in");
        return StoreStatus::Failed;
    }
    return StoreStatus::Done;
}

// Counts the rows ahead of the given key and counter and adds one. With rows (-500, 9), (-300, 4)
// and (-300, 7), the last has two ahead of it and ranks 3. It takes no lock, so the caller must
// hold m_mutex; locking here again would deadlock. A real rank is at least 1, which leaves 0 free
// to mean failure.
std::int64_t SqliteBoardStore::RankOf(const Board& board, std::int64_t period, std::int64_t key,
                                      std::int64_t reached) {
    SqliteDatabase::Statement count = m_db->Prepare(
        "SELECT COUNT(*) FROM scores WHERE board = ?1 AND period = ?2"
        " AND (rank_key < ?3 OR (rank_key = ?3 AND reached < ?4))");
    count.Bind(1, board.id).Bind(2, period).Bind(3, key).Bind(4, reached);
    if (!count.Step()) {
        m_db->LogFailure("rank");
        return 0;
    }
    return count.Int(0) + 1;
}

// Purges old weeks, draws a counter, updates both standings and then ranks the player's all-time
// best, all in one transaction. The status becomes Done only after the commit, so an early return
// does not report success.
ReportResult SqliteBoardStore::Report(const Board& board, std::int64_t week,
                                      const std::string& playerId, std::int64_t value) {
    const std::lock_guard lock(m_mutex);
    ReportResult result;
    engine::SqliteTransaction transaction(m_db->Get());
    if (!transaction.Open()) {
        m_db->LogFailure("report");
        return result;
    }
    const std::int64_t key = RankKey(board, value);
    std::int64_t reached = 0;
    {
        // For week 100 this deletes weeks 1 to 97 and keeps 98 onwards. The lower bound of 1
        // spares periods below it, and in weeks 1 to 3 the range is empty.
        SqliteDatabase::Statement purge =
            m_db->Prepare("DELETE FROM scores WHERE period BETWEEN 1 AND ?");
        purge.Bind(1, week - kWeeksKept).Step();
        if (!purge.Ok()) {
            m_db->LogFailure("report");
            return result;
        }
    }
    {
        SqliteDatabase::Statement next =
            m_db->Prepare("SELECT IFNULL(MAX(reached), 0) + 1 FROM scores");
        if (!next.Step()) {
            m_db->LogFailure("report");
            return result;
        }
        reached = next.Int(0);
    }
    // Assumes the report is the new all-time best; the loop puts the stored row's pair here if
    // that one stands.
    std::int64_t allTimeKey = key;
    std::int64_t allTimeReached = reached;
    for (const std::int64_t period : {kAllTime, week}) {
        std::optional<std::pair<std::int64_t, std::int64_t>> row;  // its key and counter
        {
            SqliteDatabase::Statement select = m_db->Prepare(
                "SELECT rank_key, reached FROM scores"
                " WHERE board = ? AND period = ? AND player = ?");
            select.Bind(1, board.id).Bind(2, period).Bind(3, playerId);
            if (select.Step()) row.emplace(select.Int(0), select.Int(1));
            if (!select.Ok()) {
                m_db->LogFailure("report");
                return result;
            }
        }
        // An equal score leaves the row alone, so the player keeps the earlier counter and the
        // place it earned among ties. With 500 stored and 300 reported where higher is better,
        // -500 <= -300 and the row stays.
        if (row && row->first <= key) {
            if (period == kAllTime) std::tie(allTimeKey, allTimeReached) = *row;
            continue;
        }
        SqliteDatabase::Statement upsert = m_db->Prepare(
            "INSERT INTO scores (board, period, player, value, rank_key, reached)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (board, period, player) DO UPDATE"
            " SET value = excluded.value, rank_key = excluded.rank_key,"
            " reached = excluded.reached");
        upsert.Bind(1, board.id)
            .Bind(2, period)
            .Bind(3, playerId)
            .Bind(4, value)
            .Bind(5, key)
            .Bind(6, reached)
            .Step();
        if (!upsert.Ok()) {
            m_db->LogFailure("report");
            return result;
        }
        // Set when either standing changed: a score can be the week's best without beating the
        // all-time one.
        result.kept = true;
    }
    // Runs inside the transaction, so it sees the rows just written. The player's own row is not
    // counted, because RankOf compares strictly.
    result.rank = RankOf(board, kAllTime, allTimeKey, allTimeReached);
    if (result.rank == 0 || !transaction.Commit()) {
        m_db->LogFailure("report");
        // A fresh result, so that kept and rank from an uncommitted report do not reach the
        // caller.
        return {};
    }
    result.status = StoreStatus::Done;
    return result;
}

std::optional<std::vector<BoardEntry>> SqliteBoardStore::Page(const Board& board,
                                                              std::int64_t period,
                                                              std::int64_t from, int size) {
    const std::lock_guard lock(m_mutex);
    SqliteDatabase::Statement select = m_db->Prepare(
        "SELECT s.value, s.player, p.name FROM scores s JOIN players p ON p.id = s.player"
        " WHERE s.board = ? AND s.period = ? ORDER BY s.rank_key, s.reached LIMIT ? OFFSET ?");
    // from is a 1-based rank and OFFSET counts skipped rows: from 11 with size 10 skips 10 and
    // reads ranks 11 to 20.
    select.Bind(1, board.id).Bind(2, period).Bind(3, size).Bind(4, from - 1);
    std::vector<BoardEntry> entries;
    while (select.Step()) {
        // The rank comes from the position: with from 11, the third row finds two entries already
        // stored and gets 13. A page past the end gives an empty list, unlike a failure, which
        // gives nullopt.
        entries.push_back({from + static_cast<std::int64_t>(entries.size()), select.Int(0),
                           select.Text(1), select.Text(2)});
    }
    if (!select.Ok()) {
        m_db->LogFailure("scores");
        return std::nullopt;
    }
    return entries;
}

EntryResult SqliteBoardStore::Entry(const Board& board, std::int64_t period,
                                    const std::string& playerId) {
    const std::lock_guard lock(m_mutex);
    EntryResult result;
    SqliteDatabase::Statement select = m_db->Prepare(
        "SELECT s.value, s.rank_key, s.reached, p.name FROM scores s"
        " JOIN players p ON p.id = s.player"
        " WHERE s.board = ? AND s.period = ? AND s.player = ?");
    select.Bind(1, board.id).Bind(2, period).Bind(3, playerId);
    if (!select.Step()) {
        if (!select.Ok()) {
            m_db->LogFailure("entry");
            return result;
        }
        // Having no row in this standing is a valid answer: Done, with entry left unset.
        result.status = StoreStatus::Done;
        return result;
    }
    // RankOf runs a different statement, so select stays on its row and its value and name can
    // still be read below.
    const std::int64_t rank = RankOf(board, period, select.Int(1), select.Int(2));
    if (rank == 0) return result;
    result.entry = BoardEntry{rank, select.Int(0), playerId, select.Text(3)};
    result.status = StoreStatus::Done;
    return result;
}

}  // namespace server
