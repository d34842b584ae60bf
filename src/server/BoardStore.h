// Where tekko-server keeps its players and leaderboards: an embedded SQLite store for one
// server, or Redis for several servers behind one address. Each board has one standing of
// all time (period 0) and one of each week (the game's week number); a player has one row
// in each, holding the best value reported there by the board's order. Rows of equal value
// rank in the order their values were reached. Every operation may be called from any
// thread; a store that fails answers Failed after logging why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/BoardList.h"
#include "server/MatchStore.h"

namespace server {

// The standing of all time; a week's standing is its week number, 1 or more.
constexpr std::int64_t kAllTime = 0;

struct BoardEntry {
    std::int64_t rank = 0;  // 1-based
    std::int64_t value = 0;
    std::string playerId;
    std::string name;
};

struct PlayerRecord {
    StoreStatus status = StoreStatus::Failed;  // Missing: nobody signed in with the id yet
    std::string tokenHash;
};

struct ReportResult {
    StoreStatus status = StoreStatus::Failed;
    bool kept = false;      // the value bettered the player's row of all time or of the week
    std::int64_t rank = 0;  // the player's rank of all time afterwards
};

struct EntryResult {
    StoreStatus status = StoreStatus::Failed;
    std::optional<BoardEntry> entry;  // nothing when the player has no row there
};

class BoardStore {
  public:
    virtual ~BoardStore() = default;

    // The store's name for the start-up line ("sqlite :memory:", "redis 127.0.0.1:6379").
    virtual std::string Describe() const = 0;

    virtual PlayerRecord Player(const std::string& playerId) = 0;
    // Sets the player's name and token, if the stored token hash is still previousHash (empty:
    // the player is new). Missing when it is not: another sign-in came in between.
    virtual StoreStatus SignIn(const std::string& playerId, const std::string& name,
                               const std::string& tokenHash, const std::string& previousHash) = 0;
    // Keeps the value in the player's rows of all time and of that week where it betters them.
    virtual ReportResult Report(const Board& board, std::int64_t week, const std::string& playerId,
                                std::int64_t value) = 0;
    // Up to size entries of the standing from the 1-based rank on; nothing when the store
    // failed.
    virtual std::optional<std::vector<BoardEntry>> Page(const Board& board, std::int64_t period,
                                                        std::int64_t from, int size) = 0;
    virtual EntryResult Entry(const Board& board, std::int64_t period,
                              const std::string& playerId) = 0;
};

}  // namespace server
