// tekko-tool difficulty: bad usage, and the sweep's counts and verdicts on shipped and
// altered stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestFolder.h"
#include "support/ToolRunner.h"

using testing_support::ReadWholeFile;
using testing_support::RunTool;
using testing_support::TestFolder;
using testing_support::ToolRun;

namespace {

TEST(DifficultyTool, BadUsageIsOneLineAndExitCode2) {
    TestFolder folder("tekko-difficulty");
    const std::string path = folder.Path().string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // In the rows about another option, --levels has a valid value, so the complaint can come just
    // from the option under test.
    const std::vector<Case> cases = {
        {{}, "--levels LIST is needed"},
        {{"--levels"}, "missing value: --levels"},
        {{"--levels", "5-2"}, "--levels takes numbers and ranges like 1-96, not '5-2'"},
        {{"--levels", "x"}, "--levels takes numbers and ranges"},
        {{"--levels", "1", "--jobs", "0"}, "--jobs takes a number from 1 to 256"},
        {{"--levels", "1", "--jobs", "many"}, "--jobs takes a number from 1 to 256"},
        {{"--levels", "1", "--resources", path + "/none"}, "no such folder"},
        {{"--levels", "1", "--weekly"}, "missing value: --weekly"},
        {{"--levels", "1", "--fast", "1"}, "unknown argument '--fast'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"difficulty"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = RunTool(args, path);
        EXPECT_EQ(run.nExit, 2) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Exactly one newline means the message is a single, terminated line. The text itself is
        // matched as a substring, so a row may give just the part that matters.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "") << c.message;
    }
}

// The counts of a stage's line: rhythms, finished, five-star.
struct Counts {
    // -1 can't be a real count, so a stage line that is absent or doesn't parse fails the
    // comparisons below instead of passing as zero finishes.
    int nTried = -1;
    int nFinished = -1;
    int nFiveStar = -1;
};

Counts CountsOf(const std::string& out, int nLevel) {
    // The colon right after the number keeps level 1 from matching level 10, and ": theme " keeps
    // the verdict line, which also names levels, from matching.
    const std::string head = "level " + std::to_string(nLevel) + ": theme ";
    const std::size_t at = out.find(head);
    if (at == std::string::npos) return {};
    Counts counts;
    int nTheme = 0;
    // sscanf returns how many numbers it stored, so anything but 4 means the line broke off or has
    // another form, and the half-filled counts are dropped. "1, 180 rhythms, 0 finished, 0 of
    // them" gives 180, 0 and 0; the theme is read just to get past it.
    if (std::sscanf(out.c_str() + at + head.size(), "%d, %d rhythms, %d finished, %d of them",
                    &nTheme, &counts.nTried, &counts.nFinished, &counts.nFiveStar) != 4) {
        return {};
    }
    return counts;
}

// Stage 1 with its time limit cut to three seconds, which no run makes, and stage 2 with its
// star times moved so far out that nearly every finish has five stars.
void AlterStages(const std::filesystem::path& table) {
    std::string text = ReadWholeFile(table.string());
    // ASSERT_NE returns from the lambda alone, so a missing row is recorded as a failure and left
    // unedited while the rest of AlterStages still runs.
    const auto retime = [&](int nLevel, const std::string& times) {
        // The closing quote is part of the search, so level 1 doesn't find the row of level 10.
        const std::size_t row = text.find("nLevel=\"" + std::to_string(nLevel) + "\" ");
        ASSERT_NE(row, std::string::npos);
        // Everything from nMaxTIme up to nRankNo is replaced, which relies on the two attributes
        // standing in that order in the row. Both searches start inside the row, so earlier rows
        // stay as they are.
        const std::size_t at = text.find("nMaxTIme=", row);
        const std::size_t end = text.find(" nRankNo=", at);
        text.replace(at, end - at, times);
    };
    retime(1, "nMaxTIme=\"3\" nMinTIme=\"1\"");
    retime(2, "nMaxTIme=\"60\" nMinTIme=\"59\"");
    // The temporary stream is flushed and closed at the end of this statement, so the tool started
    // next reads the complete table.
    std::ofstream(table) << text;
}

TEST(DifficultyTool, CountsFinishesAndFiveStarsAndNamesAStageEasierThanOneBefore) {
    TestFolder folder("tekko-difficulty");
    const std::string path = folder.Path().string();
    // The stages are given as a list here and as a range in the second run, so both forms of
    // --levels are exercised.
    const ToolRun shipped = RunTool({"difficulty", "--levels", "1,2", "--jobs", "4"}, path);
    ASSERT_EQ(shipped.nExit, 0) << shipped.out << shipped.err;
    for (int nLevel : {1, 2}) {
        const Counts counts = CountsOf(shipped.out, nLevel);
        EXPECT_EQ(counts.nTried, 180) << shipped.out;
        // 144 is 80% of the 180 rhythms.
        EXPECT_GT(counts.nFinished, 144) << shipped.out;  // a first stage lets most through
        EXPECT_LT(counts.nFiveStar, counts.nFinished) << shipped.out;
    }
    EXPECT_NE(shipped.out.find("theme 1: 2 stages, share "), std::string::npos) << shipped.out;
    EXPECT_NE(shipped.out.find(": falls steadily\n"), std::string::npos) << shipped.out;

    const std::filesystem::path root = folder.Path() / "resources";
    // The edits go to a copy inside the test's folder, because other tests read the shipped
    // resources.
    std::filesystem::copy(TEKKO_RESOURCE_DIR, root, std::filesystem::copy_options::recursive);
    AlterStages(root / "Table/tb_stage.xml");
    const ToolRun altered = RunTool(
        {"difficulty", "--levels", "1-2", "--jobs", "4", "--resources", root.string()}, path);
    // The sweep itself works here, but its verdict is bad: that exits with 1, while bad usage
    // exits with 2.
    EXPECT_EQ(altered.nExit, 1) << altered.out << altered.err;
    EXPECT_NE(altered.out.find("level 1: theme 1, 180 rhythms, 0 finished, 0 of them with "
                               "five stars (0%), share 0.00\n"),
              std::string::npos)
        << altered.out;
    // Level 1 now has no finishes at all, so level 2 is bound to look easier, which is the order
    // the verdict must object to.
    const Counts second = CountsOf(altered.out, 2);
    // Its longer limit lets the slow rhythms finish too.
    EXPECT_GE(second.nFinished, CountsOf(shipped.out, 2).nFinished) << altered.out;
    // Every finish but those in the limit's last second is faster than the five-star time.
    EXPECT_GE(second.nFiveStar, second.nFinished * 9 / 10) << altered.out;
    // A strict rise shows that the new star times reached the tool; equal counts would mean the
    // edit had no effect.
    EXPECT_GT(second.nFiveStar, CountsOf(shipped.out, 2).nFiveStar) << altered.out;
    EXPECT_NE(altered.out.find("theme 1: 2 stages, share 0.00 to "), std::string::npos)
        << altered.out;
    EXPECT_NE(altered.out.find(": level 2 is easier than level 1 before it\n"), std::string::npos)
        << altered.out;
}

TEST(DifficultyTool, AStageTheTableLacksCannotBePlayed) {
    TestFolder folder("tekko-difficulty");
    const ToolRun run =
        RunTool({"difficulty", "--levels", "99", "--jobs", "2"}, folder.Path().string());
    // A stage that can't be played is a failed sweep, not bad usage: the exit code is 1 and the
    // message goes to standard output. The exact match also rules out a theme line after it.
    EXPECT_EQ(run.nExit, 1) << run.out << run.err;
    EXPECT_EQ(run.out, "level 99: cannot be played\n");
}

}  // namespace
