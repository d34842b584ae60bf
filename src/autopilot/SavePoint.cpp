#include "autopilot/SavePoint.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::size_t kMaxEvents = 4096;

struct WireEvent {
    std::int32_t nFrame = 0;
    std::int32_t nDown = 0;
};

struct Report {
    std::int32_t nOk = 0;
    LevelOutcome outcome;
};

// The sockets this side holds, which a freshly forked save point must not keep open: the
// save point at their other end would never see this side let go.
std::vector<int>& HeldSockets() {
    static std::vector<int> s_sockets;
    return s_sockets;
}

bool SendAll(int fd, const void* data, std::size_t size) {
    return send(fd, data, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
}

bool SendRequest(int fd, std::int32_t nStopFrame,
                 const std::vector<engine::ScriptedInputEvent>& events) {
    std::vector<WireEvent> buffer(events.size() + 1);
    // The first record says what follows: the stop frame and the number of events.
    buffer[0] = {nStopFrame, static_cast<std::int32_t>(events.size())};
    for (std::size_t i = 0; i < events.size(); ++i) {
        buffer[i + 1] = {events[i].frame, events[i].bDown ? 1 : 0};
    }
    return SendAll(fd, buffer.data(), buffer.size() * sizeof(WireEvent));
}

// False at the end of the orders (the other side let go) or on a malformed one.
bool ReceiveRequest(int fd, std::int32_t& nStopFrame,
                    std::vector<engine::ScriptedInputEvent>& events) {
    std::vector<WireEvent> buffer(kMaxEvents + 1);
    const ssize_t nRead = recv(fd, buffer.data(), buffer.size() * sizeof(WireEvent), 0);
    if (nRead < static_cast<ssize_t>(sizeof(WireEvent)) || nRead % sizeof(WireEvent) != 0) {
        return false;
    }
    const std::size_t nCount = static_cast<std::size_t>(nRead) / sizeof(WireEvent) - 1;
    if (buffer[0].nDown != static_cast<std::int32_t>(nCount)) return false;
    nStopFrame = buffer[0].nFrame;
    events.clear();
    for (std::size_t i = 1; i <= nCount; ++i) {
        events.push_back({.frame = buffer[i].nFrame, .bDown = buffer[i].nDown != 0, .pointer = {}});
    }
    return true;
}

bool ReceiveReport(int fd, Report& report) {
    return recv(fd, &report, sizeof report, 0) == static_cast<ssize_t>(sizeof report) &&
           report.nOk != 0;
}

// Waits for orders: each one is a play from here in a copy of this process.
[[noreturn]] void Serve(HeadlessLevel& level, int fd) {
    std::int32_t nStopFrame = 0;
    std::vector<engine::ScriptedInputEvent> events;
    while (ReceiveRequest(fd, nStopFrame, events)) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            const Report report{1, level.Play(events, nStopFrame)};
            _exit(SendAll(fd, &report, sizeof report) ? 0 : 1);
        }
        int status = 0;
        const bool bReported = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                               WEXITSTATUS(status) == 0;
        if (!bReported) {
            const Report failed;
            SendAll(fd, &failed, sizeof failed);
        }
    }
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace

SavePoint::SavePoint(int fd, pid_t pid, const LevelOutcome& here)
    : m_fd(fd), m_pid(pid), m_here(here) {
    HeldSockets().push_back(fd);
}

SavePoint::~SavePoint() {
    // The save point sees the end of its orders and exits.
    close(m_fd);
    std::vector<int>& held = HeldSockets();
    held.erase(std::remove(held.begin(), held.end(), m_fd), held.end());
    waitpid(m_pid, nullptr, 0);
}

std::unique_ptr<SavePoint> SavePoint::Fork(HeadlessLevel& level,
                                           const std::vector<engine::ScriptedInputEvent>& events,
                                           int nFrame) {
    if (!level.Ready().bReady || events.size() > kMaxEvents) return nullptr;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) return nullptr;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return nullptr;
    }
    if (pid == 0) {
        close(fds[0]);
        for (int fd : HeldSockets()) close(fd);
        const Report here{1, level.Advance(events, nFrame)};
        if (!SendAll(fds[1], &here, sizeof here)) _exit(1);
        Serve(level, fds[1]);
    }
    close(fds[1]);
    Report here;
    if (!ReceiveReport(fds[0], here)) {
        close(fds[0]);
        waitpid(pid, nullptr, 0);
        return nullptr;
    }
    return std::unique_ptr<SavePoint>(new SavePoint(fds[0], pid, here.outcome));
}

LevelOutcome SavePoint::Try(const std::vector<engine::ScriptedInputEvent>& events, int nStopFrame) {
    Report report;
    if (events.size() > kMaxEvents || !SendRequest(m_fd, nStopFrame, events) ||
        !ReceiveReport(m_fd, report)) {
        LevelOutcome ended = m_here;
        ended.bEnded = true;
        return ended;
    }
    return report.outcome;
}
