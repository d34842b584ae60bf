#include "autopilot/ScratchFolder.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "app/NumberText.h"
#include "autopilot/SignalCleanup.h"

namespace {

namespace fs = std::filesystem;

// "tekko-play-PID-N": the process that made it, and its count of them.
constexpr std::string_view kPrefix = "tekko-play-";

std::optional<pid_t> MakerOf(std::string_view name) {
    if (!name.starts_with(kPrefix)) return std::nullopt;
    name.remove_prefix(kPrefix.size());
    const std::size_t dash = name.find('-');
    pid_t pid = 0;
    unsigned nRun = 0;
    if (dash == std::string_view::npos || !ParseNumber(name.substr(0, dash), pid) || pid <= 0 ||
        !ParseNumber(name.substr(dash + 1), nRun)) {
        return std::nullopt;
    }
    return pid;
}

bool IsGone(pid_t pid) {
    return kill(pid, 0) != 0 && errno == ESRCH;
}

// What runs stopped by SIGKILL or a crash left behind; never a folder of a process that
// still runs, whoever's it is.
void SweepLeftovers(const fs::path& temp) {
    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<pid_t> maker = MakerOf(it->path().filename().string());
        std::error_code typeError;
        if (maker && IsGone(*maker) &&
            it->symlink_status(typeError).type() == fs::file_type::directory) {
            stale.push_back(it->path());
        }
    }
    for (const fs::path& folder : stale) fs::remove_all(folder, ec);
}

fs::path TempFolder() {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    return ec ? fs::path("/tmp") : temp;
}

}  // namespace

ScratchFolder::ScratchFolder() : m_owner(::getpid()) {
    static int s_nRuns = 0;
    const fs::path temp = TempFolder();
    if (s_nRuns == 0) SweepLeftovers(temp);
    m_path = (temp / fmt::format("{}{}-{}", kPrefix, m_owner, ++s_nRuns)).string();
    // Known to the signal handler before it exists, so that there is no moment it could be
    // left behind.
    m_nSlot = SignalCleanup::Add(m_path);
    std::error_code ec;
    fs::remove_all(m_path, ec);
    fs::create_directories(m_path, ec);
}

ScratchFolder::~ScratchFolder() {
    if (::getpid() != m_owner) return;
    std::error_code ec;
    fs::remove_all(m_path, ec);
    SignalCleanup::Remove(m_nSlot);
}
