// One player of an online race, for end-to-end tests: a data folder of its own holding a saved
// player who may race and the platform settings that send it to a matchmaking tekko-server on
// loopback, and the game run on that folder as the race bot (headless), its output in a log
// file beside the folder. The game is killed with the object if it still runs.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "support/ChildProcess.h"

namespace testing_support {

struct RacerSettings {
    std::string name;  // the player's name on the game services, as the others see it
    int nLevel = 0;
    int nGold = 0;
    int nMatchmakerPort = 0;
    // Where it listens when it hosts (0: any free port), and the port the other player is
    // told to reach it at (0: the one it listens on).
    int nHostPort = 0;
    int nPublicPort = 0;
    unsigned nSeed = 0;
};

class RaceRun {
  public:
    // Prepares folder (which must not hold a game's data yet); the game starts with Start.
    RaceRun(std::filesystem::path folder, RacerSettings settings);

    void Start();
    const RacerSettings& Settings() const { return m_settings; }
    const std::filesystem::path& DataFolder() const { return m_folder; }

    // Everything it logged so far.
    std::string Log() const;
    // The last lines of the log, to show when a test fails.
    std::string LogTail(std::size_t nLines = 40) const;
    // Waits until the log holds text; false when it did not within fSeconds or the game ended
    // without it.
    bool WaitForLog(std::string_view text, double fSeconds);
    // Whether it exited with code 0 within fSeconds.
    bool ExitsCleanly(double fSeconds);
    // Sends a signal to the game's process, by its id.
    void Signal(int nSignal);

  private:
    bool Ended();

    std::filesystem::path m_folder;
    std::filesystem::path m_logFile;
    RacerSettings m_settings;
    std::unique_ptr<ChildProcess> m_process;
    std::optional<int> m_status;  // its wait status once it has ended
};

}  // namespace testing_support
