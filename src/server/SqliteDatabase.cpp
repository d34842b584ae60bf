/*
 * Wraps one SQLite connection and a cache of prepared statements keyed by their SQL. Prepare lends
 * out a cached statement as a Statement, whose Bind calls and Step remember the first error, so a
 * caller can chain them and check Ok once. When the Statement goes out of scope it is reset for
 * the next borrower, so two with the same SQL must not be in use together.
 */
#include "server/SqliteDatabase.h"

#include "engine/core/Log.h"

namespace server {

SqliteDatabase::Statement::~Statement() {
    if (m_p == nullptr) return;
    // Only reset, not finalized: the cache owns the statement, and dropping the bindings keeps old
    // values out of its next use.
    sqlite3_reset(m_p);
    sqlite3_clear_bindings(m_p);
}

SqliteDatabase::Statement& SqliteDatabase::Statement::Bind(int index, std::int64_t value) {
    if (Ok()) m_nRc = sqlite3_bind_int64(m_p, index, value);
    return *this;
}

SqliteDatabase::Statement& SqliteDatabase::Statement::Bind(int index, const std::string& value) {
    if (Ok()) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive
        // this call.
        m_nRc = sqlite3_bind_text(m_p, index, value.data(), static_cast<int>(value.size()),
                                  SQLITE_TRANSIENT);
    }
    return *this;
}

bool SqliteDatabase::Statement::Step() {
    if (!Ok()) return false;
    const int rc = sqlite3_step(m_p);
    if (rc == SQLITE_ROW) return true;
    // The error is kept so that Ok can tell a failure from the end of the rows; both return false.
    if (rc != SQLITE_DONE) m_nRc = rc;
    return false;
}

std::string SqliteDatabase::Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_p, column));
    // A NULL column gives a null pointer, which std::string cannot be built from.
    return text != nullptr ? text : "";
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::string& path, const char* schema,
                                                     std::string& error) {
    sqlite3* db = nullptr;
    // With NOMUTEX SQLite does not lock the connection itself, so users must take turns on it, as
    // SqliteBoardStore does with its mutex.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        // A failed open can still leave a handle to release; its message is copied first because
        // closing frees it.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to two seconds for another connection's lock before giving up as busy.
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db, path));
}

SqliteDatabase::~SqliteDatabase() {
    // Statements go first, since sqlite3_close refuses to close a connection that still has some.
    for (const auto& [sql, statement] : m_statements) sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

SqliteDatabase::Statement SqliteDatabase::Prepare(const char* sql) {
    // A reference into the map, null for new SQL, so the prepare below fills the cache slot
    // directly.
    sqlite3_stmt*& statement = m_statements[sql];
    if (statement != nullptr) return {statement, SQLITE_OK};
    const int rc =
        sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        // Leaves no entry behind, so a later call with this SQL tries to prepare it again.
        m_statements.erase(sql);
        return {nullptr, rc};
    }
    return {statement, SQLITE_OK};
}

void SqliteDatabase::LogFailure(const char* what) const {
    engine::Log::Error("## tekko-server: {} failed in {}: {}", what, m_strPath,
                       sqlite3_errmsg(m_db));
}

}  // namespace server
