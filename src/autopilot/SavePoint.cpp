#include "autopilot/SavePoint.h"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::int32_t kTry = 1;
constexpr std::int32_t kBranch = 2;
constexpr std::size_t kMaxEvents = 4096;

struct Request {
    std::int32_t nKind = 0;
    std::int32_t nFrame = 0;  // the stop frame of a try, the pause frame of a branch
    std::int32_t nCount = 0;  // events that follow
};

struct WireEvent {
    std::int32_t nFrame = 0;
    std::int32_t nDown = 0;
};

struct Report {
    std::int32_t nOk = 0;
    std::int32_t nPid = 0;  // of a new branch
    LevelOutcome outcome;
};

// The sockets this side holds, which a freshly forked save point must not keep open: the
// save point at their other end would never see this side let go.
std::vector<int>& HeldSockets() {
    static std::vector<int> s_sockets;
    return s_sockets;
}

int& LiveCount() {
    static int s_nLive = 0;
    return s_nLive;
}

bool SendRequest(int fd, const Request& request,
                 const std::vector<engine::ScriptedInputEvent>& events, int nPassFd) {
    std::vector<char> buffer(sizeof request + events.size() * sizeof(WireEvent));
    std::memcpy(buffer.data(), &request, sizeof request);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const WireEvent wire{events[i].frame, events[i].bDown ? 1 : 0};
        std::memcpy(buffer.data() + sizeof request + i * sizeof wire, &wire, sizeof wire);
    }
    iovec io{buffer.data(), buffer.size()};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (nPassFd >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &nPassFd, sizeof(int));
    }
    return sendmsg(fd, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(buffer.size());
}

// False at the end of the orders (the other side let go) or on a malformed one.
bool ReceiveRequest(int fd, Request& request, std::vector<engine::ScriptedInputEvent>& events,
                    int& nPassedFd) {
    std::vector<char> buffer(sizeof request + kMaxEvents * sizeof(WireEvent));
    iovec io{buffer.data(), buffer.size()};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t nRead = recvmsg(fd, &message, 0);
    nPassedFd = -1;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
         header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS) {
            std::memcpy(&nPassedFd, CMSG_DATA(header), sizeof(int));
        }
    }
    if (nRead < static_cast<ssize_t>(sizeof request)) return false;
    std::memcpy(&request, buffer.data(), sizeof request);
    const std::size_t nBytes = static_cast<std::size_t>(nRead) - sizeof request;
    if (request.nCount < 0 ||
        nBytes != static_cast<std::size_t>(request.nCount) * sizeof(WireEvent)) {
        return false;
    }
    events.clear();
    for (std::int32_t i = 0; i < request.nCount; ++i) {
        WireEvent wire;
        std::memcpy(&wire, buffer.data() + sizeof request + i * sizeof wire, sizeof wire);
        events.push_back({.frame = wire.nFrame, .bDown = wire.nDown != 0, .pointer = {}});
    }
    return true;
}

bool SendReport(int fd, const Report& report) {
    return send(fd, &report, sizeof report, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof report);
}

bool ReceiveReport(int fd, Report& report) {
    return recv(fd, &report, sizeof report, 0) == static_cast<ssize_t>(sizeof report) &&
           report.nOk != 0;
}

// Branches dropped before their save point are its own children to reap.
void ReapEndedBranches() {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

[[noreturn]] void Serve(HeadlessLevel& level, int fd) {
    Request request;
    std::vector<engine::ScriptedInputEvent> events;
    int nPassedFd = -1;
    while (true) {
        ReapEndedBranches();
        if (!ReceiveRequest(fd, request, events, nPassedFd)) break;
        std::fflush(nullptr);
        if (request.nKind == kTry && nPassedFd < 0) {
            const pid_t pid = fork();
            if (pid == 0) {
                const Report report{1, 0, level.Play(events, request.nFrame)};
                _exit(SendReport(fd, report) ? 0 : 1);
            }
            int status = 0;
            const bool bReported = pid > 0 && waitpid(pid, &status, 0) == pid &&
                                   WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!bReported) SendReport(fd, Report{});
        } else if (request.nKind == kBranch && nPassedFd >= 0) {
            const pid_t pid = fork();
            if (pid == 0) {
                close(fd);
                const Report report{1, static_cast<std::int32_t>(getpid()),
                                    level.Advance(events, request.nFrame)};
                if (!SendReport(nPassedFd, report)) _exit(1);
                Serve(level, nPassedFd);
            }
            // Unmade, the branch's socket closes unanswered, which tells the other side.
            close(nPassedFd);
        } else {
            if (nPassedFd >= 0) close(nPassedFd);
            break;
        }
    }
    ReapEndedBranches();
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace

SavePoint::SavePoint(int fd, pid_t pid, const LevelOutcome& here)
    : m_fd(fd), m_pid(pid), m_here(here) {
    HeldSockets().push_back(fd);
    if (++LiveCount() == 1) prctl(PR_SET_CHILD_SUBREAPER, 1);
}

SavePoint::~SavePoint() {
    // The save point sees the end of its orders and exits; its socket closes with it.
    shutdown(m_fd, SHUT_WR);
    char drain[sizeof(Report)];
    while (recv(m_fd, drain, sizeof drain, 0) > 0) {
    }
    close(m_fd);
    std::vector<int>& held = HeldSockets();
    held.erase(std::remove(held.begin(), held.end(), m_fd), held.end());
    // Ours when the save point it branched from has gone before it; otherwise that one reaps.
    waitpid(m_pid, nullptr, 0);
    if (--LiveCount() == 0) prctl(PR_SET_CHILD_SUBREAPER, 0);
}

std::unique_ptr<SavePoint> SavePoint::Fork(HeadlessLevel& level) {
    if (!level.Ready().bReady) return nullptr;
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
        HeldSockets().clear();
        Serve(level, fds[1]);
    }
    close(fds[1]);
    return std::unique_ptr<SavePoint>(new SavePoint(fds[0], pid, level.Ready()));
}

LevelOutcome SavePoint::Try(const std::vector<engine::ScriptedInputEvent>& events, int nStopFrame) {
    Report report;
    if (events.size() > kMaxEvents ||
        !SendRequest(m_fd, {kTry, nStopFrame, static_cast<std::int32_t>(events.size())}, events,
                     -1) ||
        !ReceiveReport(m_fd, report)) {
        LevelOutcome ended = m_here;
        ended.bEnded = true;
        return ended;
    }
    return report.outcome;
}

std::unique_ptr<SavePoint> SavePoint::Branch(const std::vector<engine::ScriptedInputEvent>& events,
                                             int nFrame) {
    if (events.size() > kMaxEvents) return nullptr;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) return nullptr;
    const bool bSent = SendRequest(
        m_fd, {kBranch, nFrame, static_cast<std::int32_t>(events.size())}, events, fds[1]);
    close(fds[1]);
    Report report;
    if (!bSent || !ReceiveReport(fds[0], report)) {
        close(fds[0]);
        return nullptr;
    }
    return std::unique_ptr<SavePoint>(new SavePoint(fds[0], report.nPid, report.outcome));
}
