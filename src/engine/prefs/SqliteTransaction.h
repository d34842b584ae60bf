// An immediate SQLite transaction held for a scope: rolled back unless committed, also when
// the commit itself fails.
#pragma once

#include <sqlite3.h>

namespace engine {

class SqliteTransaction {
  public:
    explicit SqliteTransaction(sqlite3* db)
        : m_db(db),
          m_bOpen(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {}
    ~SqliteTransaction() {
        if (m_bOpen) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool Open() const { return m_bOpen; }
    bool Commit() {
        if (!m_bOpen || sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return false;
        }
        m_bOpen = false;
        return true;
    }

  private:
    sqlite3* m_db;
    bool m_bOpen;
};

}  // namespace engine
