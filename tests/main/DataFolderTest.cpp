#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/DataFolderLock.h"
#include "support/ChildProcess.h"
#include "support/TestFolder.h"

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

// Every file below a folder with its bytes.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> contents;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ostringstream bytes;
        bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        contents[entry.path().lexically_relative(folder).string()] = bytes.str();
    }
    return contents;
}

// The game's exit status, run with the environment given.
int RunGameIn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> command{TEKKO_GAME_PATH};
    command.insert(command.end(), args.begin(), args.end());
    testing_support::ChildProcess game(command, env);
    const std::optional<int> status = game.Wait(60.0);
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

}  // namespace

// A headless run (a script, a bot, scripts/play.sh without a display) is not the player
// playing: without --data it saves nothing into the player's data folder, so the next
// window run is still the day's first start, with its wheel, and the records, tickets,
// device id and leaderboards are the player's own.
TEST(DataFolder, AHeadlessRunWithoutDataLeavesThePlayersFolderAlone) {
    testing_support::TestFolder folder("tekko-headless-data");
    const std::filesystem::path home = folder.Path() / "home";
    const std::filesystem::path player = home / ".local/share/tekko";
    std::filesystem::create_directories(folder.Path() / "tmp");
    const std::vector<std::string> env{
        "HOME=" + home.string(),
        "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "TMPDIR=" + (folder.Path() / "tmp").string()};
    // The player has played before.
    ASSERT_EQ(RunGameIn({"--headless", "--frames", "5", "--data", player.string()}, env), 0);
    const auto before = FolderContents(player);
    ASSERT_TRUE(before.contains("prefs.sqlite"));
    ASSERT_TRUE(before.contains("device_id"));

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--frames", "20"},
          std::vector<std::string>{"--headless", "--frames", "20", "--profile", "bot"},
          std::vector<std::string>{"--headless", "--frames", "200", "--level", "3"}}) {
        EXPECT_EQ(RunGameIn(args, env), 0) << args.back();
        EXPECT_TRUE(FolderContents(player) == before) << args.back();
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "tmp"));  // its own folder is gone
}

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
