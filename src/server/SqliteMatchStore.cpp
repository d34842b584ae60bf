#include "server/SqliteMatchStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/SqliteTransaction.h"

namespace server {

namespace {

// Matches are listed in the order of their rowids, which is the order they were made in:
// a new row takes a rowid above every row still there.
constexpr const char* kSchema =
    "PRAGMA foreign_keys = ON;"
    "CREATE TABLE IF NOT EXISTS matches ("
    " id INTEGER NOT NULL UNIQUE, name TEXT NOT NULL, size INTEGER NOT NULL,"
    " listed INTEGER NOT NULL, host_address TEXT NOT NULL, host_port INTEGER NOT NULL,"
    " host_node INTEGER NOT NULL, host_token TEXT NOT NULL, nodes INTEGER NOT NULL,"
    " expires INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS matches_by_name ON matches (name);"
    "CREATE INDEX IF NOT EXISTS matches_by_expiry ON matches (expires);"
    "CREATE TABLE IF NOT EXISTS nodes ("
    " match_id INTEGER NOT NULL REFERENCES matches (id) ON DELETE CASCADE,"
    " node_id INTEGER NOT NULL, token TEXT NOT NULL, PRIMARY KEY (match_id, node_id))"
    " WITHOUT ROWID;";

// SQLite integers are signed; ids keep their 64 bits either way.
std::int64_t AsColumn(std::uint64_t id) {
    return static_cast<std::int64_t>(id);
}

std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr ? text : "";
}

}  // namespace

// One use of a prepared statement: reset, with its values cleared, at the end of its scope.
class SqliteMatchStore::Statement {
  public:
    Statement(sqlite3_stmt* statement, int rc) : m_p(statement), m_nRc(rc) {}
    ~Statement() {
        if (m_p == nullptr) return;
        sqlite3_reset(m_p);
        sqlite3_clear_bindings(m_p);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return m_nRc == SQLITE_OK; }
    Statement& Bind(int index, std::int64_t value) {
        if (Ok()) m_nRc = sqlite3_bind_int64(m_p, index, value);
        return *this;
    }
    Statement& Bind(int index, const std::string& value) {
        if (Ok()) {
            m_nRc = sqlite3_bind_text(m_p, index, value.data(), static_cast<int>(value.size()),
                                      SQLITE_TRANSIENT);
        }
        return *this;
    }
    // True on a row; false at the end or on failure (then Ok() is false).
    bool Step() {
        if (!Ok()) return false;
        const int rc = sqlite3_step(m_p);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) m_nRc = rc;
        return false;
    }
    sqlite3_stmt* Get() const { return m_p; }

  private:
    sqlite3_stmt* m_p = nullptr;
    int m_nRc = SQLITE_OK;
};

std::unique_ptr<SqliteMatchStore> SqliteMatchStore::Open(const std::string& path,
                                                         std::chrono::milliseconds expiry,
                                                         std::string& error) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<SqliteMatchStore>(new SqliteMatchStore(db, path, expiry));
}

SqliteMatchStore::SqliteMatchStore(sqlite3* db, std::string path, std::chrono::milliseconds expiry)
    : m_db(db), m_strPath(std::move(path)), m_expiry(expiry) {}

SqliteMatchStore::~SqliteMatchStore() {
    for (const auto& [sql, statement] : m_statements) sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

SqliteMatchStore::Statement SqliteMatchStore::Prepare(const char* sql) {
    sqlite3_stmt*& statement = m_statements[sql];
    if (statement != nullptr) return {statement, SQLITE_OK};
    const int rc =
        sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        m_statements.erase(sql);
        return {nullptr, rc};
    }
    return {statement, SQLITE_OK};
}

std::int64_t SqliteMatchStore::Now() const {
    // Wall time, so that a database file kept across restarts still expires its matches.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void SqliteMatchStore::LogFailure(const char* what) const {
    engine::Log::Error("## tekko-server: {} failed in {}: {}", what, m_strPath,
                       sqlite3_errmsg(m_db));
}

StoreStatus SqliteMatchStore::Create(const NewMatch& match) {
    const std::lock_guard lock(m_mutex);
    // Expired matches go when new ones come, which bounds the table by the busiest minute.
    engine::SqliteTransaction transaction(m_db);
    if (!transaction.Open()) {
        LogFailure("create");
        return StoreStatus::Failed;
    }
    Statement purge = Prepare("DELETE FROM matches WHERE expires <= ?");
    purge.Bind(1, Now()).Step();
    if (!purge.Ok()) {
        LogFailure("create");
        return StoreStatus::Failed;
    }
    Statement insert = Prepare(
        "INSERT INTO matches (id, name, size, listed, host_address, host_port,"
        " host_node, host_token, nodes, expires)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?)");
    insert.Bind(1, AsColumn(match.id))
        .Bind(2, match.name)
        .Bind(3, match.size)
        .Bind(4, match.listed ? 1 : 0)
        .Bind(5, match.hostAddress)
        .Bind(6, match.hostPort)
        .Bind(7, AsColumn(match.hostNode))
        .Bind(8, match.hostTokenHash)
        .Bind(9, ExpiresAt())
        .Step();
    Statement node = Prepare("INSERT INTO nodes (match_id, node_id, token) VALUES (?, ?, ?)");
    node.Bind(1, AsColumn(match.id))
        .Bind(2, AsColumn(match.hostNode))
        .Bind(3, match.hostTokenHash)
        .Step();
    if (!insert.Ok() || !node.Ok() || !transaction.Commit()) {
        LogFailure("create");
        return StoreStatus::Failed;
    }
    return StoreStatus::Done;
}

std::optional<std::vector<MatchSummary>> SqliteMatchStore::List(const std::string& name, int page,
                                                                int pageSize) {
    const std::lock_guard lock(m_mutex);
    Statement select = Prepare(
        "SELECT id, size, nodes FROM matches"
        " WHERE name = ? AND listed = 1 AND nodes < size AND expires > ?"
        " ORDER BY rowid LIMIT ? OFFSET ?");
    select.Bind(1, name).Bind(2, Now()).Bind(3, pageSize).Bind(4, std::int64_t{page} * pageSize);
    std::vector<MatchSummary> matches;
    while (select.Step()) {
        matches.push_back({static_cast<std::uint64_t>(sqlite3_column_int64(select.Get(), 0)), name,
                           sqlite3_column_int(select.Get(), 1),
                           sqlite3_column_int(select.Get(), 2)});
    }
    if (!select.Ok()) {
        LogFailure("list");
        return std::nullopt;
    }
    return matches;
}

JoinResult SqliteMatchStore::Join(std::uint64_t id, std::uint64_t node,
                                  const std::string& tokenHash) {
    const std::lock_guard lock(m_mutex);
    JoinResult result;
    engine::SqliteTransaction transaction(m_db);
    if (!transaction.Open()) {
        LogFailure("join");
        return result;
    }
    Statement select = Prepare(
        "SELECT size, nodes, host_address, host_port FROM matches"
        " WHERE id = ? AND listed = 1 AND expires > ?");
    select.Bind(1, AsColumn(id)).Bind(2, Now());
    result.status = MatchRow(select, "join");
    if (result.status != StoreStatus::Done) return result;
    if (sqlite3_column_int(select.Get(), 1) >= sqlite3_column_int(select.Get(), 0)) {
        result.status = StoreStatus::Full;
        return result;
    }
    result.hostAddress = Text(select.Get(), 2);
    result.hostPort = sqlite3_column_int(select.Get(), 3);
    Statement insert = Prepare("INSERT INTO nodes (match_id, node_id, token) VALUES (?, ?, ?)");
    insert.Bind(1, AsColumn(id)).Bind(2, AsColumn(node)).Bind(3, tokenHash).Step();
    Statement count = Prepare("UPDATE matches SET nodes = nodes + 1 WHERE id = ?");
    count.Bind(1, AsColumn(id)).Step();
    if (!insert.Ok() || !count.Ok() || !transaction.Commit()) {
        LogFailure("join");
        return {};
    }
    return result;
}

MatchAccess SqliteMatchStore::Access(std::uint64_t id, std::uint64_t node) {
    const std::lock_guard lock(m_mutex);
    MatchAccess access;
    Statement select = Prepare(
        "SELECT m.host_node, m.host_token, n.token FROM matches m"
        " LEFT JOIN nodes n ON n.match_id = m.id AND n.node_id = ?"
        " WHERE m.id = ? AND m.expires > ?");
    select.Bind(1, AsColumn(node)).Bind(2, AsColumn(id)).Bind(3, Now());
    access.status = MatchRow(select, "token check");
    if (access.status != StoreStatus::Done) return access;
    access.hostNode = static_cast<std::uint64_t>(sqlite3_column_int64(select.Get(), 0));
    access.hostTokenHash = Text(select.Get(), 1);
    if (sqlite3_column_type(select.Get(), 2) != SQLITE_NULL) {
        access.nodeTokenHash = Text(select.Get(), 2);
    }
    return access;
}

StoreStatus SqliteMatchStore::MatchRow(Statement& select, const char* what) {
    if (select.Step()) return StoreStatus::Done;
    if (select.Ok()) return StoreStatus::Missing;
    LogFailure(what);
    return StoreStatus::Failed;
}

StoreStatus SqliteMatchStore::Change(const char* sql, std::uint64_t id,
                                     std::optional<std::int64_t> value) {
    Statement statement = Prepare(sql);
    statement.Bind(1, AsColumn(id)).Bind(2, Now());
    if (value) statement.Bind(3, *value);
    statement.Step();
    if (!statement.Ok()) {
        LogFailure("update");
        return StoreStatus::Failed;
    }
    return sqlite3_changes(m_db) > 0 ? StoreStatus::Done : StoreStatus::Missing;
}

StoreStatus SqliteMatchStore::DropNode(std::uint64_t id, std::uint64_t node) {
    const std::lock_guard lock(m_mutex);
    engine::SqliteTransaction transaction(m_db);
    if (!transaction.Open()) {
        LogFailure("drop node");
        return StoreStatus::Failed;
    }
    const StoreStatus dropped = Change(
        "DELETE FROM nodes WHERE match_id = ?1 AND node_id = ?3"
        " AND EXISTS (SELECT 1 FROM matches WHERE id = ?1 AND expires > ?2)",
        id, AsColumn(node));
    if (dropped != StoreStatus::Done) return dropped;
    const StoreStatus counted = Change(
        "UPDATE matches SET nodes = nodes - 1 WHERE id = ? AND expires > ?", id, std::nullopt);
    if (counted != StoreStatus::Done || !transaction.Commit()) {
        LogFailure("drop node");
        return StoreStatus::Failed;
    }
    return StoreStatus::Done;
}

StoreStatus SqliteMatchStore::SetListed(std::uint64_t id, bool listed) {
    const std::lock_guard lock(m_mutex);
    return Change("UPDATE matches SET listed = ?3 WHERE id = ?1 AND expires > ?2", id,
                  listed ? 1 : 0);
}

StoreStatus SqliteMatchStore::Destroy(std::uint64_t id) {
    const std::lock_guard lock(m_mutex);
    return Change("DELETE FROM matches WHERE id = ?1 AND expires > ?2", id, std::nullopt);
}

StoreStatus SqliteMatchStore::Refresh(std::uint64_t id) {
    const std::lock_guard lock(m_mutex);
    return Change("UPDATE matches SET expires = ?3 WHERE id = ?1 AND expires > ?2", id,
                  ExpiresAt());
}

}  // namespace server
