// The embedded match store: one SQLite database, in memory or in a file, for a single
// tekko-server. One connection serves every request thread in turn; a join runs in one
// immediate transaction, so that even servers sharing one file never over-fill a match.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "server/MatchStore.h"
#include "server/SqliteDatabase.h"

namespace server {

class SqliteMatchStore final : public MatchStore {
  public:
    // path ":memory:" keeps the matches only while the server runs. Null, with error set,
    // when the database cannot be opened.
    static std::unique_ptr<SqliteMatchStore> Open(const std::string& path,
                                                  std::chrono::milliseconds expiry,
                                                  std::string& error);
    ~SqliteMatchStore() override;
    SqliteMatchStore(const SqliteMatchStore&) = delete;
    SqliteMatchStore& operator=(const SqliteMatchStore&) = delete;

    std::string Describe() const override { return "sqlite " + m_db->Path(); }
    StoreStatus Create(const NewMatch& match) override;
    std::optional<std::vector<MatchSummary>> List(const std::string& name, int page,
                                                  int pageSize) override;
    JoinResult Join(std::uint64_t id, std::uint64_t node, const std::string& tokenHash) override;
    MatchAccess Access(std::uint64_t id, std::uint64_t node) override;
    StoreStatus DropNode(std::uint64_t id, std::uint64_t node) override;
    StoreStatus SetListed(std::uint64_t id, bool listed) override;
    StoreStatus Destroy(std::uint64_t id) override;
    StoreStatus Refresh(std::uint64_t id) override;

  private:
    SqliteMatchStore(std::unique_ptr<SqliteDatabase> db, std::chrono::milliseconds expiry);

    std::int64_t Now() const;
    std::int64_t ExpiresAt() const { return Now() + m_expiry.count(); }
    // Steps a query of one match to its row: Done on the row, Missing without one, else Failed.
    StoreStatus MatchRow(SqliteDatabase::Statement& select, const char* what);
    // Runs a statement that changes rows, bound to the match id (and the optional value):
    // Done, Missing when it changed none, else Failed.
    StoreStatus Change(const char* sql, std::uint64_t id, std::optional<std::int64_t> value);

    std::unique_ptr<SqliteDatabase> m_db;
    std::chrono::milliseconds m_expiry;
    std::mutex m_mutex;
};

}  // namespace server
