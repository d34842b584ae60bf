// One SQLite database of tekko-server's embedded stores, in memory or in a file: its
// connection and its prepared statements, each prepared on its first use and kept. The
// connection is not locked here; each store serves its request threads in turn.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace server {

class SqliteDatabase {
  public:
    // One use of a prepared statement: reset, with its values cleared, at the end of its scope.
    class Statement {
      public:
        Statement(sqlite3_stmt* statement, int rc) : m_p(statement), m_nRc(rc) {}
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        bool Ok() const { return m_nRc == SQLITE_OK; }
        Statement& Bind(int index, std::int64_t value);
        Statement& Bind(int index, const std::string& value);
        // True on a row; false at the end or on failure (then Ok() is false).
        bool Step();
        std::int64_t Int(int column) const { return sqlite3_column_int64(m_p, column); }
        std::string Text(int column) const;
        bool IsNull(int column) const { return sqlite3_column_type(m_p, column) == SQLITE_NULL; }
        sqlite3_stmt* Get() const { return m_p; }

      private:
        sqlite3_stmt* m_p = nullptr;
        int m_nRc = SQLITE_OK;
    };

    // path ":memory:" keeps the data only while the server runs. Runs schema on the opened
    // database; null, with error set, when either fails.
    static std::unique_ptr<SqliteDatabase> Open(const std::string& path, const char* schema,
                                                std::string& error);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* Get() const { return m_db; }
    const std::string& Path() const { return m_strPath; }
    // The statement of that text (a literal of ours), prepared on its first use and kept.
    Statement Prepare(const char* sql);
    void LogFailure(const char* what) const;

  private:
    SqliteDatabase(sqlite3* db, std::string path) : m_db(db), m_strPath(std::move(path)) {}

    sqlite3* m_db = nullptr;
    std::string m_strPath;
    std::unordered_map<const char*, sqlite3_stmt*> m_statements;
};

}  // namespace server
