#include "autopilot/ForkedJobs.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <new>

namespace {

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A worker's record: job index, text length, text.
void Send(int fd, int nIndex, const std::string& text) {
    const std::int32_t header[2] = {nIndex, static_cast<std::int32_t>(text.size())};
    if (!WriteAll(fd, header, sizeof header) || !WriteAll(fd, text.data(), text.size())) {
        _exit(1);
    }
}

void Receive(int fd, std::vector<std::string>& texts) {
    std::int32_t header[2];
    while (ReadAll(fd, header, sizeof header)) {
        if (header[0] < 0 || header[0] >= static_cast<std::int32_t>(texts.size()) ||
            header[1] < 0) {
            return;
        }
        std::string text(static_cast<std::size_t>(header[1]), '\0');
        if (!ReadAll(fd, text.data(), text.size())) return;
        texts[static_cast<std::size_t>(header[0])] = std::move(text);
    }
}

}  // namespace

std::vector<std::string> ForkedJobs::Run(int nCount, int nWorkers, const Job& job) {
    std::vector<std::string> texts(static_cast<std::size_t>(std::max(nCount, 0)));
    nWorkers = std::clamp(nWorkers, 1, std::max(nCount, 1));
    const auto runHere = [&] {
        for (int i = 0; i < nCount; ++i) texts[static_cast<std::size_t>(i)] = job(i);
    };
    // The workers take the next job as they become free, so that a few long jobs do not hold
    // up the ones dealt after them.
    void* shared = nWorkers == 1 ? MAP_FAILED
                                 : mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        runHere();
        return texts;
    }
    auto* next = new (shared) std::atomic<int>(0);
    std::fflush(nullptr);  // nothing buffered may be written twice
    std::vector<int> reads;
    std::vector<pid_t> pids;
    for (int w = 0; w < nWorkers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            for (int fd : reads) close(fd);
            for (int i = next->fetch_add(1); i < nCount; i = next->fetch_add(1)) {
                Send(fds[1], i, job(i));
            }
            close(fds[1]);
            std::fflush(nullptr);
            _exit(0);
        }
        close(fds[1]);
        reads.push_back(fds[0]);
        pids.push_back(pid);
    }
    // Records are a line or two each, far below a pipe's buffer, so the workers never wait
    // for this loop to reach them.
    for (int fd : reads) {
        Receive(fd, texts);
        close(fd);
    }
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
    // Without a single worker the jobs run here.
    if (pids.empty()) runHere();
    munmap(shared, sizeof(std::atomic<int>));
    return texts;
}
