/*
 * Drives the ranking manager from its static packing and text helpers up to submitting scores and
 * paging through a board. The static helpers are checked with bare values; tests that touch boards
 * run inside a RankGame, which loads the fixture tables and, through SignIn, connects the local
 * game services. Answers from those services arrive in a later frame, so the tests ask, run a
 * frame and only then read scores, ranks or load status. The manager is a shared instance and its
 * weekly flag is static, so RankGame clears that flag on the way in and out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "platform/LocalGameServices.h"
#include "platform/PlatformServices.h"
#include "ranking/GameServiceManager.h"
#include "ranking/gRankManager.h"
#include "support/HeadlessGame.h"
#include "tables/TableManager.h"

using G = gRankManager;

namespace {

struct RankGame {
    RankGame() {
        G::WEEKLY_LAST_RANK_DISABLE = false;
        // The root points at the fixture only while LoadDataAll reads the tables. It goes back to
        // the game's own folder at once, so later loads find the normal resources.
        engine::Resources::Root(std::string(TEKKO_TEST_FIXTURES) + "/tables/basic");
        TableManager::instance()->LoadDataAll();
        engine::Resources::Root(TEKKO_RESOURCE_DIR);
    }
    ~RankGame() { G::WEEKLY_LAST_RANK_DISABLE = false; }

    // A signed-in local player with the given name, its boards registered.
    platform::LocalGameServices& SignIn() {
        platform::PlatformServices::Get().Configure({});
        GameServiceManager::instance();
        game.RunFrames(2);  // sign-in asked, then answered
        // Casting to a reference throws std::bad_cast if other services are configured, so a wrong
        // setup stops the test here.
        auto& local =
            dynamic_cast<platform::LocalGameServices&>(platform::PlatformServices::Get().Games());
        // The boards carry their sort order, which the services need to place a low time above a
        // high one but a high star count above a low one.
        local.RegisterBoards(G::instance()->BoardOrders());
        return local;
    }

    testing_support::HeadlessGame game;
};

}  // namespace

// Boards 240 to 251 keep the country in two digits as a table index: 4567 * 100 + 66 for US. The
// others use three digits, first letter * 32 + second, counted from A = 0: US is 20 * 32 + 18 =
// 658, giving 4567658. "Empty" packs as 0 both ways, which reads back as "" from the table but as
// "AA" from the letters.
TEST(RankManager, PackingCarriesTheCountry) {
    struct Case {
        int nRankNo;
        const char* country;
        std::int64_t value;
        const char* readBack;
    };
    for (const Case c : {Case{245, "US", 456766, "US"}, Case{230, "US", 4567658, "US"},
                         Case{230, "Empty", 4567000, "AA"}, Case{245, "Empty", 456700, ""},
                         Case{240, "CY", 456783, "CY"}, Case{252, "KR", 4567337, "KR"}}) {
        const bool bIndex = c.nRankNo >= 240 && c.nRankNo <= 251;
        const std::int64_t value =
            bIndex ? G::MergeScore_2(4567, c.country) : G::MergeScore_3(4567, c.country);
        EXPECT_EQ(value, c.value) << c.nRankNo << " " << c.country;
        // Start values that no case expects, so a SplitScore that writes nothing fails both checks
        // below.
        std::string country = "?";
        std::int64_t score = -1;
        G::SplitScore(c.nRankNo, value, country, score);
        EXPECT_EQ(score, 4567);
        EXPECT_EQ(country, c.readBack);
    }
}

// SplitScore writes to its two outputs only once the value proves valid. A negative value is
// refused under either packing, and a two-digit index must also lie inside the country table.
TEST(RankManager, InvalidPackedValuesLeaveTheEntryAsItWas) {
    engine::LogCapture log;
    std::string country = "KR";
    std::int64_t score = 12;
    G::SplitScore(230, -5, country, score);
    G::SplitScore(245, 456799, country, score);  // index 99 is past the table
    G::SplitScore(245, -456701, country, score);
    EXPECT_EQ(country, "KR");
    EXPECT_EQ(score, 12);
    EXPECT_TRUE(log.Contains("> SplitScore Invalid CountryNo : -5"));
    EXPECT_TRUE(log.Contains("> SplitScore Invalid CountryNo : 456799, 99"));
}

// Numbers are padded to at least two digits and longer ones are kept whole. Star and quest boards
// switch at install version 20302; the suffix stays 20302 for later installs, so 20304 shares
// those boards.
TEST(RankManager, BoardIds) {
    EXPECT_EQ(G::LevelBoardId(5), "Level_05");
    EXPECT_EQ(G::LevelBoardId(94), "Level_94");
    EXPECT_EQ(G::LevelBoardId(1234), "Level_1234");
    EXPECT_EQ(G::WeeklyBoardId(1), "Weekly_01");
    EXPECT_EQ(G::WeeklyBoardId(0), "Weekly_00");
    for (const auto& [nInstall, star, quest] :
         {std::tuple{0, "Level_Star", "Quest"}, std::tuple{20301, "Level_Star", "Quest"},
          std::tuple{20302, "Level_Star_20302", "Quest_20302"},
          std::tuple{20304, "Level_Star_20302", "Quest_20302"}}) {
        EXPECT_EQ(G::StarBoardId(nInstall), star);
        EXPECT_EQ(G::QuestBoardId(nInstall), quest);
    }
}

TEST(RankManager, InitRankBuildsEveryBoard) {
    RankGame rg;
    // Set before InitRank, which picks the star and quest board ids from the install version.
    PrefsManager::INSTALL_APK_VERSION(20302);
    G* ranks = G::instance();
    ranks->InitRank();
    const auto& boards = ranks->Boards();
    // Stars, quest, the five ranked stages of the fixture, 52 weeks and the single weekly.
    EXPECT_EQ(boards.size(), 2u + 5u + 52u + 1u);
    EXPECT_EQ(boards.at(99).szId, "Level_Star_20302");
    EXPECT_EQ(boards.at(99).eType, RankType::Star);
    EXPECT_EQ(boards.at(98).szId, "Quest_20302");
    EXPECT_EQ(boards.at(98).nInitValue, 0);
    EXPECT_EQ(boards.at(1).szId, "Level_01");
    // 99999 stands for no time yet on a time board, where lower is better; the quest board starts
    // from 0 instead.
    EXPECT_EQ(ranks->BEST_SCORE(1), 99999);
    EXPECT_EQ(boards.at(252).szId, "Weekly_52");
    EXPECT_EQ(boards.at(200).szId, "Weekly_00");
    EXPECT_EQ(ranks->eLOADED_STATUS(), eLoadStatus::None);
    // A rank number without a board answers as a time board with no score.
    EXPECT_EQ(ranks->BEST_SCORE(77), 99999);
    EXPECT_EQ(ranks->WORLD_SCORE(77), 99999);
    EXPECT_EQ(ranks->GET_TYPE(77), RankType::Point);
}

// Covers how the score types turn into text. Point holds hundredths, so 1234 reads 12.34. Star
// shows its three highest bytes, so the 2 in the lowest byte is left out. Tilex splits by 16: 197
// is 12 * 16 + 5. An unknown type prints the plain number.
TEST(RankManager, ScoreStrings) {
    const std::int64_t k = 256;
    struct Case {
        std::int64_t score;
        RankType type;
        const char* text;
    };
    for (const Case c : {
             Case{99999, RankType::Point, "-"},
             Case{5, RankType::Point, "0.05"},
             Case{1234, RankType::Point, "12.34"},
             Case{0, RankType::Star, " -    -    - "},
             Case{3 * k * k * k * k + 10 * k * k * k + 1 * k * k + 2, RankType::Star,
                  " 3   10    1"},
             Case{4321, RankType::Distance, "4321"},
             Case{999999999, RankType::Score, "-"},
             Case{0, RankType::Score, "-"},
             Case{1234567, RankType::Score, "1,234,567"},
             Case{999, RankType::Score, "999"},
             Case{999999999, RankType::Tilex, "-"},
             Case{16 * 12 + 5, RankType::Tilex, " 12     5"},
             Case{77, static_cast<RankType>(9), "77"},
         }) {
        EXPECT_EQ(G::GetScoreString(c.score, c.type), c.text) << c.score;
    }
    // The count at index 5 goes into the highest byte and the one at index 1 into the lowest, so
    // one more at a higher index outweighs the lower counts.
    EXPECT_EQ(G::StarValue({0, 2, 0, 1, 10, 3}), 3 * k * k * k * k + 10 * k * k * k + k * k + 2);
}

TEST(RankManager, PagingStopsWhenAShortPageComesBack) {
    RankGame rg;
    platform::LocalGameServices& local = rg.SignIn();
    // 29 other local profiles and this player on the board of stage 1.
    std::vector<std::unique_ptr<platform::LocalGameServices>> others;
    platform::PlatformConfig config = platform::PlatformServices::Get().Config();
    std::vector<platform::PlatformConfig> configs(29, config);
    for (int i = 0; i < 29; ++i) {
        configs[i].profile = "p" + std::to_string(i);
        others.push_back(std::make_unique<platform::LocalGameServices>(
            configs[i], platform::PlatformServices::Get().Dispatcher()));
        others.back()->Authenticate([](bool, std::string) {});
    }
    rg.game.RunFrames(1);
    // The others score 1000 to 1028, packed with country 0. The player's 1500 is the slowest time
    // and so lands at place 30, on the second page.
    for (int i = 0; i < 29; ++i)
        others[i]->ReportScore("Level_01", (1000 + i) * 1000, [](bool, std::string) {});
    G* ranks = G::instance();
    ranks->SubmitScore(1, 1500);
    rg.game.RunFrames(1);
    EXPECT_EQ(ranks->BEST_SCORE(1), 1500);
    EXPECT_TRUE(ranks->IsNeedDownload(1));

    ASSERT_TRUE(ranks->ReqRanking(1, 0));
    EXPECT_FALSE(ranks->ReqRanking(1, 0));  // one download at a time
    rg.game.RunFrames(1);
    EXPECT_EQ(ranks->eLOADED_STATUS(), eLoadStatus::Loaded);
    EXPECT_EQ(ranks->RANKS(1).size(), 25u);
    // A full page of 25 can't tell whether more entries follow, so the board isn't finished yet.
    EXPECT_FALSE(ranks->IsMaxDowned(25));
    EXPECT_EQ(ranks->MY_RANK(1).nRank, 30);
    EXPECT_EQ(ranks->WORLD_SCORE(1), 1000);

    // The status stays at Loaded after a page arrives; the test puts it back to None by hand
    // before asking for the next one.
    ranks->eLOADED_STATUS(eLoadStatus::None);
    ASSERT_TRUE(ranks->ReqRanking(1, 25));
    rg.game.RunFrames(1);
    EXPECT_EQ(ranks->RANKS(1).size(), 30u);
    // Only 5 entries came back for a page of 25, and that shortfall marks the end of the board.
    EXPECT_TRUE(ranks->IsMaxDowned(30));
    EXPECT_EQ(ranks->m_nLoadCount, 5);
    EXPECT_EQ(ranks->RANKS(1).at(30).nScore, 1500);
    EXPECT_EQ(ranks->RANKS(1).at(30).strName, local.User().displayName);
    EXPECT_FALSE(ranks->IsNeedDownload(1));
}

TEST(RankManager, PageSizeFollowsTheNetworkAndUnknownBoardsAreRefused) {
    RankGame rg;
    rg.SignIn();
    platform::PlatformConfig config = platform::PlatformServices::Get().Config();
    // Only the reachability changes, from the configuration SignIn left. On a carrier network the
    // page shrinks to 10 entries.
    config.reachability = platform::Reachability::ViaCarrierDataNetwork;
    platform::PlatformServices::Get().Configure(config);
    G* ranks = G::instance();
    engine::LogCapture log;
    EXPECT_TRUE(ranks->ReqRanking(215, 0));
    EXPECT_TRUE(log.Contains("> Request Load Ranking[215] : startRank(0), Count(10)"));
    rg.game.RunFrames(1);
    EXPECT_TRUE(ranks->IsMaxDowned(0));  // an empty board
    EXPECT_TRUE(log.Contains("> MyScore NULL "));

    ranks->eLOADED_STATUS(eLoadStatus::None);
    // No board has number 77, so the request is refused and the status stays None, leaving nothing
    // to wait for.
    EXPECT_FALSE(ranks->ReqRanking(77, 0));
    EXPECT_TRUE(log.Contains("Create Leaderboard Fail : 77"));
    EXPECT_EQ(ranks->eLOADED_STATUS(), eLoadStatus::None);
}

TEST(RankManager, SubmitRules) {
    RankGame rg;
    G* ranks = G::instance();
    {
        engine::LogCapture log;  // not signed in: nothing at all
        ranks->SubmitScore(1, 1234);
        EXPECT_TRUE(log.Lines().empty());
    }
    platform::LocalGameServices& local = rg.SignIn();
    engine::LogCapture log;
    ranks->SubmitScore(1, -1);
    ranks->SubmitScore(77, 10);
    EXPECT_TRUE(log.Contains("> Submit Fail : Invalid RANK_ID[77]"));
    ranks->SubmitScore(99, 3);
    rg.game.RunFrames(1);
    EXPECT_EQ(ranks->BEST_SCORE(99), 3);
    ASSERT_EQ(local.Calls().back(), "report Level_Star 3000");  // country "Empty" packs as 0
    // The static flag moves weekly boards to a one-week scope while the quest board keeps all
    // time. The destructor of rg clears it for the next test.
    G::WEEKLY_LAST_RANK_DISABLE = true;
    EXPECT_EQ(G::GetTimeScope(245), platform::TimeScope::Week);
    EXPECT_EQ(G::GetTimeScope(98), platform::TimeScope::AllTime);
}
