#include "autopilot/SignalCleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

namespace {

constexpr int kSlots = 16;
// Scratch folders hold a few files and folders; deeper than this is not one of them.
constexpr int kMaxDepth = 8;
constexpr int kPasses = 4;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct Slot {
    std::atomic<pid_t> owner{0};  // set last, once the path is in place
    char path[PATH_MAX] = {};
};
static_assert(std::atomic<pid_t>::is_always_lock_free);

Slot s_slots[kSlots];

bool IsDots(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Removes name below the folder dirFd, a folder with everything in it, with calls a signal
// handler may make (no opendir, no allocation).
void RemoveTree(int dirFd, const char* name, int nDepth) {
    if (unlinkat(dirFd, name, 0) == 0 || errno == ENOENT || nDepth == 0) return;
    const int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    alignas(dirent64) char buffer[4096];
    // Listing a folder while removing from it may pass entries over: it is listed again
    // until a listing finds nothing left, a few times at most (what cannot go stays).
    for (int nPass = 0; nPass < kPasses; ++nPass) {
        bool bAny = false;
        lseek(fd, 0, SEEK_SET);
        for (ssize_t n; (n = getdents64(fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                at += entry->d_reclen;
                if (IsDots(entry->d_name)) continue;
                bAny = true;
                RemoveTree(fd, entry->d_name, nDepth - 1);
            }
        }
        if (!bAny) break;
    }
    close(fd);
    unlinkat(dirFd, name, AT_REMOVEDIR);
}

void OnStopSignal(int nSignal) {
    const int saved = errno;
    const pid_t self = getpid();
    for (Slot& slot : s_slots) {
        if (slot.owner.load(std::memory_order_acquire) == self) {
            RemoveTree(AT_FDCWD, slot.path, kMaxDepth);
        }
    }
    errno = saved;
    // The handler was reset on entry: raised again, the signal ends the process once this
    // returns, with the status it would have had.
    raise(nSignal);
}

void TakeOverSignals() {
    for (const int nSignal : kSignals) {
        struct sigaction previous {};
        // An ignored signal stays ignored (nohup, a background job), another handler is kept.
        if (sigaction(nSignal, nullptr, &previous) != 0 || (previous.sa_flags & SA_SIGINFO) != 0 ||
            previous.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        for (const int nOther : kSignals) sigaddset(&action.sa_mask, nOther);
        action.sa_flags = SA_RESETHAND;
        sigaction(nSignal, &action, nullptr);
    }
}

}  // namespace

int SignalCleanup::Add(const std::string& path) {
    static std::once_flag s_taken;
    std::call_once(s_taken, TakeOverSignals);
    if (path.empty() || path.size() >= PATH_MAX) return -1;
    const pid_t self = getpid();
    // A slot is free unless this process holds it: what a forked copy inherits of its
    // maker's entries is its maker's business.
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = s_slots[i];
        if (slot.owner.load(std::memory_order_relaxed) == self) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.owner.store(self, std::memory_order_release);
        return i;
    }
    return -1;
}

void SignalCleanup::Remove(int nSlot) {
    if (nSlot < 0 || nSlot >= kSlots) return;
    Slot& slot = s_slots[nSlot];
    if (slot.owner.load(std::memory_order_relaxed) == getpid()) {
        slot.owner.store(0, std::memory_order_release);
    }
}
