// tekko-server's connections to one Redis server: a pool that serves any number of request
// threads, each script run on a connection of its own. Every store that keeps its data in
// Redis runs its Lua scripts through one of these.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace server {

class RedisClient {
  public:
    using Reply = std::unique_ptr<redisReply, void (*)(void*)>;

    // Null, with error set, when the Redis server does not answer.
    static std::unique_ptr<RedisClient> Open(const std::string& host, int port, std::string& error);
    ~RedisClient();
    RedisClient(const RedisClient&) = delete;
    RedisClient& operator=(const RedisClient&) = delete;

    // "redis HOST:PORT", for the start-up line and the log.
    std::string Describe() const;
    // Runs a script; null (logged) when Redis failed or answered with an error. Keys and
    // arguments travel as the command's own arguments, never inside its text.
    Reply Run(const std::string& script, const std::vector<std::string>& keys,
              const std::vector<std::string>& args);

  private:
    RedisClient(std::string host, int port) : m_strHost(std::move(host)), m_nPort(port) {}
    redisContext* Connect(std::string& error) const;

    std::string m_strHost;
    int m_nPort;
    // hiredis connections serve one thread at a time; idle ones wait here.
    std::mutex m_mutex;
    std::vector<redisContext*> m_idle;
};

}  // namespace server
