// "tekko-tool tables check" run as a program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestFolder.h"
#include "support/ToolRunner.h"
#include "tables/TableFixtures.h"

namespace fs = std::filesystem;

namespace {

using testing_support::ToolRun;

// Gives each test a folder of its own in which to build a resource tree, damage it and run the
// tool on it. The tool reports through its exit code: 0 for tables that fit, 1 for problems found
// in them and 2 for a wrong command line.
class TablesCommand : public ::testing::Test {
  protected:
    // The shipped tables, the stage tables of the fixtures, then the overlay's files on top.
    fs::path Resources(const std::string& overlay = {}) {
        const fs::path tableDir = m_dir / "resources" / "Table";
        fs::create_directories(tableDir);
        std::vector<fs::path> sources = {
            fs::path(TEKKO_RESOURCE_DIR) / "Table",
            fs::path(table_fixtures::FixtureDir("stage_content")) / "Table"};
        if (!overlay.empty())
            sources.push_back(fs::path(table_fixtures::FixtureDir(overlay)) / "Table");
        // The order of the sources matters, since a later file replaces an earlier one of the same
        // name. An overlay therefore needs to hold just the tables it changes.
        for (const fs::path& source : sources) {
            for (const auto& entry : fs::directory_iterator(source)) {
                if (entry.path().extension() != ".xml") continue;
                // Without overwrite_existing, copy_file reports an error as soon as a second
                // source brings a table that is already there.
                fs::copy_file(entry.path(), tableDir / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
        return m_dir / "resources";
    }

    ToolRun Run(const std::vector<std::string>& args) {
        return testing_support::RunTool(args, m_dir.string());
    }

    // m_dir refers to the path inside m_folder, so the folder has to be declared, and thus built,
    // first.
    testing_support::TestFolder m_folder{"tekko-tables"};
    const fs::path& m_dir = m_folder.Path();
};

}  // namespace

TEST_F(TablesCommand, CleanTablesPassWithTheirCounts) {
    const ToolRun run = Run({"tables", "check", "--resources", Resources().string()});
    EXPECT_EQ(run.nExit, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    // The line break in each text pins the end of the count, so 9 records cannot pass for 90. The
    // numbers follow the shipped tables, with the stage table taken from the fixtures, and change
    // whenever a record is added there.
    for (const char* line :
         {"tb_char: 9 records\n", "tb_stage: 106 records\n", "tb_block: 52 records\n",
          "tb_block_chain: 8 records\n", "tb_quest_type: 15 records\n", "tb_quest: 79 records\n"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    }
}

TEST_F(TablesCommand, TablesThatDoNotFitTogetherFailWithOneLinePerProblem) {
    const ToolRun run = Run({"tables", "check", "--resources", Resources("problems").string()});
    EXPECT_EQ(run.nExit, 1);
    const std::string problems =
        "tb_stage: level 7 has nMaxTIme 16 not above nMinTIme 16, so no time rates\n"
        "tb_stage: level 8 has nRankNo 99, which another leaderboard uses\n"
        "tb_stage: level 10 repeats nRankNo 9\n"
        "tb_stage: level 50 is missing\n"
        "tb_block_chain: chain 9 names block number 199, which theme 1 does not have\n";
    // Finds the first problem line, past the "tb_stage: ... records" count. Everything from there
    // to the end of the output is then compared, so an extra problem or a different order fails
    // the test as well.
    const std::string::size_type at = run.out.find("tb_stage: level");
    ASSERT_NE(at, std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(at), problems);
}

TEST_F(TablesCommand, MalformedAndMissingTablesAreProblemsNotCrashes) {
    const fs::path resources = Resources();
    // The temporary stream closes at the end of the statement, so the cut table is on disk before
    // the tool starts.
    std::ofstream(resources / "Table" / "tb_block.xml") << "<Table><Object nID=\"1\" nThema=";
    fs::remove(resources / "Table" / "tb_quest.xml");
    // Both faults are set up for a single run, which shows that the check goes on after the first
    // bad table and reports the second too.
    const ToolRun run = Run({"tables", "check", "--resources", resources.string()});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_NE(run.out.find("tb_block: 0 records\n"), std::string::npos);
    EXPECT_NE(run.out.find("# tb_block : malformed XML at offset"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Load Fail : tb_quest\n"), std::string::npos) << run.out;
}

// A number the game cannot play with fails the check at load, with its record and field.
TEST_F(TablesCommand, NumbersOutOfRangeOrNotFiniteFailTheCheck) {
    struct Case {
        const char* table;
        const char* shipped;
        const char* hostile;
        const char* line;
    };
    // Each pair differs in one field. The shipped text takes in neighbouring fields so that the
    // search hits the intended record: "record 5" in the expected line is that record's position
    // in the table.
    const Case cases[] = {
        {"tb_stage.xml", "fWind=\"-2\" nMaxTIme=\"30\" nMinTIme=\"16\" nRankNo=\"5\"",
         "fWind=\"-3.4e38\" nMaxTIme=\"30\" nMinTIme=\"16\" nRankNo=\"5\"",
         "# tb_stage record 5 : \"fWind\" is out of range [-30, 30]: \"-3.4e38\"\n"},
        {"tb_char.xml", "nAngle=\"40\" fHeight=\"0.0\"", "nAngle=\"40\" fHeight=\"inf\"",
         "# tb_char record 3 : \"fHeight\" is not finite: \"inf\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const fs::path resources = Resources();
        const fs::path file = resources / "Table" / c.table;
        std::string text = testing_support::ReadWholeFile(file.string());
        const auto at = text.find(c.shipped);
        // If the shipped row is edited, the search text is no longer found, and the test stops
        // here before replace is called with an invalid position.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string_view(c.shipped).size(), c.hostile);
        std::ofstream(file) << text;
        const ToolRun run = Run({"tables", "check", "--resources", resources.string()});
        EXPECT_EQ(run.nExit, 1);
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
        // Clears the tree, so that the next case starts from fresh copies and meets one changed
        // table at a time.
        fs::remove_all(resources);
    }
}

// The jump quests' fixed maps play the quest blocks, not the blocks of their theme.
TEST_F(TablesCommand, AQuestMapsBlocksAreTheQuestBlocks) {
    const fs::path resources = Resources();
    fs::create_directories(resources / "Prefabs");
    // The clean tables above pass with no Prefabs folder at all, so the templates have to be there
    // before a single missing one can count as a problem.
    for (const char* folder : {"Block", "QuestBlock"}) {
        fs::copy(fs::path(TEKKO_RESOURCE_DIR) / "Prefabs" / folder, resources / "Prefabs" / folder,
                 fs::copy_options::recursive);
    }
    // This first run shows that the copied tree passes, so the failure of the second run comes
    // from the one template removed in between.
    ToolRun run = Run({"tables", "check", "--resources", resources.string()});
    EXPECT_EQ(run.nExit, 0) << run.out;

    fs::remove(resources / "Prefabs" / "QuestBlock" / "Block_Q07.xml");
    run = Run({"tables", "check", "--resources", resources.string()});
    EXPECT_EQ(run.nExit, 1);
    // The message names quest block 7, matching the removed Block_Q07.xml. Had the map been looked
    // up among the blocks of its theme, removing that file would have gone unnoticed.
    EXPECT_NE(run.out.find("tb_stage: quest map 103 block 2 is quest block 7, which has no "
                           "template\n"),
              std::string::npos)
        << run.out;
}

// A table reached through a link out of the resources is refused, as a template is.
TEST_F(TablesCommand, ATableLinkedFromOutsideTheResourcesIsRefused) {
    const fs::path resources = Resources();
    const fs::path outside = m_dir / "tb_stage.xml";
    // The table moves out of "resources" but stays in the test folder. The link then leads to a
    // good, readable file, so its place is the one reason left to refuse it.
    fs::rename(resources / "Table" / "tb_stage.xml", outside);
    fs::create_symlink(outside, resources / "Table" / "tb_stage.xml");
    const ToolRun run = Run({"tables", "check", "--resources", resources.string()});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_NE(run.out.find("tb_stage: 0 records\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Load Fail : tb_stage lies outside the resources\n"), std::string::npos)
        << run.out;
}

TEST_F(TablesCommand, BadUsageIsOneLineAndExitCode2) {
    // One case for each way to go wrong: no subcommand, an unknown one, an option without its
    // value, a folder that does not exist and an unknown option.
    const std::vector<std::vector<std::string>> cases = {
        {"tables"},
        {"tables", "verify"},
        {"tables", "check", "--resources"},
        {"tables", "check", "--resources", (m_dir / "nowhere").string()},
        {"tables", "check", "--fast"},
    };
    for (const auto& args : cases) {
        const ToolRun run = Run(args);
        EXPECT_EQ(run.nExit, 2) << args.back();
        // rfind with position 0 looks at the start of the text alone, so this tests for the
        // prefix.
        EXPECT_EQ(run.err.rfind("tekko-tool: ", 0), 0u) << run.err;
        // Counting line breaks holds the message to one finished line, and the empty standard
        // output below shows that no check was begun.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Asking for help is not a usage error: it exits with 0 and writes to standard output.
    const ToolRun help = Run({"tables", "--help"});
    EXPECT_EQ(help.nExit, 0);
    EXPECT_NE(help.out.find("tekko-tool tables check"), std::string::npos);
}
