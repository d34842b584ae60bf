// A program started for a test, to be stopped or watched while it runs: its standard input
// is a pipe that stays open until closed, its output (standard output and error both) goes
// to the file given or else is dropped, the variables given are added to its environment, and it
// starts with the stop signals doing what they do by default, whatever the test runner set. It is
// killed if the thread that started it ends first (when the test program dies, say).
#pragma once

#include <netinet/in.h>

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
  public:
    ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                 const std::string& outputFile = {});
    // Kills and reaps it if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    void CloseInput();
    // Its wait status once it has ended, or nothing if it has not within fSeconds.
    std::optional<int> Wait(double fSeconds);

  private:
    pid_t m_pid = -1;
    int m_input = -1;
    bool m_bReaped = false;
};

// Checks the condition every few milliseconds until it holds or fSeconds have passed.
bool Eventually(const std::function<bool()>& condition, double fSeconds);

// A TCP port of 127.0.0.1 that nothing listened on a moment ago, for a server a test starts.
int FreeLoopbackPort();
// The same for UDP.
int FreeLoopbackUdpPort();
// Whether something accepts TCP connections on that port of 127.0.0.1.
bool PortAnswers(int port);
// That port of 127.0.0.1, as a socket address.
sockaddr_in Loopback(int port);

}  // namespace testing_support
