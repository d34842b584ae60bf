#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/DataFolderLock.h"

namespace {

struct GameRun {
    int nExit = -1;
    std::string output;
};

GameRun RunGame(const std::string& data) {
    const std::string command =
        std::string(TEKKO_GAME_PATH) + " --headless --frames 5 --data " + data + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    GameRun run;
    if (pipe == nullptr) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
    const int status = pclose(pipe);
    run.nExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

// Two games on one data folder would each write their own idea of the player's progress
// over the other's: the second one says that the folder is in use and stops.
TEST(DataFolder, SecondGameOnTheFolderSaysItIsInUse) {
    const std::string data =
        ::testing::TempDir() + "tekko-data-folder-" + std::to_string(::getpid());
    std::filesystem::create_directories(data);
    {
        std::string why;
        const auto claim = engine::DataFolderLock::Claim(data, why);  // the first game
        ASSERT_TRUE(claim) << why;
        const GameRun second = RunGame(data);
        EXPECT_EQ(second.nExit, 1) << second.output;
        EXPECT_NE(second.output.find("the data folder " + data +
                                     " is in use by another running game (process " +
                                     std::to_string(::getpid()) + "); close it first"),
                  std::string::npos)
            << second.output;
        EXPECT_FALSE(std::filesystem::exists(data + "/prefs.sqlite"));
    }
    const GameRun alone = RunGame(data);
    EXPECT_EQ(alone.nExit, 0) << alone.output;
    EXPECT_TRUE(std::filesystem::exists(data + "/prefs.sqlite"));
    std::filesystem::remove_all(data);
}
