// The shared match store: the matches live in one Redis server, so that several tekko-server
// processes behind one address see and change the same matches. Each operation is one Lua
// script, which Redis runs whole before any other command: a join cannot over-fill a match
// even when two servers take its last place at once. Redis's own key expiry forgets a match
// whose host stopped refreshing it, whichever server the host talks to.
//
// Keys: tekko:match:<id> (a hash of the match), tekko:nodes:<id> (node id -> token hash) and
// tekko:room:<name> (the open matches of a name, in the order they were made, by the counter
// tekko:sequence).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/MatchStore.h"
#include "server/RedisClient.h"

namespace server {

class RedisMatchStore final : public MatchStore {
  public:
    // Null, with error set, when the Redis server does not answer.
    static std::unique_ptr<RedisMatchStore> Open(const std::string& host, int port,
                                                 std::chrono::milliseconds expiry,
                                                 std::string& error);
    ~RedisMatchStore() override;
    RedisMatchStore(const RedisMatchStore&) = delete;
    RedisMatchStore& operator=(const RedisMatchStore&) = delete;

    std::string Describe() const override;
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
    RedisMatchStore(std::unique_ptr<RedisClient> redis, std::chrono::milliseconds expiry);
    // A script on the match's keys, with the match id as its first argument, answering 1
    // (done) or 0 (no such match).
    StoreStatus RunOnMatch(const std::string& script, std::uint64_t id,
                           std::vector<std::string> args);

    std::unique_ptr<RedisClient> m_redis;
    std::chrono::milliseconds m_expiry;
};

}  // namespace server
