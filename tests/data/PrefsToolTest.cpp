/*
 * Runs the prefs command line tool against stores in a headless game's data folder and checks its
 * exit code, its output and what the store holds afterwards. One test edits a store the game has
 * written and reads it back through the game. Another feeds the tool bad arguments and files, and
 * the last dumps damaged stores. Each store is filled before the tool runs on it, and values or
 * files are compared only after that.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/PrefsManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "support/HeadlessGame.h"
#include "support/StoreDamage.h"
#include "support/ToolRunner.h"

using P = PrefsManager;

namespace {

using testing_support::ToolRun;

ToolRun Tool(const testing_support::HeadlessGame& game, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"prefs"};
    all.insert(all.end(), args.begin(), args.end());
    return testing_support::RunTool(all, game.DataPath());
}

// The store's files in folder (the store and whatever lies beside it), by name.
std::map<std::string, std::string> StoreFiles(const std::string& folder) {
    // Keeping contents by name lets a comparison of two maps notice a file that was added, removed
    // or rewritten.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("store.")) files[name] = testing_support::ReadWholeFile(entry.path());
    }
    return files;
}

}  // namespace

// DB_GOLD_encryption_check and DB_GOLD_used_key are stored beside DB_GOLD. Setting one of them by
// itself leaves them at odds, so the raw value reads 5000 while P::DB_GOLD() answers 0.
TEST(PrefsTool, ShowsTheStoreAndItsEditsFailTheGamesCheck) {
    testing_support::HeadlessGame game;
    const std::string store = engine::PlayerPrefs::FilePath();
    P::DB_GOLD(120);
    // Dump separates its columns with tabs, so a tab inside a value has to come out as a backslash
    // and a t, or the line would gain a column.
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
    // Adding one modulo 5 gives a different number within 0 to 4: 2 becomes 3, and 4 becomes 0.
    // The edit therefore changes the entry whichever of these it held.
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

    // Exit code 2 goes with a command or file the tool cannot work with, 1 with a valid request
    // for a key the store lacks. The message is only a part of the error line.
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

TEST(PrefsTool, DamagedOrCutOffFilesShowWhatCanStillBeRead) {
    constexpr int kRows = 300;
    struct Case {
        const char* name;
        // Damages the filled store at path; answers the file to look at.
        std::string (*make)(const std::string& path);
        int nExit;
        // Bounds on the key_ rows dumped. One lost page may cost up to a quarter of them, so kRows
        // * 3 / 4 asks for at least 225 of 300.
        int nMinRows, nMaxRows;
        const char* note;  // on stderr
    };
    const Case cases[] = {
        {"set aside with its journal",
         [](const std::string& path) {
             testing_support::BreakPage(path, testing_support::RowPages(path)[3]);
             testing_support::WriteIntoJournal(path, "INSERT INTO prefs VALUES ('zz_late', 0, 5)");
             // SQLite looks for the journal under the database's name with -wal added, so both
             // files must move to the same new stem to stay together.
             std::filesystem::rename(path + "-wal", path + ".damaged-1-wal");
             std::filesystem::rename(path, path + ".damaged-1");
             return path + ".damaged-1";
         },
         1, kRows * 3 / 4, kRows, "could not be"},
        {"a page that cannot be read",
         [](const std::string& path) {
             // The upper bound is 299 here: a dump with all 300 rows would mean the page had not
             // been broken.
             testing_support::BreakPage(path, testing_support::RowPages(path)[3]);
             return path;
         },
         1, kRows * 3 / 4, kRows - 1, "could not be"},
        {"a page with a miscounted free space",
         [](const std::string& path) {
             testing_support::MiscountFragments(path, testing_support::RowPages(path)[3]);
             return path;
         },
         0, kRows, kRows, "is damaged"},
        {"cut off in the middle of a change",
         [](const std::string& path) {
             testing_support::CopyCutOffMidChange(path, path + ".copy");
             return path + ".copy";
         },
         0, kRows, kRows, nullptr},
        {"cut off as it was first made",
         [](const std::string& path) {
             // Leaves a file of zero bytes. That counts as an empty store, with no output and exit
             // code 0, unlike the garbage file above, which is refused with 2.
             std::ofstream(path + ".new");
             return path + ".new";
         },
         0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::HeadlessGame game;
        const std::string path = game.DataPath() + "/store.sqlite";
        {
            engine::PrefsOpenResult opened = engine::PrefsStore::Open(path);
            ASSERT_TRUE(opened.store);
            // The batch is given a plain pointer to the store. Being declared later, it is
            // destroyed first, and the store goes at the end of this block, before the file is
            // damaged or renamed.
            engine::PrefsStore::Batch batch(opened.store.get());
            for (int i = 0; i < kRows; ++i) {
                // Padded keys sort as their numbers do, so key_0000 comes first. Keys and values
                // make over 20,000 bytes in all, to fill the several pages the damage cases index
                // into.
                opened.store->SetString(fmt::format("key_{:04}", i), fmt::format("{:060}", i));
            }
            ASSERT_TRUE(batch.Commit());
        }
        const std::string file = c.make(path);
        const auto before = StoreFiles(game.DataPath());
        const ToolRun run = Tool(game, {"--store", file, "dump"});
        EXPECT_EQ(run.nExit, c.nExit) << run.err;
        const int nLines = static_cast<int>(std::count(run.out.begin(), run.out.end(), '\n'));
        // The journal row is not one of the 300, so it is taken off when shown: 271 lines with
        // zz_late among them give 270 keys.
        const int nKeys = nLines - (run.out.find("zz_late\tint\t5\n") != std::string::npos);
        EXPECT_GE(nKeys, c.nMinRows) << run.out;
        EXPECT_LE(nKeys, c.nMaxRows) << run.out;
        if (nKeys > 0) {
            EXPECT_TRUE(run.out.starts_with("key_0000\tstring\t0000")) << run.out;
        }
        EXPECT_EQ(run.out.find("changed"), std::string::npos);
        if (c.note != nullptr) {
            EXPECT_NE(run.err.find(c.note), std::string::npos) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
        }
        // Looking changed nothing, and left nothing behind.
        EXPECT_TRUE(StoreFiles(game.DataPath()) == before);
    }
}
