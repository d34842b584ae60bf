// The shared board store: the players and standings live in one Redis server, so that
// several tekko-server processes behind one address see the same boards. Each operation is
// one Lua script, which Redis runs whole before any other command.
//
// Keys: tekko:player:<id> (a hash of name and token hash); per board and standing
// ("all", or "week:<W>") the sorted set tekko:board:<board>:<standing> of the players' rows and
// the hash tekko:board:<board>:<standing>:rows from player id to the player's member there.
// A row's score is its rank key (the value, negated on boards where higher is better, so that
// every standing reads in ascending order); its member is "<reached>:<value>:<player id>",
// where reached is the counter tekko:reached, 20 digits: rows of equal score rank in the
// order their values were reached. A week's keys go some weeks after it, once nothing asks
// for it any more.
#pragma once

#include <memory>
#include <string>

#include "server/BoardStore.h"
#include "server/RedisClient.h"

namespace server {

class RedisBoardStore final : public BoardStore {
  public:
    // Null, with error set, when the Redis server does not answer.
    static std::unique_ptr<RedisBoardStore> Open(const std::string& host, int port,
                                                 std::string& error);

    std::string Describe() const override { return m_redis->Describe(); }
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
    explicit RedisBoardStore(std::unique_ptr<RedisClient> redis) : m_redis(std::move(redis)) {}

    std::unique_ptr<RedisClient> m_redis;
};

}  // namespace server
