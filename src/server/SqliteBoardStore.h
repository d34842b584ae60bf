// The embedded board store: one SQLite database, in memory or in a file, for a single
// tekko-server. Each row keeps its rank key (the value, negated on boards where higher is
// better, so that every standing reads in ascending order) and a counter of when its value
// was reached, which orders rows of equal value. The rows of weeks long past are dropped as
// reports come in.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "server/BoardStore.h"
#include "server/SqliteDatabase.h"

namespace server {

class SqliteBoardStore final : public BoardStore {
  public:
    // Null, with error set, when the database cannot be opened.
    static std::unique_ptr<SqliteBoardStore> Open(const std::string& path, std::string& error);

    std::string Describe() const override { return "sqlite " + m_db->Path(); }
    PlayerRecord Player(const std::string& playerId) override;
    StoreStatus SignIn(const std::string& playerId, const std::string& name,
                       const std::string& tokenHash, const std::string& previousHash) override;
    ReportResult Report(const Board& board, std::int64_t week, const std::string& playerId,
                        std::int64_t value) override;
    std::optional<std::vector<BoardEntry>> Page(const Board& board, std::int64_t period,
                                                std::int64_t from, int size) override;
    EntryResult Entry(const Board& board, std::int64_t period,
                      const std::string& playerId) override;

  private:
    explicit SqliteBoardStore(std::unique_ptr<SqliteDatabase> db) : m_db(std::move(db)) {}

    // The player's 1-based rank in the standing, from the row's key and counter; 0 on failure.
    std::int64_t RankOf(const Board& board, std::int64_t period, std::int64_t key,
                        std::int64_t reached);

    std::unique_ptr<SqliteDatabase> m_db;
    std::mutex m_mutex;
};

}  // namespace server
