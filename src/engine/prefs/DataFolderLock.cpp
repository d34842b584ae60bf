/*
 * Claims a folder by holding an flock on a file inside it for as long as the claim object lives.
 * Claim first looks for a live claim of this process, then opens and locks the file, and only then
 * writes the process number. The map holds weak pointers, so it does not keep a claim alive.
 */
#include "engine/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The claims of this process, by folder.
std::map<std::string, std::weak_ptr<DataFolderLock>>& Claims() {
    static std::map<std::string, std::weak_ptr<DataFolderLock>> claims;
    return claims;
}

std::string FolderKey(const std::string& folder) {
    std::error_code ec;
    // Different spellings of one folder, or links to it, get one key; otherwise the process would
    // be refused by its own lock.
    const std::filesystem::path real = std::filesystem::weakly_canonical(folder, ec);
    return ec ? folder : real.string();
}

// The holder writes its process number into the file, for the message the next one gets.
std::string HolderText(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string_view pid(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.remove_suffix(1);
    return pid.empty() ? std::string() : " (process " + std::string(pid) + ")";
}

}  // namespace

std::shared_ptr<DataFolderLock> DataFolderLock::Claim(const std::string& folder, std::string& why) {
    const std::string key = FolderKey(folder);
    if (auto held = Claims()[key].lock()) return held;

    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // Not truncated on opening, as the number in it may belong to the present holder.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("preferences: no lock file {} ({}); the folder is not kept to this game", path,
                     std::strerror(errno));
        std::shared_ptr<DataFolderLock> none(new DataFolderLock(-1));
        Claims()[key] = none;
        return none;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The message reads the file through fd, so it is made before the close.
        why = "the data folder " + folder + " is in use by another running game" + HolderText(fd);
        ::close(fd);
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        Log::Warning("preferences: cannot note this game in {}: {}", path, std::strerror(errno));
    }
    std::shared_ptr<DataFolderLock> claim(new DataFolderLock(fd));
    Claims()[key] = claim;
    return claim;
}

DataFolderLock::~DataFolderLock() {
    // Closing the file gives up the lock, unless a forked copy still has it open.
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace engine
