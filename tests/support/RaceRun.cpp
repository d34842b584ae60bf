/*
 * The constructor lays out the data folder, Start launches the game on it with its output going to
 * the log file, and the waiting calls then poll that log and the child process. They share one
 * optional wait status, which Ended fills in once the game is over and which Signal checks before
 * sending.
 */
#include "support/RaceRun.h"

#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "support/SavedPlayer.h"
#include "support/ToolRunner.h"

namespace testing_support {

RaceRun::RaceRun(std::filesystem::path folder, RacerSettings settings)
    : m_folder(std::move(folder)),
      m_logFile(m_folder.string() + ".log"),
      m_settings(std::move(settings)) {
    // Makes the data folder along with config inside it, so it has to come before the save and the
    // platform file are written.
    std::filesystem::create_directories(m_folder / "config");
    SavedPlayer::Write(m_folder.string(), m_settings.nLevel, m_settings.nGold);
    const nlohmann::json platform = {
        {"profile", m_settings.name},
        {"matchmakerUrl", "http://127.0.0.1:" + std::to_string(m_settings.nMatchmakerPort)},
        {"raceHostPort", m_settings.nHostPort},
        {"racePublicAddress", "127.0.0.1"},
        {"racePublicPort", m_settings.nPublicPort},
    };
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // Start can run.
    std::ofstream(m_folder / "config" / "platform.json") << platform.dump(2);
}

void RaceRun::Start() {
    m_process = std::make_unique<ChildProcess>(
        std::vector<std::string>{TEKKO_GAME_PATH, "--headless", "--multi", "--autoplay", "--data",
                                 m_folder.string(), "--seed", std::to_string(m_settings.nSeed)},
        std::vector<std::string>{}, m_logFile.string());
}

std::string RaceRun::Log() const {
    return ReadWholeFile(m_logFile.string());
}

std::string RaceRun::LogTail(std::size_t nLines) const {
    const std::string log = Log();
    // Back over the last line's end and nLines more.
    std::size_t start = log.size();
    // The first pass finds the newline that ends the log, each further pass one line more. For
    // "a\nb\n" and nLines 1, start goes 4, 3, 1 and the text from 2 on, "b\n", is kept.
    for (std::size_t n = 0; n <= nLines && start != std::string::npos && start > 0; ++n) {
        start = log.rfind('\n', start - 1);
    }
    const std::size_t from = start == std::string::npos || start == 0 ? 0 : start + 1;
    return m_settings.name + "'s log, the end:\n" + log.substr(from);
}

bool RaceRun::WaitForLog(std::string_view text, double fSeconds) {
    const auto holds = [&] { return Log().find(text) != std::string::npos; };
    Eventually([&] { return holds() || Ended(); }, fSeconds);
    // Reads the log again, since the text may have been written between the last look and the
    // game's end.
    return holds();
}

bool RaceRun::ExitsCleanly(double fSeconds) {
    Eventually([this] { return Ended(); }, fSeconds);
    // The status is still empty after a timeout, and a game killed by a signal fails WIFEXITED.
    return m_status && WIFEXITED(*m_status) && WEXITSTATUS(*m_status) == 0;
}

void RaceRun::Signal(int nSignal) {
    // Once the wait status has been taken, the system may give the process id to another process.
    if (m_process && !m_status) kill(m_process->Pid(), nSignal);
}

bool RaceRun::Ended() {
    // Polls with a zero timeout and keeps the first status, because a child's status can be
    // collected only once.
    if (!m_status && m_process) m_status = m_process->Wait(0.0);
    return m_status.has_value();
}

}  // namespace testing_support
