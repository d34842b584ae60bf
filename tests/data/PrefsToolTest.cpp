#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/PrefsManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/HeadlessGame.h"
#include "support/ToolRunner.h"

using P = PrefsManager;

namespace {

using testing_support::ToolRun;

ToolRun Tool(const testing_support::HeadlessGame& game, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"prefs"};
    all.insert(all.end(), args.begin(), args.end());
    return testing_support::RunTool(all, game.DataPath());
}

}  // namespace

TEST(PrefsTool, ShowsTheStoreAndItsEditsFailTheGamesCheck) {
    testing_support::HeadlessGame game;
    const std::string store = engine::PlayerPrefs::FilePath();
    P::DB_GOLD(120);
    P::CLIENT_USER_NAME("Kim\tLee");

    ToolRun run = Tool(game, {"--store", store, "get", "DB_GOLD"});
    EXPECT_EQ(run.nExit, 0) << run.err;
    EXPECT_EQ(run.out, "120\n");

    run = Tool(game, {"--store", store, "dump"});
    EXPECT_EQ(run.nExit, 0) << run.err;
    EXPECT_NE(run.out.find("CLIENT_USER_NAME\tstring\tKim\\tLee\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("DB_GOLD\tint\t120\nDB_GOLD_encryption_check\tstring\t"),
              std::string::npos)
        << run.out;

    // The game keeps its store open meanwhile; the edits are seen at the next read.
    run = Tool(game, {"--store", store, "set", "DB_GOLD", "5000"});
    EXPECT_EQ(run.nExit, 0) << run.err;
    EXPECT_EQ(engine::PlayerPrefs::GetInt("DB_GOLD"), 5000);
    EXPECT_EQ(P::DB_GOLD(), 0);

    P::DB_GOLD(120);
    const int nOther = (engine::PlayerPrefs::GetInt("DB_GOLD_used_key") + 1) % 5;
    run = Tool(game, {"--store", store, "set", "DB_GOLD_used_key", std::to_string(nOther)});
    EXPECT_EQ(run.nExit, 0) << run.err;
    EXPECT_EQ(P::DB_GOLD(), 0);

    run = Tool(game, {"--store", store, "set", "CLIENT_MUTE_BGM", "1", "--type", "int"});
    EXPECT_EQ(run.nExit, 0) << run.err;
    EXPECT_TRUE(P::MUTE_BGM());
    run = Tool(game, {"--store", store, "set", "speed", "4.5", "--type", "float"});
    EXPECT_EQ(run.nExit, 0) << run.err;
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("speed"), 4.5f);
}

TEST(PrefsTool, BadUsageAndBadFilesGetOneClearLine) {
    testing_support::HeadlessGame game;
    const std::string store = engine::PlayerPrefs::FilePath();
    P::DB_GOLD(120);
    const std::string garbage = game.DataPath() + "/garbage.sqlite";
    std::ofstream(garbage) << std::string(2048, 'x');

    struct Case {
        std::vector<std::string> args;
        int nExit;
        const char* message;
    };
    const Case cases[] = {
        {{"dump"}, 2, "--store FILE is required"},
        {{"--store", store}, 2, "no action given"},
        {{"--store", store, "list"}, 2, "unknown action 'list'"},
        {{"--store", store, "get"}, 2, "'get' takes 1 argument(s)"},
        {{"--store", store, "set", "DB_GOLD", "lots"}, 2, "'lots' is not an int"},
        {{"--store", store, "set", "k", "1", "--type", "bool"}, 2, "unknown type 'bool'"},
        {{"--store", store, "set", "k", "1e99", "--type", "float"}, 2, "is not a float"},
        {{"--store", store, "get", "k", "--type", "int"}, 2, "--type goes with set only"},
        {{"--store", store, "--verbose", "dump"}, 2, "unknown option '--verbose'"},
        {{"--store", store, "get", "nothing"}, 1, "no key 'nothing'"},
        {{"--store", garbage, "dump"}, 2, "not a usable preferences store: file is not a database"},
        {{"--store", garbage, "set", "k", "v"}, 2, "not a usable preferences store"},
        {{"--store", game.DataPath() + "/absent.sqlite", "dump"}, 2, "no such file"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Tool(game, c.args);
        const std::string what = c.args.back();
        EXPECT_EQ(run.nExit, c.nExit) << what << ": " << run.err;
        EXPECT_TRUE(run.err.starts_with("tekko-tool: ")) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // Nothing was changed by any of it.
    EXPECT_EQ(testing_support::ReadWholeFile(garbage), std::string(2048, 'x'));
    EXPECT_EQ(P::DB_GOLD(), 120);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("k"));
}
