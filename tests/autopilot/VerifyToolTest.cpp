// tekko-tool verify: bad usage, and plans that replay through tekko-tool play to the same finish.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ToolRunner.h"

using testing_support::RunTool;
using testing_support::ToolRun;

namespace {

// A scratch folder for one test, removed with all it holds when the test's scope ends, which
// includes the early return of a failed ASSERT.
struct ToolFolder {
    ToolFolder() { std::filesystem::create_directories(path); }
    ~ToolFolder() { std::filesystem::remove_all(path); }

    // The process id keeps test processes that run at the same time apart. Tests of one process
    // use the same path in turn, each after the one before has removed it.
    std::string path = ::testing::TempDir() + "tekko-verify-tool-" + std::to_string(::getpid());
};

// The number after the text, up to the next space or comma.
std::string NumberAfter(const std::string& text, const std::string& head) {
    // Only the first match counts. A missing text gives "", which the callers' comparisons then
    // report as a failure.
    const std::size_t at = text.find(head);
    if (at == std::string::npos) return "";
    const std::size_t from = at + head.size();
    // A closing bracket ends the number too. With no end mark the search gives npos, and the
    // oversized length makes substr take the rest of the text. For example, "reached":2, read
    // after "reached": gives 2.
    return text.substr(from, text.find_first_of(" ,)", from) - from);
}

// A file that cannot be opened reads as empty text, with no error of its own.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(VerifyTool, BadUsageIsOneLineAndExitCode2) {
    ToolFolder folder;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The lists fail in different ways: "2-" has no end, "3-1" runs backwards, "1,,2" has an empty
    // entry and 0 is below the first number. /dev/null exists but is no folder, so it serves both
    // as a wrong resources folder and as a place where no plans folder can be made.
    const std::vector<Case> cases = {
        {{}, "give --levels LIST, --weekly or --quests LIST"},
        {{"--quests", "0"}, "--quests takes numbers and ranges like 1-79"},
        {{"--quests", "2-"}, "--quests takes numbers and ranges like 1-79"},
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
        // Exactly one line break means the message stands alone, with no usage text after it, and
        // standard output stays empty.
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
        // The time is compared as text, so verify and play must print it with the same digits. The
        // comma added in the search below ends the number, so that 12.3 would not match 12.34.
        const std::string seconds =
            NumberAfter(verify.out, std::string("level ") + level + ": finished ");
        ASSERT_NE(seconds, "") << verify.out;
        const ToolRun play = RunTool(
            {"play", "--level", level, "--inputs", out + "/level_" + level + ".txt"}, folder.path);
        ASSERT_EQ(play.nExit, 0) << play.err;
        EXPECT_NE(play.out.find("\"finished\":true"), std::string::npos) << play.out;
        EXPECT_NE(play.out.find("\"time\":" + seconds + ","), std::string::npos)
            << play.out << " vs " << seconds;
    }
}

TEST(VerifyTool, AQuestStepIsPlayedRaceAfterRaceAndItsPlanReplays) {
    ToolFolder folder;
    const std::string out = folder.path + "/plans";
    // Step 1 asks for one goal, step 8 for two in a row: two races.
    const ToolRun verify =
        RunTool({"verify", "--quests", "1,8", "--jobs", "2", "--out", out}, folder.path);
    ASSERT_EQ(verify.nExit, 0) << verify.out << verify.err;
    const std::string lines[] = {
        "quest 1: passed Success target 1, reached 1 in 1 race, ",
        "quest 8: passed Success target 2, reached 2 in 2 races, ",
        "2 passed, 0 failed\n",
    };
    // Each search starts where the last one matched, so the lines must come in this order, quest 1
    // before quest 8, although two jobs share the work.
    std::size_t at = 0;
    for (const std::string& line : lines) {
        at = verify.out.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << verify.out;
    }
    EXPECT_NE(verify.out.find(" shots (seed 0, "), std::string::npos) << verify.out;

    const std::string plan = out + "/quest_8.txt";
    const ToolRun play = RunTool({"play", "--quest", "8", "--inputs", plan}, folder.path);
    ASSERT_EQ(play.nExit, 0) << play.err;
    EXPECT_EQ(NumberAfter(play.out, "\"reached\":"), "2") << play.out;
    EXPECT_NE(play.out.find("\"won\":true,\"goal\":true,\"end\":\"complete\""), std::string::npos)
        << play.out;
    // The closing brace pins the count: a bare "races":2 would also match 20.
    EXPECT_NE(play.out.find("\"races\":2}"), std::string::npos) << play.out;

    // Its first race alone reaches the goal and the quest goes on.
    const std::string text = ReadAll(plan);
    // A line "race" parts the races in a plan. The cut keeps the line break that ends the first
    // race (the + 1) and drops the separator. Were there no separator, npos + 1 would wrap to 0
    // and the plan would be empty.
    const std::string firstRace = text.substr(0, text.find("\nrace\n") + 1);
    const ToolRun half = RunTool({"play", "--quest", "8", "--inputs", "-"}, folder.path, firstRace);
    // A quest that is not yet won still exits with 0 here, so the outcome has to be read from the
    // output.
    ASSERT_EQ(half.nExit, 0) << half.err;
    EXPECT_NE(half.out.find("\"reached\":1,\"won\":false,\"goal\":true,\"end\":\"continue\""),
              std::string::npos)
        << half.out;
}

// Raises one quest target in a copy of the resources and expects a failed check, which exits with
// 1 where bad usage exits with 2.
TEST(VerifyTool, AQuestStepNoMapCanServeFailsWithExitCode1) {
    ToolFolder folder;
    // The shipped resources, but step 2 asks for nine coins a block: no map has as many.
    const std::filesystem::path root = folder.path + "/resources";
    // The table is edited below, so the tool gets a copy of the whole resource tree and the
    // shipped files stay as they are.
    std::filesystem::copy(TEKKO_RESOURCE_DIR, root, std::filesystem::copy_options::recursive);
    const std::filesystem::path table = root / "Table/tb_quest.xml";
    std::string text = ReadAll(table);
    // The text ends just after the opening quote of nValue, so the old value starts where the
    // match ends and runs to the next quote, however many digits it has. The match needs the
    // attributes in this order; if the table changes, the ASSERT stops the test before it runs on
    // an unedited copy.
    const std::string step = "nStep=\"2\" nGrade=\"0\" eType=\"31\" nValue=\"";
    const std::size_t at = text.find(step);
    ASSERT_NE(at, std::string::npos);
    const std::size_t value = at + step.size();
    text.replace(value, text.find('"', value) - value, "9");
    // The unnamed stream closes at the end of this statement, so the new table is on disk before
    // the tool starts.
    std::ofstream(table) << text;

    const std::string out = folder.path + "/plans";
    const ToolRun verify = RunTool(
        {"verify", "--quests", "2", "--resources", root.string(), "--out", out}, folder.path);
    EXPECT_EQ(verify.nExit, 1) << verify.out << verify.err;
    // Position 0: the report must open with this line, not merely contain it.
    EXPECT_EQ(verify.out.find("quest 2: not passed Coin target 9: race 1 not won, "), 0u)
        << verify.out;
    EXPECT_NE(verify.out.find(" (3 seeds, "), std::string::npos) << verify.out;
    EXPECT_NE(verify.out.find("\n0 passed, 1 failed\n"), std::string::npos) << verify.out;
    // A step that did not pass leaves no plan behind.
    EXPECT_FALSE(std::filesystem::exists(out + "/quest_2.txt"));
}

}  // namespace
