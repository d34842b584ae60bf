/*
 * Starts a redis-server process on a free loopback port and waits until that port answers. A
 * missing program or a port that stays silent leaves m_bReady false and the reason in
 * m_strProblem.
 */
#include "LocalRedis.h"

#include <unistd.h>

#include <vector>

namespace server_tests {

namespace {

constexpr const char* kRedisServer = "/usr/bin/redis-server";

}  // namespace

LocalRedis::LocalRedis() {
    if (access(kRedisServer, X_OK) != 0) {
        m_strProblem = std::string(kRedisServer) + " is not installed (scripts/setup.sh)";
        return;
    }
    m_nPort = testing_support::FreeLoopbackPort();
    m_process = std::make_unique<testing_support::ChildProcess>(
        std::vector<std::string>{kRedisServer, "--port", std::to_string(m_nPort), "--bind",
                                 "127.0.0.1", "--save", "", "--appendonly", "no"},
        std::vector<std::string>{});
    // A started process does not listen at once, so the port is polled.
    if (!testing_support::Eventually([&] { return testing_support::PortAnswers(m_nPort); }, 5.0)) {
        m_strProblem = "redis-server did not start";
        return;
    }
    m_bReady = true;
}

}  // namespace server_tests
