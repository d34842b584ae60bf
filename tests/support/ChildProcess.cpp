/*
 * Starts a program with fork and execve, keeps the write end of its input pipe, and ends it by
 * signal if nobody has waited for it. The process id, the pipe end and the reaped flag are shared
 * by Wait, CloseInput and the destructor, so that each child is reaped once and each descriptor
 * closed once. Eventually is the polling loop behind Wait, and the port helpers build their
 * addresses with Loopback.
 */
#include "support/ChildProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <thread>
#include <utility>

extern char** environ;

namespace testing_support {

ChildProcess::ChildProcess(const std::vector<std::string>& args,
                           const std::vector<std::string>& env, const std::string& outputFile) {
    // Everything the copy needs is made before it exists: after fork it only calls what is
    // safe there.
    std::vector<char*> argv;
    // The array borrows the strings of args, which outlive the constructor; execve does not write
    // to them.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The first of two variables of one name is the one read: the added ones go first.
    std::vector<char*> envp;
    for (const std::string& variable : env) envp.push_back(const_cast<char*>(variable.c_str()));
    for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    int fds[2];
    // Without a pipe nothing is started: the id and input stay -1, Wait returns nothing and the
    // destructor has nothing to do.
    if (pipe(fds) != 0) return;
    const char* output = outputFile.empty() ? "/dev/null" : outputFile.c_str();
    const int outputFlags = outputFile.empty() ? O_WRONLY : O_WRONLY | O_CREAT | O_APPEND;
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        // A test program that dies before it could stop its servers takes them with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before prctl took effect, and then no death signal would come.
        // A changed parent id shows that.
        if (getppid() != parent) _exit(127);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        // A copy of the write end kept here would stop the program from ever reading end of file
        // on its own input.
        close(fds[1]);
        const int out = open(output, outputFlags, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        // Ignored signals and the signal mask survive execve, so both are reset by hand.
        for (const int nSignal : {SIGINT, SIGTERM, SIGHUP}) signal(nSignal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(argv[0], argv.data(), envp.data());
        // Reached only if execve failed. _exit skips the exit handlers and stream buffers copied
        // from the test program.
        _exit(127);
    }
    close(fds[0]);
    m_input = fds[1];
}

ChildProcess::~ChildProcess() {
    CloseInput();
    // Once reaped, the id may belong to another process, so it must not be signalled.
    if (m_pid > 0 && !m_bReaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

void ChildProcess::CloseInput() {
    // The exchange leaves -1 behind, so a second call, such as the destructor's, does nothing.
    if (m_input >= 0) close(std::exchange(m_input, -1));
}

// The result is the raw status of waitpid, to be read with WIFEXITED and its kin. It is handed out
// once: after that the child is reaped and later calls return nothing.
std::optional<int> ChildProcess::Wait(double fSeconds) {
    int status = 0;
    if (m_pid <= 0 || m_bReaped) return std::nullopt;
    const bool bEnded =
        Eventually([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, fSeconds);
    if (!bEnded) return std::nullopt;
    m_bReaped = true;
    return status;
}

bool Eventually(const std::function<bool()>& condition, double fSeconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(fSeconds);
    // The condition is tested before the deadline, so it is checked at least once even with
    // fSeconds 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

namespace {

// Binding to port 0 makes the system pick a free port, which getsockname reads back. The port is
// released on return, so another process could take it before the caller does. Returns -1 on
// failure.
int FreeLoopbackPortOf(int type) {
    const int fd = socket(AF_INET, type, 0);
    if (fd < 0) return -1;
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

}  // namespace

int FreeLoopbackPort() {
    return FreeLoopbackPortOf(SOCK_STREAM);
}

int FreeLoopbackUdpPort() {
    return FreeLoopbackPortOf(SOCK_DGRAM);
}

bool PortAnswers(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const sockaddr_in address = Loopback(port);
    const bool bAnswered =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bAnswered;
}

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace testing_support
