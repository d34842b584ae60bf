// tekko-tool verify: bad usage, and plans that replay through tekko-tool play to the same finish.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ToolRunner.h"

using testing_support::RunTool;
using testing_support::ToolRun;

namespace {

struct ToolFolder {
    ToolFolder() { std::filesystem::create_directories(path); }
    ~ToolFolder() { std::filesystem::remove_all(path); }

    std::string path = ::testing::TempDir() + "tekko-verify-tool-" + std::to_string(::getpid());
};

TEST(VerifyTool, BadUsageIsOneLineAndExitCode2) {
    ToolFolder folder;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{}, "give --levels LIST or --weekly"},
        {{"--levels"}, "missing value: --levels"},
        {{"--levels", "3-1"}, "--levels takes numbers and ranges"},
        {{"--levels", "1,,2"}, "--levels takes numbers and ranges"},
        {{"--levels", "0"}, "--levels takes numbers and ranges"},
        {{"--levels", "1", "--jobs", "0"}, "--jobs takes a number from 1 to 256"},
        {{"--levels", "1", "--seed", "x"}, "--seed takes a number"},
        {{"--levels", "1", "--resources", folder.path + "/none"}, "no such folder"},
        {{"--levels", "1", "--resources", "/dev/null"}, "no such folder"},
        {{"--levels", "1", "--out", "/dev/null"}, "cannot make the plans folder /dev/null"},
        {{"--levels", "1", "--fast", "1"}, "unknown argument '--fast'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"verify"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = RunTool(args, folder.path);
        EXPECT_EQ(run.nExit, 2) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "") << c.message;
    }
}

TEST(VerifyTool, EachWinningPlanReplaysToTheSameFinish) {
    ToolFolder folder;
    const std::string out = folder.path + "/plans";
    // Two short stages of different themes, one of them weekly (which gives no stars).
    const ToolRun verify =
        RunTool({"verify", "--levels", "5,202", "--jobs", "1", "--out", out}, folder.path);
    ASSERT_EQ(verify.nExit, 0) << verify.out << verify.err;
    EXPECT_NE(verify.out.find("2 passed, 0 failed\n"), std::string::npos) << verify.out;
    for (const char* level : {"5", "202"}) {
        const std::string head = std::string("level ") + level + ": finished ";
        const std::size_t at = verify.out.find(head);
        ASSERT_NE(at, std::string::npos) << verify.out;
        const std::size_t from = at + head.size();
        const std::string seconds = verify.out.substr(from, verify.out.find(' ', from) - from);
        const ToolRun play = RunTool(
            {"play", "--level", level, "--inputs", out + "/level_" + level + ".txt"}, folder.path);
        ASSERT_EQ(play.nExit, 0) << play.err;
        EXPECT_NE(play.out.find("\"finished\":true"), std::string::npos) << play.out;
        EXPECT_NE(play.out.find("\"time\":" + seconds + ","), std::string::npos)
            << play.out << " vs " << seconds;
    }
}

}  // namespace
