// tekko-server as the tests meet it: one server on the embedded store, or two servers
// sharing one redis-server of the test's own, each on a free loopback port. Entry() and
// Other() are the two doors to the same matches (the same server when there is one).
#pragma once

#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LocalRedis.h"
#include "support/ChildProcess.h"
#include "support/TekkoServer.h"

namespace server_tests {

enum class StoreKind { Embedded, Redis };

// An answer of the service: its status and its body as JSON (null when it was not JSON).
struct Answer {
    int status = 0;
    nlohmann::json body;
};

class MatchDeployment {
  public:
    // Starts it and waits until every server answers; Ready() tells whether that worked.
    MatchDeployment(StoreKind kind, int expireSeconds);

    bool Ready() const { return m_bReady; }
    // Why the deployment could not start, for the test's message.
    const std::string& Problem() const { return m_strProblem; }
    int EntryPort() const { return m_ports.front(); }
    int OtherPort() const { return m_ports.back(); }
    std::vector<testing_support::ChildProcess*> Servers();

  private:
    bool Start(const std::vector<std::string>& options);

    bool m_bReady = false;
    std::string m_strProblem;
    std::vector<int> m_ports;
    std::unique_ptr<LocalRedis> m_redis;
    std::vector<std::unique_ptr<testing_support::TekkoServer>> m_servers;
};

// One request to a server on 127.0.0.1; token empty: none sent.
Answer Call(int port, const std::string& method, const std::string& path,
            const std::string& body = {}, const std::string& token = {});

}  // namespace server_tests
