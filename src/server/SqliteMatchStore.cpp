/*
 * Keeps matches and their nodes in two tables, with each match's node count stored in its own row
 * beside the node rows. Operations on the tables take m_mutex before they use the shared
 * connection; the private helpers MatchRow and Change count on the caller holding it. Creating a
 * match, joining it and dropping a node touch both tables, so they run in a transaction that keeps
 * the count and the node rows in step. Lookups compare expires with the current time, so an
 * expired match reads as missing even while its row is still there.
 */
#include "server/SqliteMatchStore.h"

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
    // The cast keeps the bit pattern: an id of 0xFFFFFFFFFFFFFFFF is stored as -1, and the cast
    // back in List and Access gives the same id. The SQL compares ids only for equality, so the
    // changed sign does not matter.
    return static_cast<std::int64_t>(id);
}

}  // namespace

std::unique_ptr<SqliteMatchStore> SqliteMatchStore::Open(const std::string& path,
                                                         std::chrono::milliseconds expiry,
                                                         std::string& error) {
    std::unique_ptr<SqliteDatabase> db = SqliteDatabase::Open(path, kSchema, error);
    if (!db) return nullptr;
    return std::unique_ptr<SqliteMatchStore>(new SqliteMatchStore(std::move(db), expiry));
}

SqliteMatchStore::SqliteMatchStore(std::unique_ptr<SqliteDatabase> db,
                                   std::chrono::milliseconds expiry)
    : m_db(std::move(db)), m_expiry(expiry) {}

SqliteMatchStore::~SqliteMatchStore() = default;

// Milliseconds since the epoch, the unit of the expires column and m_expiry: at 1,000,000 with an
// expiry of 60,000, ExpiresAt() gives 1,060,000.
std::int64_t SqliteMatchStore::Now() const {
    // Wall time, so that a database file kept across restarts still expires its matches.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

StoreStatus SqliteMatchStore::Create(const NewMatch& match) {
    const std::lock_guard lock(m_mutex);
    // Expired matches go when new ones come, which bounds the table by the busiest minute.
    engine::SqliteTransaction transaction(m_db->Get());
    if (!transaction.Open()) {
        m_db->LogFailure("create");
        return StoreStatus::Failed;
    }
    // A match is expired from the very millisecond in its expires column; lookups ask for expires
    // > ?, the exact opposite, so no row is both purged and live. Node rows go with their match
    // through the cascade.
    SqliteDatabase::Statement purge = m_db->Prepare("DELETE FROM matches WHERE expires <= ?");
    purge.Bind(1, Now()).Step();
    if (!purge.Ok()) {
        m_db->LogFailure("create");
        return StoreStatus::Failed;
    }
    // The node count starts as the literal 1, for the host, so expires is the ninth bound value
    // although it is the tenth column.
    SqliteDatabase::Statement insert = m_db->Prepare(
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
    // The host gets a node row of its own, which agrees with the starting count of 1. The foreign
    // key needs the matches row to be there first.
    SqliteDatabase::Statement node =
        m_db->Prepare("INSERT INTO nodes (match_id, node_id, token) VALUES (?, ?, ?)");
    node.Bind(1, AsColumn(match.id))
        .Bind(2, AsColumn(match.hostNode))
        .Bind(3, match.hostTokenHash)
        .Step();
    // An id already in the table breaks the UNIQUE rule and ends as Failed, like any other failure
    // here.
    if (!insert.Ok() || !node.Ok() || !transaction.Commit()) {
        m_db->LogFailure("create");
        return StoreStatus::Failed;
    }
    return StoreStatus::Done;
}

std::optional<std::vector<MatchSummary>> SqliteMatchStore::List(const std::string& name, int page,
                                                                int pageSize) {
    const std::lock_guard lock(m_mutex);
    SqliteDatabase::Statement select = m_db->Prepare(
        "SELECT id, size, nodes FROM matches"
        " WHERE name = ? AND listed = 1 AND nodes < size AND expires > ?"
        " ORDER BY rowid LIMIT ? OFFSET ?");
    // Pages count from 0: page 2 with 20 per page skips 40 rows. Widening page first makes the
    // product 64-bit, so a large page number cannot overflow int.
    select.Bind(1, name).Bind(2, Now()).Bind(3, pageSize).Bind(4, std::int64_t{page} * pageSize);
    std::vector<MatchSummary> matches;
    while (select.Step()) {
        matches.push_back({static_cast<std::uint64_t>(select.Int(0)), name,
                           sqlite3_column_int(select.Get(), 1),
                           sqlite3_column_int(select.Get(), 2)});
    }
    // Step() returns false both at the end and on failure, so Ok() decides; a failure part way
    // drops the rows gathered so far instead of returning a short list.
    if (!select.Ok()) {
        m_db->LogFailure("list");
        return std::nullopt;
    }
    return matches;
}

JoinResult SqliteMatchStore::Join(std::uint64_t id, std::uint64_t node,
                                  const std::string& tokenHash) {
    const std::lock_guard lock(m_mutex);
    JoinResult result;
    engine::SqliteTransaction transaction(m_db->Get());
    if (!transaction.Open()) {
        m_db->LogFailure("join");
        return result;
    }
    SqliteDatabase::Statement select = m_db->Prepare(
        "SELECT size, nodes, host_address, host_port FROM matches"
        " WHERE id = ? AND listed = 1 AND expires > ?");
    select.Bind(1, AsColumn(id)).Bind(2, Now());
    result.status = MatchRow(select, "join");
    if (result.status != StoreStatus::Done) return result;
    // The count is read in the same transaction that raises it, so two joins cannot both take the
    // last place: with size 2 and nodes 1, the first join makes it 2 and the next finds 2 >= 2 and
    // gets Full.
    if (sqlite3_column_int(select.Get(), 1) >= sqlite3_column_int(select.Get(), 0)) {
        result.status = StoreStatus::Full;
        return result;
    }
    result.hostAddress = select.Text(2);
    result.hostPort = sqlite3_column_int(select.Get(), 3);
    SqliteDatabase::Statement insert =
        m_db->Prepare("INSERT INTO nodes (match_id, node_id, token) VALUES (?, ?, ?)");
    // A node already in the match breaks the primary key (match_id, node_id), so a repeated join
    // fails and its raised count is not committed.
    insert.Bind(1, AsColumn(id)).Bind(2, AsColumn(node)).Bind(3, tokenHash).Step();
    SqliteDatabase::Statement count =
        m_db->Prepare("UPDATE matches SET nodes = nodes + 1 WHERE id = ?");
    count.Bind(1, AsColumn(id)).Step();
    if (!insert.Ok() || !count.Ok() || !transaction.Commit()) {
        m_db->LogFailure("join");
        // By now result holds Done and the host's address, so a fresh one is returned in its
        // place.
        return {};
    }
    return result;
}

MatchAccess SqliteMatchStore::Access(std::uint64_t id, std::uint64_t node) {
    const std::lock_guard lock(m_mutex);
    MatchAccess access;
    // The LEFT JOIN still gives a row when the node is not in the match, so the caller gets the
    // host's hash and nodeTokenHash is left unset. Unlisted matches are found too, unlike in Join.
    SqliteDatabase::Statement select = m_db->Prepare(
        "SELECT m.host_node, m.host_token, n.token FROM matches m"
        " LEFT JOIN nodes n ON n.match_id = m.id AND n.node_id = ?"
        " WHERE m.id = ? AND m.expires > ?");
    select.Bind(1, AsColumn(node)).Bind(2, AsColumn(id)).Bind(3, Now());
    access.status = MatchRow(select, "token check");
    if (access.status != StoreStatus::Done) return access;
    access.hostNode = static_cast<std::uint64_t>(select.Int(0));
    access.hostTokenHash = select.Text(1);
    if (sqlite3_column_type(select.Get(), 2) != SQLITE_NULL) {
        access.nodeTokenHash = select.Text(2);
    }
    return access;
}

StoreStatus SqliteMatchStore::MatchRow(SqliteDatabase::Statement& select, const char* what) {
    if (select.Step()) return StoreStatus::Done;
    if (select.Ok()) return StoreStatus::Missing;
    m_db->LogFailure(what);
    return StoreStatus::Failed;
}

// The SQL must take the id as parameter 1 and the current time as 2; value becomes 3 only when
// given. The held m_mutex also matters for sqlite3_changes(), which reports on the connection's
// latest change.
StoreStatus SqliteMatchStore::Change(const char* sql, std::uint64_t id,
                                     std::optional<std::int64_t> value) {
    SqliteDatabase::Statement statement = m_db->Prepare(sql);
    statement.Bind(1, AsColumn(id)).Bind(2, Now());
    if (value) statement.Bind(3, *value);
    statement.Step();
    if (!statement.Ok()) {
        m_db->LogFailure("update");
        return StoreStatus::Failed;
    }
    return sqlite3_changes(m_db->Get()) > 0 ? StoreStatus::Done : StoreStatus::Missing;
}

StoreStatus SqliteMatchStore::DropNode(std::uint64_t id, std::uint64_t node) {
    const std::lock_guard lock(m_mutex);
    engine::SqliteTransaction transaction(m_db->Get());
    if (!transaction.Open()) {
        m_db->LogFailure("drop node");
        return StoreStatus::Failed;
    }
    // The node goes first: when no row is deleted, Missing is returned and the count stays, so
    // dropping a node twice lowers it once.
    const StoreStatus dropped = Change(
        "DELETE FROM nodes WHERE match_id = ?1 AND node_id = ?3"
        " AND EXISTS (SELECT 1 FROM matches WHERE id = ?1 AND expires > ?2)",
        id, AsColumn(node));
    if (dropped != StoreStatus::Done) return dropped;
    const StoreStatus counted = Change(
        "UPDATE matches SET nodes = nodes - 1 WHERE id = ? AND expires > ?", id, std::nullopt);
    // Each Change reads the clock anew, so a match that expires between the two gives Missing
    // here; that is reported as Failed and the delete is not committed.
    if (counted != StoreStatus::Done || !transaction.Commit()) {
        m_db->LogFailure("drop node");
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
    // The new expiry counts from now, not from the old one. A match already expired cannot be
    // revived: the WHERE clause skips it and the result is Missing.
    return Change("UPDATE matches SET expires = ?3 WHERE id = ?1 AND expires > ?2", id,
                  ExpiresAt());
}

}  // namespace server
