// A redis-server of the test's own on a free loopback port, without persistence, killed with
// the test.
#pragma once

#include <memory>
#include <string>

#include "support/ChildProcess.h"

namespace server_tests {

class LocalRedis {
  public:
    // Starts it and waits until it takes connections; Ready() tells whether that worked.
    LocalRedis();

    bool Ready() const { return m_bReady; }
    // Why it could not start, for the test's message.
    const std::string& Problem() const { return m_strProblem; }
    int Port() const { return m_nPort; }

  private:
    bool m_bReady = false;
    std::string m_strProblem;
    int m_nPort = 0;
    std::unique_ptr<testing_support::ChildProcess> m_process;
};

}  // namespace server_tests
