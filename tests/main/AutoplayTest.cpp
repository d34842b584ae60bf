#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "support/ChildProcess.h"

namespace {

// The game's output, stdout and stderr together, and its wait status.
std::string RunGame(const std::string& command, int& status) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return "popen failed";
    }
    std::string output;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
    status = pclose(pipe);
    return output;
}

}  // namespace

// The autoplay demo finds its plan headless and then plays it in the game proper, which
// must go exactly the same way: the run ends at the goal, in the plan's time.
TEST(Autoplay, TheGameReplaysThePlanTheAutopilotFound) {
    const std::string data = ::testing::TempDir() + "tekko-autoplay-data";
    const std::string command = std::string(TEKKO_GAME_PATH) +
                                " --headless --level 5 --autoplay --frames 1500 --data " + data +
                                " 2>&1";
    int status = 0;
    const std::string output = RunGame(command, status);

    const std::size_t plan = output.find("> Autoplay plan: ");
    ASSERT_NE(plan, std::string::npos) << output;
    const std::size_t comma = output.find(", ", plan);
    const std::string seconds = output.substr(comma + 2, output.find(" s", comma) - comma - 2);
    EXPECT_NE(output.find("> Autoplay finished in " + seconds + " s"), std::string::npos) << output;
    // The player's own data folder is left alone.
    EXPECT_FALSE(std::filesystem::exists(data)) << output;
    std::filesystem::remove_all(data);
}

// Stopped while the autopilot searches (or the demo plays), the game removes the scratch
// folders it made, then dies of the signal.
TEST(Autoplay, AStoppedDemoLeavesNoScratchFolder) {
    namespace fs = std::filesystem;
    const fs::path temp =
        ::testing::TempDir() + "tekko-autoplay-stop-" + std::to_string(::getpid());
    fs::create_directories(temp);
    testing_support::ChildProcess game(
        {TEKKO_GAME_PATH, "--headless", "--level", "5", "--autoplay", "--frames", "100000000"},
        {"TMPDIR=" + temp.string()});
    const std::string prefix = "tekko-play-" + std::to_string(game.Pid()) + "-";
    const auto scratchMade = [&] {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(temp, ec)) {
            if (entry.path().filename().string().starts_with(prefix)) return true;
        }
        return false;
    };
    ASSERT_TRUE(testing_support::Eventually(scratchMade, 60.0));
    ASSERT_EQ(::kill(game.Pid(), SIGTERM), 0);
    const std::optional<int> status = game.Wait(60.0);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_TRUE(fs::is_empty(temp));
    fs::remove_all(temp);
}

// A race's bot with a player who may not race yet (a new player is below the panel's level)
// says why and fails at once, rather than pressing join for ever.
TEST(Autoplay, ARaceBotThatMayNotRaceSaysWhyAndFails) {
    const std::string command =
        std::string(TEKKO_GAME_PATH) + " --headless --multi --autoplay --frames 500 2>&1";
    int status = 0;
    const std::string output = RunGame(command, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
    EXPECT_NE(output.find("# Autoplay cannot race: level 1 is below 25"), std::string::npos)
        << output;
}
