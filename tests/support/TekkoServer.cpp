/*
 * The members are initialised in the order they are declared, which the start relies on: the port
 * is picked, the server launched with it, then the port polled until it answers.
 */
#include "support/TekkoServer.h"

namespace testing_support {

TekkoServer::TekkoServer(const std::vector<std::string>& options)
    : m_nPort(FreeLoopbackPort()),
      m_process(Args(options, m_nPort), {}),
      m_bReady(Eventually([this] { return PortAnswers(m_nPort); }, 5.0)) {}

std::vector<std::string> TekkoServer::Args(const std::vector<std::string>& options, int port) {
    std::vector<std::string> args{TEKKO_SERVER_PATH, "--port", std::to_string(port)};
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

}  // namespace testing_support
