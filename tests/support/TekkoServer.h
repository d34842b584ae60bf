// tekko-server started for a test on a free port of 127.0.0.1, killed with it.
#pragma once

#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace testing_support {

class TekkoServer {
  public:
    // options: what it is started with besides its port (store, expiry, threads); it is
    // waited for until it takes connections, at most five seconds.
    explicit TekkoServer(const std::vector<std::string>& options = {});

    bool Ready() const { return m_bReady; }
    int Port() const { return m_nPort; }
    ChildProcess& Process() { return m_process; }

  private:
    static std::vector<std::string> Args(const std::vector<std::string>& options, int port);

    int m_nPort;
    ChildProcess m_process;
    bool m_bReady;
};

}  // namespace testing_support
