#include "autopilot/ScratchFolder.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

ScratchFolder::ScratchFolder() {
    static int s_nRuns = 0;
    m_path = (std::filesystem::temp_directory_path() /
              fmt::format("tekko-play-{}-{}", ::getpid(), ++s_nRuns))
                 .string();
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
    std::filesystem::create_directories(m_path, ec);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}
