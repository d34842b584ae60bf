/*
 * Exercises the platform layer as it works on one machine: the queue that brings work to the main
 * thread, leaderboards in a SQLite file, checks on file names and paths, and settings,
 * configuration and device facts kept in a data folder. Except for the path checks, each test
 * builds a HeadlessGame first, because its DataPath holds the test's files and its frames run the
 * queued callbacks. Sign-in, score reports, page loads and settings updates answer through those
 * callbacks, so a test calls, runs frames and only then looks at the result. Log lines are checked
 * through a LogCapture made before the step that writes them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "platform/LocalDeviceFacts.h"
#include "platform/LocalGameServices.h"
#include "platform/LocalRemoteSettings.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/PlatformServices.h"
#include "platform/SafePath.h"
#include "support/HeadlessGame.h"

using namespace platform;

namespace {

// A local player of its own on the shared boards file, signed in.
struct Profile {
    // Every Profile of one game uses the same boards file, which is how two players meet on one
    // board. The frame run at the end delivers the sign-in answer, so a Profile is signed in once
    // it is built.
    Profile(testing_support::HeadlessGame& game, const std::string& name) {
        config.profile = name;
        config.boardsFile = game.DataPath() + "/leaderboards.sqlite";
        services =
            std::make_unique<LocalGameServices>(config, PlatformServices::Get().Dispatcher());
        services->Authenticate([](bool, std::string) {});
        game.RunFrames(1);
    }
    // The outcome lands in lastOk and lastError when a later frame runs the callback. After
    // several reports only the last answer remains there. The callback holds this, so the Profile
    // must stay where it is until that frame has run.
    void Report(const std::string& id, std::int64_t value) {
        services->ReportScore(id, value, [this](bool ok, std::string error) {
            lastOk = ok;
            lastError = error;
        });
    }
    PlatformConfig config;
    std::unique_ptr<LocalGameServices> services;
    bool lastOk = false;
    std::string lastError;
};

// Leaves the rank out: the sequence of the pairs already shows the order the board put them in.
std::vector<std::pair<std::string, std::int64_t>> Names(const std::vector<ScoreEntry>& entries) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (const ScoreEntry& e : entries) out.emplace_back(e.displayName, e.value);
    return out;
}

// How many commits a SQLite file in rollback-journal mode has seen: the change counter its
// header keeps at bytes 24 to 27, big-endian.
std::uint32_t CommitCount(const std::string& file) {
    // Zeroed, so a file that is missing or shorter than the header counts as 0 commits where it
    // has no bytes.
    unsigned char header[28] = {};
    std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(header), sizeof header);
    // Each byte is widened to 32 bits before its shift, so a high top byte can't run into a sign
    // bit. Bytes 0, 0, 1, 2 give 256 + 2 = 258.
    return std::uint32_t{header[24]} << 24 | std::uint32_t{header[25]} << 16 |
           std::uint32_t{header[26]} << 8 | std::uint32_t{header[27]};
}

}  // namespace

// A second argument to Post holds the work back by that many frames. The delayed item is posted
// first and still runs second, so the delay decides here and not the order of posting.
TEST(MainThreadDispatcher, WorkFromAnotherThreadRunsOnTheMainThreadAtTheNextFrame) {
    testing_support::HeadlessGame game;
    MainThreadDispatcher& dispatcher = PlatformServices::Get().Dispatcher();
    std::thread::id ranOn;
    std::vector<int> order;
    std::thread worker([&] {
        dispatcher.Post([&] { order.push_back(2); }, 1);
        dispatcher.Post([&] {
            ranOn = std::this_thread::get_id();
            order.push_back(1);
        });
    });
    // After the join both items are queued and the worker no longer touches anything, so an empty
    // order shows that Post itself ran nothing.
    worker.join();
    EXPECT_TRUE(order.empty());
    game.RunFrames(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(order, (std::vector<int>{1}));
    game.RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(dispatcher.Pending(), 0u);
}

// The flag given with each board says whether a higher value is better: Level_05 ranks the lowest
// value first, Quest the highest.
TEST(LocalGameServices, ProfilesShareBoardsInEachBoardsOrder) {
    testing_support::HeadlessGame game;
    Profile ann(game, "Ann"), bob(game, "Bob");
    ASSERT_TRUE(ann.services->RegisterBoards({{"Level_05", false}, {"Quest", true}}));
    ann.Report("Level_05", 4000);
    bob.Report("Level_05", 3000);
    ann.Report("Level_05", 5000);  // worse than Ann's best: kept
    ann.Report("Quest", 2000);
    bob.Report("Quest", 3000);
    // Has to be Bob's last report, since lastOk and lastError keep only the latest answer and the
    // checks below read this refusal.
    bob.Report("Weekly_99", 1);
    game.RunFrames(1);
    EXPECT_FALSE(bob.lastOk);
    EXPECT_EQ(bob.lastError, "unknown leaderboard Weekly_99");

    using Rows = std::vector<std::pair<std::string, std::int64_t>>;
    // Ann's 4000 stands against her later 5000, and Bob's 3000 beats it because lower is better
    // here.
    EXPECT_EQ(Names(ann.services->Standings("Level_05", TimeScope::AllTime)),
              (Rows{{"Bob", 3000}, {"Ann", 4000}}));
    EXPECT_EQ(Names(ann.services->Standings("Quest", TimeScope::Week)),
              (Rows{{"Bob", 3000}, {"Ann", 2000}}));

    std::unique_ptr<Leaderboard> board = ann.services->CreateLeaderboard("Level_05");
    ASSERT_TRUE(board);
    // With one row to a page, the two players need two pages, which makes LoadNextScores move on.
    board->PageSize(1);
    std::vector<ScoreEntry> page;
    std::optional<ScoreEntry> mine;
    // The player's own entry comes along with the page even when the page doesn't hold it: the
    // page shows Bob alone, while Ann is told she is second.
    board->LoadTopScores([&](auto scores, auto local, std::string) {
        page = *scores;
        mine = local;
    });
    game.RunFrames(1);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].displayName, "Bob");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->rank, 2);
    board->LoadNextScores([&](auto scores, auto, std::string) { page = *scores; });
    game.RunFrames(1);
    EXPECT_EQ(page[0].displayName, "Ann");
    // A board that was never registered gives null instead of an empty board.
    EXPECT_FALSE(ann.services->CreateLeaderboard("Level_06"));
    EXPECT_EQ(ann.services->Calls().front(), "sign-in");
}

// One transaction must cover all 151 boards; a commit for each would raise the counter by 151.
TEST(LocalGameServices, TheGamesBoardsRegisterInOneCommit) {
    testing_support::HeadlessGame game;
    Profile ann(game, "Ann");
    std::vector<BoardOrder> boards;
    for (int i = 0; i < 151; ++i) boards.push_back({"Level_" + std::to_string(i), i == 0});
    // Read after the Profile has opened the file, so that commits made while opening it are not
    // counted.
    const std::uint32_t nBefore = CommitCount(ann.config.boardsFile);
    ASSERT_TRUE(ann.services->RegisterBoards(boards));
    EXPECT_EQ(CommitCount(ann.config.boardsFile), nBefore + 1);
    // The first and the last board of the list, to show that the single commit holds both ends of
    // it.
    EXPECT_TRUE(ann.services->HasBoard("Level_0"));
    EXPECT_TRUE(ann.services->HasBoard("Level_150"));
}

TEST(LocalGameServices, WeekBoardsStartAfreshEachWeek) {
    testing_support::HeadlessGame game;
    Profile ann(game, "Ann");
    ann.services->RegisterBoards({{"Weekly_00", false}});
    ann.Report("Weekly_00", 4000);
    game.RunFrames(1);
    // Exactly seven days, 604800 seconds, so the clock lands in the following week on whatever
    // weekday the test starts. The score was stored before the jump and so belongs to the earlier
    // week.
    game.Clock().Advance(7 * 24 * 3600.0);
    EXPECT_EQ(ann.services->Standings("Weekly_00", TimeScope::AllTime).size(), 1u);
    EXPECT_TRUE(ann.services->Standings("Weekly_00", TimeScope::Week).empty());
}

TEST(LocalGameServices, ADamagedBoardsFileIsSetAsideNotLost) {
    testing_support::HeadlessGame game;
    const std::string file = game.DataPath() + "/leaderboards.sqlite";
    // The bad file and the log capture must both be in place before the Profile, whose
    // construction meets the damage.
    std::ofstream(file) << "not a database at all, but someone's data";
    engine::LogCapture log;
    Profile ann(game, "Ann");
    EXPECT_TRUE(ann.services->IsAvailable());
    EXPECT_TRUE(ann.services->RegisterBoards({{"Level_01", false}}));
    EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
    EXPECT_TRUE(log.Contains("set aside"));
}

// A delay of 3 means that three frames pass without an answer and the fourth brings it.
TEST(LocalGameServices, SignInCanFailOrBeSlow) {
    testing_support::HeadlessGame game;
    PlatformConfig config;
    config.boardsFile = game.DataPath() + "/b.sqlite";
    config.signInDelayFrames = 3;
    LocalGameServices slow(config, PlatformServices::Get().Dispatcher());
    int nAnswers = 0;
    // Adds ok, so only a successful answer is counted.
    slow.Authenticate([&](bool ok, std::string) { nAnswers += ok; });
    game.RunFrames(3);
    EXPECT_EQ(nAnswers, 0);
    game.RunFrames(1);
    EXPECT_EQ(nAnswers, 1);
    EXPECT_TRUE(slow.User().signedIn);

    // The delay of 3 still stands in this config, so a refusal also needs four frames; five are
    // run.
    config.signInSucceeds = false;
    LocalGameServices refused(config, PlatformServices::Get().Dispatcher());
    std::string error;
    refused.Authenticate([&](bool, std::string e) { error = e; });
    game.RunFrames(5);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(refused.User().signedIn);
}

TEST(SafePath, OutsideNamesStayInTheirFolder) {
    // Two dots inside a name are harmless; only a name that is nothing but dots, as in the list
    // below, steps out of the folder.
    for (const char* ok : {"AdTop_Run.png", "a", "x..y"})
        EXPECT_TRUE(SafePath::IsPlainFileName(ok));
    for (const char* bad : {"", ".", "..", "../a.png", "a/b", "a\\b", "/etc/passwd", "a\nb"}) {
        EXPECT_FALSE(SafePath::IsPlainFileName(bad)) << bad;
    }
    EXPECT_TRUE(SafePath::IsRelativePath("Ad_Top/AdTop_Run.png"));
    // An absolute path, a step up to the parent, an empty part in the middle and an empty part at
    // the end.
    for (const char* bad : {"/Ad_Top/a.png", "Ad_Top/../../a", "Ad_Top//a", "Ad_Top/"}) {
        EXPECT_FALSE(SafePath::IsRelativePath(bad)) << bad;
    }
}

// The user file comes after the defaults in the list and wins for each key where it holds a usable
// number; other keys keep their default.
TEST(LocalRemoteSettings, TheUserFileOverridesTheDefaultsKeyByKey) {
    testing_support::HeadlessGame game;
    const std::string defaults = game.DataPath() + "/defaults.json";
    const std::string user = game.DataPath() + "/remote.json";
    std::ofstream(defaults) << R"({"Version": 20304, "MyAds_Top": 12, "Ads_Full": 1})";
    std::ofstream(user) << R"({"MyAds_Top": 30, "Ads_Full": "two", "Big": 99999999999})";
    LocalRemoteSettings remote({defaults, user}, PlatformServices::Get().Dispatcher());
    int nUpdates = 0;
    remote.ActionUpdated.Subscribe([&] { ++nUpdates; });
    engine::LogCapture log;
    // Fetch alone changes no value. The new ones appear together with ActionUpdated in the next
    // frame.
    remote.Fetch();
    EXPECT_EQ(remote.GetInt("MyAds_Top", 0), 0);  // not before the update
    game.RunFrames(1);
    EXPECT_EQ(nUpdates, 1);
    EXPECT_EQ(remote.GetInt("Version", 0), 20304);
    EXPECT_EQ(remote.GetInt("MyAds_Top", 0), 30);
    // The text "two" is skipped, so the 1 of the defaults file shows through and not the caller's
    // 7.
    EXPECT_EQ(remote.GetInt("Ads_Full", 7), 1);
    // 99999999999 doesn't fit a 32-bit int, whose largest value is 2147483647, so the caller's
    // fallback is returned.
    EXPECT_EQ(remote.GetInt("Big", 5), 5);
    EXPECT_EQ(remote.GetInt("Missing", 5), 5);
    EXPECT_TRUE(log.Contains("\"Ads_Full\" is not a whole number; ignored"));
}

TEST(LocalDeviceFacts, RegionDeviceIdAndStorePages) {
    testing_support::HeadlessGame game;
    // The region is the two letters after the underscore, in capitals, with any encoding or @
    // modifier cut off. A locale without a region, or with a three-letter one, gives an empty
    // string.
    for (const auto& [locale, region] :
         {std::pair{"ko_KR.UTF-8", "KR"}, std::pair{"en_us", "US"}, std::pair{"C.UTF-8", ""},
          std::pair{"de_DEU", ""}, std::pair{"sr_RS@latin", "RS"}}) {
        EXPECT_EQ(LocalDeviceFacts::RegionOfLocale(locale), region) << locale;
    }
    PlatformConfig config;
    config.dataFolder = game.DataPath();
    LocalDeviceFacts first(config);
    // Shares the data folder with the first, so it must come up with the same id instead of a
    // fresh one.
    LocalDeviceFacts second(config);
    EXPECT_EQ(first.DeviceId().size(), 32u);
    EXPECT_EQ(second.DeviceId(), first.DeviceId());
    engine::LogCapture log;
    first.OpenStorePage("com.tekko.game");
    // A space and an ampersand don't belong in a package id. The page is not opened, so the list
    // below holds the first one only.
    first.OpenStorePage("x y&rm");
    EXPECT_EQ(first.OpenedPages(),
              (std::vector<std::string>{"market://details?id=com.tekko.game"}));
    EXPECT_TRUE(log.Contains(">> Open store page : market://details?id=com.tekko.game"));
}

TEST(PlatformConfig, AMalformedFileChangesNothing) {
    testing_support::HeadlessGame game;
    const std::string file = game.DataPath() + "/platform.json";
    PlatformConfig config;
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadFile reads it. Keys are taken one by one: the wrongly typed delay keeps its 0 while the
    // other two apply.
    std::ofstream(file)
        << R"({"videoFill": false, "reachability": "mobile", "signInDelayFrames": "x"})";
    engine::LogCapture log;
    config.LoadFile(file);
    EXPECT_FALSE(config.videoFill);
    EXPECT_EQ(config.reachability, Reachability::ViaCarrierDataNetwork);
    EXPECT_EQ(config.signInDelayFrames, 0);
    // Replaces the whole file with broken JSON; videoFill must keep the false of the first load,
    // not fall back to its default.
    std::ofstream(file) << "[1,";
    config.LoadFile(file);
    EXPECT_FALSE(config.videoFill);
    EXPECT_TRUE(log.Contains("is not a JSON object"));
}

TEST(PlatformConfig, TheMatchmakerUrlIsTakenOnlyWhenItIsOne) {
    testing_support::HeadlessGame game;
    const std::string file = game.DataPath() + "/platform.json";
    PlatformConfig config;
    EXPECT_EQ(config.matchmakerUrl, "http://127.0.0.1:7780");
    std::ofstream(file) << R"({"matchmakerUrl": "http://races.example:8080"})";
    config.LoadFile(file);
    EXPECT_EQ(config.matchmakerUrl, "http://races.example:8080");
    // Without a scheme the address is refused, and the one loaded before stays instead of the
    // default.
    std::ofstream(file) << R"({"matchmakerUrl": "races.example"})";
    engine::LogCapture log;
    config.LoadFile(file);
    EXPECT_EQ(config.matchmakerUrl, "http://races.example:8080");
    EXPECT_TRUE(log.Contains("starts with http://"));

    // The game services' server likewise; none keeps the boards on this machine.
    EXPECT_EQ(config.servicesUrl, "");
    std::ofstream(file) << R"({"servicesUrl": "http://boards.example:7781"})";
    config.LoadFile(file);
    EXPECT_EQ(config.servicesUrl, "http://boards.example:7781");
    // The log capture from above is still open, so the refusal of this key is looked for in it
    // too.
    std::ofstream(file) << R"({"servicesUrl": "boards.example"})";
    config.LoadFile(file);
    EXPECT_EQ(config.servicesUrl, "http://boards.example:7781");
    EXPECT_TRUE(log.Contains("servicesUrl"));
}
