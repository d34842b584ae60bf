// The game services as the board tests meet them: one or two BoardServers in this process,
// each on its own HTTP host on a free loopback port, over one embedded store or over Redis
// (a redis-server of the test's own, shared by both servers as separate tekko-servers share
// it). Every server reads the one clock the test sets.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "LocalRedis.h"
#include "MatchDeployment.h"
#include "server/BoardServer.h"
#include "server/BoardStore.h"
#include "server/ServiceHost.h"

namespace server_tests {

class BoardDeployment {
  public:
    // boards: the board list, in the shape of the list file. One server on the embedded store,
    // two on Redis.
    BoardDeployment(StoreKind kind, const nlohmann::json& boards);
    ~BoardDeployment();
    BoardDeployment(const BoardDeployment&) = delete;
    BoardDeployment& operator=(const BoardDeployment&) = delete;

    bool Ready() const { return m_bReady; }
    const std::string& Problem() const { return m_strProblem; }
    int EntryPort() const { return m_servers.front()->port; }
    int OtherPort() const { return m_servers.back()->port; }
    void SetTime(std::chrono::system_clock::time_point now) { m_now = now; }

  private:
    struct Server {
        std::unique_ptr<server::BoardStore> store;
        server::ServiceHost host{4};
        std::unique_ptr<server::BoardServer> boards;
        int port = 0;
        std::thread thread;
    };
    bool Start(std::unique_ptr<server::BoardStore> store, const server::BoardList& boards);

    bool m_bReady = false;
    std::string m_strProblem;
    std::unique_ptr<LocalRedis> m_redis;
    std::atomic<std::chrono::system_clock::time_point> m_now{std::chrono::system_clock::now()};
    std::vector<std::unique_ptr<Server>> m_servers;
};

}  // namespace server_tests
