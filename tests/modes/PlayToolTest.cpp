// tekko-tool play: bad usage, and the same line for the same inputs and seed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ToolRunner.h"

using testing_support::ChildProcess;
using testing_support::Eventually;
using testing_support::RunTool;
using testing_support::ToolRun;

namespace {

// Gives each test a folder of its own and removes it with everything inside when the test ends.
// The folder path is a default member initialiser, so it is set before the constructor body
// creates the directory.
struct PlayTool {
    PlayTool() { std::filesystem::create_directories(folder); }
    ~PlayTool() { std::filesystem::remove_all(folder); }

    // Runs the tool to its end, with the inputs text handed over separately for cases that pass
    // "-" as the file; cases naming a real file leave it empty.
    ToolRun Play(const std::vector<std::string>& args, const std::string& inputs) {
        std::vector<std::string> all = {"play"};
        all.insert(all.end(), args.begin(), args.end());
        return RunTool(all, folder, inputs);
    }
    // Presses held 20 frames, 10 frames apart: by default up to level 1's last frame.
    static std::string Rhythm(int nShots = 48) {
        // The leading comment and blank line also check that the tool skips both. Shot 48 is
        // pressed at frame 47 * 30 = 1410 and released at 1430; a 49th would be released at 1460,
        // past level 1's last frame, 1450.
        std::string text = "# quick swings\n\n";
        for (int i = 0, frame = 0; i < nShots; ++i, frame += 30) {
            text += std::to_string(frame) + " press\n" + std::to_string(frame + 20) + " release\n";
        }
        return text;
    }

    // Started with this folder as its temporary folder, where its scratch folders go.
    ChildProcess Start() const {
        // Reads its plan from standard input, so the child stays waiting until the test closes
        // that input or sends a signal.
        return ChildProcess({TEKKO_TOOL_PATH, "play", "--level", "1", "--inputs", "-"},
                            {"TMPDIR=" + folder});
    }
    // Must match the name the tool builds: its process id, then a run number that is 1 for the
    // first run.
    std::string ScratchOf(pid_t pid, int nRun = 1) const {
        return folder + "/tekko-play-" + std::to_string(pid) + "-" + std::to_string(nRun);
    }

    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    std::string folder = ::testing::TempDir() + "tekko-play-tool-" + std::to_string(::getpid());
};

}  // namespace

TEST(PlayTool, BadUsageAndMalformedInputsAreOneLineAndExitCode2) {
    PlayTool tool;
    struct Case {
        std::vector<std::string> args;
        std::string inputs;
        // A fragment looked up anywhere in the error output, so a case pins the reason and not the
        // full wording.
        const char* message;
    };
    std::vector<Case> cases = {
        {{"--inputs", "-"}, "0 press\n", "--level N or --quest N is needed"},
        {{"--level", "1"}, "", "--inputs FILE is needed"},
        {{"--level", "one", "--inputs", "-"}, "", "--level needs a stage number"},
        {{"--level", "1", "--inputs", "-", "--seed", "-4"}, "", "--seed takes"},
        {{"--level", "1", "--inputs", "-", "--fast", "1"}, "", "unknown argument '--fast'"},
        {{"--level", "1", "--inputs"}, "", "missing value: --inputs"},
        {{"--level", "1", "--inputs", tool.folder + "/none.txt"}, "", "cannot read"},
        {{"--level", "500", "--inputs", "-"}, "0 press\n", "the stage table has no level 500"},
        {{"--level", "1", "--inputs", "-"}, "0 press\n10 jump\n", "line 2: expected"},
        {{"--level", "1", "--inputs", "-"}, "x press\n", "line 1: expected"},
        {{"--level", "1", "--inputs", "-"}, "-5 press\n", "line 1: expected"},
        {{"--level", "1", "--inputs", "-"}, "5 press now\n", "line 1: expected"},
        {{"--level", "1", "--inputs", "-"}, "5\n", "line 1: expected"},
        {{"--level", "1", "--inputs", tool.folder}, "", "is a folder, not a file"},
        {{"--level", "1", "--inputs", tool.folder + "/huge.txt"}, "", "larger than the 1 MiB"},
        {{"--level", "1", "--inputs", "-", "--resources", "/dev/null"}, "", "no such folder"},
        // A stage is one race.
        {{"--level", "1", "--inputs", "-"}, "0 press\nrace\n5 press\n", "line 2: expected"},
        {{"--quest", "0", "--inputs", "-"}, "", "--quest needs a quest step"},
        {{"--quest", "80", "--inputs", "-"},
         "0 press\n",
         "the quest ladder has no step 80 (1 to 79)"},
        {{"--level", "1", "--quest", "1", "--inputs", "-"}, "", "give one of --level and --quest"},
        {{"--quest", "1", "--inputs", tool.folder}, "", "is a folder, not a file"},
        {{"--quest", "1", "--inputs", tool.folder + "/none.txt"}, "", "cannot read"},
        {{"--quest", "1", "--inputs", "-"}, "99999 press\n", "line 1: frame 99999 is past frame"},
        // Every race's lines are read before the first is played, numbered as in the file.
        {{"--quest", "1", "--inputs", "-"},
         "0 press\nrace\n5 press\nrace\n7 jump\n",
         "line 5: expected"},
        // A later race's frames are held to the time of its own map, once it is drawn.
        {{"--quest", "1", "--inputs", "-"},
         "0 press\n1 release\nrace\n99999 press\n",
         "line 4: frame 99999 is past frame"},
    };
    // The text is 1048575 + 2 = 1048577 bytes, one more than 1 MiB, and holds just a comment and a
    // blank line, so size is the only ground for refusal. The temporary stream closes at the end
    // of the statement, before the tool opens the file.
    std::ofstream(tool.folder + "/huge.txt") << std::string((1 << 20) - 1, '#') << "\n\n";
    // Root reads whatever it likes.
    if (::geteuid() != 0) {
        const std::string locked = tool.folder + "/locked.txt";
        std::ofstream(locked) << "0 press\n";
        // With no permissions left the file still goes away at cleanup, since deleting depends on
        // the rights of the folder holding it.
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        cases.push_back({{"--level", "1", "--inputs", locked}, "", "Permission denied"});
    }
    for (const Case& c : cases) {
        const ToolRun run = tool.Play(c.args, c.inputs);
        EXPECT_EQ(run.nExit, 2) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Nothing may reach standard output on a refusal, so a caller reading the result line
        // never takes an error for a run.
        EXPECT_EQ(run.out, "") << c.message;
    }
}

TEST(PlayTool, FramesPastTheStagesTimeLimitAreRefused) {
    PlayTool tool;
    // Level 1 allows 28 s: frames 0 to 1450, with the second a run gets to end.
    const std::string file = tool.folder + "/late.txt";
    for (const char* frame : {"1451", "2147483000"}) {
        std::ofstream(file) << "# on time, then not\n0 press\n" << frame << " release\n";
        const ToolRun run = tool.Play({"--level", "1", "--inputs", file}, "");
        EXPECT_EQ(run.nExit, 2) << run.err;
        const std::string line = "tekko-tool play: '" + file + "': line 3: frame " + frame +
                                 " is past frame 1450, the last the stage's time limit leaves\n";
        // Only the end is compared, so other output may come before the message.
        EXPECT_TRUE(run.err.ends_with(line)) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // The limit itself is accepted, and so is a release with no press before it.
    const ToolRun last = tool.Play({"--level", "1", "--inputs", "-"}, "1450 release\n");
    EXPECT_EQ(last.nExit, 0) << last.err;
    EXPECT_EQ(last.out.find("{\"level\":1,"), 0u) << last.out;
}

TEST(PlayTool, TheSameInputsAndSeedGiveTheSameRun) {
    PlayTool tool;
    const ToolRun first =
        tool.Play({"--level", "1", "--inputs", "-", "--seed", "7"}, tool.Rhythm());
    ASSERT_EQ(first.nExit, 0) << first.err;
    EXPECT_EQ(first.out.find("{\"level\":1,\"finished\":"), 0u) << first.out;
    for (const char* key :
         {"\"dead\":", "\"time\":", "\"stars\":", "\"top_speed\":", "\"gold\":"}) {
        EXPECT_NE(first.out.find(key), std::string::npos) << first.out;
    }
    // Exactly one newline, and it is the last character: the result is a single complete line.
    EXPECT_EQ(first.out.back(), '\n');
    EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 1);

    const std::string file = tool.folder + "/rhythm.txt";
    std::ofstream(file) << tool.Rhythm();
    // The same plan now comes from a file, so equal output also shows that the way it is read does
    // not affect the run.
    const ToolRun again = tool.Play({"--level", "1", "--inputs", file, "--seed", "7"}, "");
    EXPECT_EQ(again.nExit, 0) << again.err;
    EXPECT_EQ(again.out, first.out);
}

TEST(PlayTool, ARunThatNeverStartsEndsUnfinished) {
    PlayTool tool;
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--level", "2"},
         "{\"level\":2,\"finished\":false,\"dead\":false,\"time\":0.00,\"stars\":0,"
         "\"top_speed\":0.00,\"gold\":0}\n"},
        {{"--quest", "1"},
         "{\"quest\":1,\"objective\":\"Success\",\"target\":1,\"reached\":0,\"won\":false,"
         "\"goal\":false,\"end\":\"playing\",\"time\":0.00,\"gold\":0,\"races\":1}\n"},
    };
    // The plan holds nothing but a comment, which is valid and leaves the race unstarted. Not
    // finishing is a result and not an error, hence exit code 0, and with nothing played the whole
    // line can be compared.
    for (const auto& [args, line] : cases) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--inputs", "-"});
        const ToolRun run = tool.Play(all, "# nothing pressed\n");
        ASSERT_EQ(run.nExit, 0) << run.err;
        EXPECT_EQ(run.out, line);
    }
}

TEST(PlayTool, AQuestRaceIsOneJsonLineOfTheObjective) {
    PlayTool tool;
    // Step 4 asks for a top speed: the measure has decimals.
    const ToolRun first =
        tool.Play({"--quest", "4", "--inputs", "-", "--seed", "3"}, tool.Rhythm(20));
    ASSERT_EQ(first.nExit, 0) << first.err;
    EXPECT_EQ(first.out.find("{\"quest\":4,\"objective\":\"Speed_Over\",\"target\":"), 0u)
        << first.out;
    EXPECT_NE(first.out.find(",\"races\":1}\n"), std::string::npos) << first.out;
    const std::size_t reached = first.out.find("\"reached\":");
    ASSERT_NE(reached, std::string::npos);
    // The point must stand three characters before the comma, as in "12.34,", which means two
    // decimals. If the value had no point, the search would run on to a later field and the
    // positions would not agree.
    EXPECT_EQ(first.out.find('.', reached), first.out.find(',', reached) - 3) << first.out;
    const ToolRun again =
        tool.Play({"--quest", "4", "--inputs", "-", "--seed", "3"}, tool.Rhythm(20));
    EXPECT_EQ(again.out, first.out);
}

TEST(PlayTool, AStoppedRunRemovesItsScratchFolderAndDiesOfTheSignal) {
    PlayTool tool;
    for (const int nSignal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(::strsignal(nSignal));
        ChildProcess play = tool.Start();
        // With the stage built, it waits for its plan.
        const std::string scratch = tool.ScratchOf(play.Pid());
        // The signal has to wait for the scratch folder; sent earlier, it could hit the child
        // before there was anything to remove, and the last check would prove nothing.
        ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(scratch); }, 30.0));
        ASSERT_EQ(::kill(play.Pid(), nSignal), 0);
        // Empty if the child has not ended in time, so it is asserted before being read.
        const std::optional<int> status = play.Wait(30.0);
        ASSERT_TRUE(status);
        // The child has to end by the signal itself and not through an ordinary exit code, so that
        // its parent can tell it was interrupted. The folder must be gone all the same.
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == nSignal) << *status;
        EXPECT_FALSE(std::filesystem::exists(scratch));
    }
}

TEST(PlayTool, StartsBySweepingTheScratchFoldersOfRunsThatAreGone) {
    PlayTool tool;
    const pid_t gone = ::fork();
    // _exit leaves the forked copy at once, without running the test program's exit handlers or
    // flushing its copied buffers a second time.
    if (gone == 0) ::_exit(0);
    // Reaping matters: until it is waited for, an ended child still holds its process id and could
    // pass for a running one.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string stale = tool.ScratchOf(gone, 3);
    // This test's own process id stands for a run still in progress, whose folder must stay. The
    // third path shares the prefix but carries no process id, so the sweep must leave it too.
    const std::string live = tool.ScratchOf(::getpid(), 2);
    const std::string other = tool.folder + "/tekko-play-notes";
    for (const std::string& path : {stale + "/data", live, other}) {
        std::filesystem::create_directories(path);
    }
    // A file inside a subfolder means the sweep has to delete recursively; removing an empty
    // directory would not be enough.
    std::ofstream(stale + "/data/prefs.sqlite") << "left by a run killed outright";

    ChildProcess play = tool.Start();
    // Ends the plan with no lines in it, so the child finishes by itself with exit code 0.
    play.CloseInput();
    const std::optional<int> status = play.Wait(30.0);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_TRUE(std::filesystem::exists(other));
    // A normal exit clears the run's own scratch folder as well, not just those left by others.
    EXPECT_FALSE(std::filesystem::exists(tool.ScratchOf(play.Pid())));
}
