/*
 * Checks the race settings singleton against a small set of tables: stage selection, race flags,
 * the packed win record, weekly stages, the online room and the week number. The fixture brings up
 * a headless game, points the resource root at the basic tables, loads them and zeroes the static
 * bet grade and week. Selecting a stage needs those tables loaded first, because its record comes
 * from the table manager. The record, goal and week-number tests call static functions only, so
 * they run without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "app/GameContent.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "modes/GameSettings.h"
#include "support/HeadlessGame.h"
#include "tables/TableManager.h"

namespace {

// A game with the "basic" fixture tables: levels 1, 2, 94-96, 105, 200, 201, 203 and 300.
class GameSettingsTest : public ::testing::Test {
  protected:
    // Members initialise in declaration order, so the headless game is up before the old root is
    // read and before the settings instance is fetched. The root must change before LoadDataAll,
    // which loads from whatever root is current.
    GameSettingsTest() : m_previousRoot(engine::Resources::Root()) {
        engine::Resources::Root(std::string(TEKKO_TEST_FIXTURES) + "/tables/basic");
        TableManager::instance()->LoadDataAll();
        GameSettings::BET_GRADE = 0;
        GameSettings::WEEK_OF_YEAR(0);
    }
    // Runs while the game member is still alive. Grade and week are static, so without the reset a
    // value set by one test would carry over to the next.
    ~GameSettingsTest() override {
        engine::Resources::Root(m_previousRoot);
        GameSettings::BET_GRADE = 0;
        GameSettings::WEEK_OF_YEAR(0);
    }

    testing_support::HeadlessGame game{{.registerGame = true}};
    std::string m_previousRoot;
    GameSettings& settings = *GameSettings::instance();
};

}  // namespace

TEST_F(GameSettingsTest, InitStartsAtStageOneInLevelMode) {
    // Mode and grade are moved off their expected values first, so the checks below fail if
    // InitGameSettings leaves either one alone.
    settings.SetMode(GameMode::Multi);
    GameSettings::BET_GRADE = 2;
    settings.InitGameSettings();
    EXPECT_EQ(settings.STAGE_NO(), 1);
    EXPECT_EQ(settings.GAME_MODE(), GameMode::Level);
    EXPECT_EQ(GameSettings::BET_GRADE, 0);
    // The outer parentheses keep the comma inside the array type from splitting the macro's
    // arguments.
    EXPECT_EQ(GameSettings::REWARD, (std::array<int, 3>{10000, 5000, 1000}));
}

TEST_F(GameSettingsTest, SelectingAStageTakesItsRecord) {
    ASSERT_TRUE(settings.SetStageNo(94));
    EXPECT_EQ(settings.STAGE_NO(), 94);
    EXPECT_EQ(settings.STAGE_ID(), 5094);
    EXPECT_EQ(settings.pSTAGE(), TableManager::instance()->GetTbStage(94));
}

TEST_F(GameSettingsTest, StageZeroPlaysStageOnesRecordUnderNumberZero) {
    ASSERT_TRUE(settings.SetStageNo(0));
    EXPECT_EQ(settings.STAGE_NO(), 0);
    EXPECT_EQ(settings.pSTAGE(), TableManager::instance()->GetTbStage(1));
    EXPECT_EQ(settings.STAGE_ID(), 5001);
}

TEST_F(GameSettingsTest, AStageTheTableLacksIsRefusedAndChangesNothing) {
    // A valid stage comes first so there is something to lose: after the refusal, number, id and
    // record must all still be those of stage 2.
    ASSERT_TRUE(settings.SetStageNo(2));
    engine::LogCapture capture;
    EXPECT_FALSE(settings.SetStageNo(97));
    EXPECT_TRUE(capture.Contains("# Invalid Stage No : 97"));
    EXPECT_EQ(settings.STAGE_NO(), 2);
    EXPECT_EQ(settings.STAGE_ID(), 5002);
    EXPECT_EQ(settings.pSTAGE(), TableManager::instance()->GetTbStage(2));
}

TEST_F(GameSettingsTest, StageZeroWithoutAStageOneIsRefused) {
    // Reloading from a root without a stage table empties the lookup, so the fallback from 0 to
    // stage 1 finds nothing. The next fixture loads the basic tables again.
    engine::Resources::Root(std::string(TEKKO_TEST_FIXTURES) + "/tables/nested");
    engine::LogCapture quiet;
    TableManager::instance()->LoadDataAll();  // no stage table at all
    EXPECT_FALSE(settings.SetStageNo(0));
    EXPECT_EQ(settings.pSTAGE(), nullptr);
}

TEST_F(GameSettingsTest, TheLastTwoStagesAreMaxStages) {
    // The fixture table goes on to 105 and 300, so the flag marks 95 and 96 themselves, not the
    // table's last rows. Ending on stage 1 shows that the flag drops again.
    const std::pair<int, bool> cases[] = {{94, false}, {95, true}, {96, true}, {1, false}};
    for (const auto& [nLevel, bMax] : cases) {
        ASSERT_TRUE(settings.SetStageNo(nLevel));
        EXPECT_EQ(settings.IS_MAX_STAGE(), bMax) << nLevel;
    }
}

TEST_F(GameSettingsTest, ResetGameClearsTheRaceFlags) {
    settings.SetRailElectric(true);
    settings.IS_RACEING(true);
    EXPECT_TRUE(settings.IS_RAIL_ELECTRIC_ON());
    settings.ResetGame();
    EXPECT_FALSE(settings.IS_RAIL_ELECTRIC_ON());
    EXPECT_FALSE(settings.IS_RACEING());
}

TEST_F(GameSettingsTest, TheOkOfTheRefusalGoesBackToTheLobby) {
    ASSERT_TRUE(game.Engine().LoadSceneNow("Game"));
    EXPECT_TRUE(settings.ReceiveMessage("OnMsgOkGotoLobby", {}));
    // The scene is checked only after a frame has run, which gives the requested change time to
    // happen.
    game.RunFrames(1);
    EXPECT_EQ(game.Engine().ActiveScene().Name(), "Lobby");
}

TEST(GameSettingsRecord, MergeAddsAWinOrADrawAndNeverSpills) {
    // Total sits in bits 0 to 10 (up to 2047), wins in bits 11 to 20 and draws in bits 21 to 30
    // (up to 1023 each). So pack(5, 0, 0) is 5, and a win makes it 5 + 2048 = 2053. Adding to a
    // full field would carry into its neighbour.
    auto pack = [](int total, int win, int draw) { return total | win << 11 | draw << 21; };
    struct Case {
        int value;
        bool win;
        int total, wins, draws;
    };
    const Case cases[] = {
        {pack(5, 0, 0), true, 5, 1, 0},
        {pack(5, 0, 0), false, 5, 0, 1},
        {pack(2047, 1023, 7), true, 2047, 1023, 7},                      // wins full
        {pack(9, 3, 1023), false, 9, 3, 1023},                           // draws full
        {pack(4, 2, 1) | static_cast<int>(0x80000000u), true, 4, 3, 1},  // bit 31 dropped
    };
    for (const Case& c : cases) {
        const int merged = GameSettings::MergeRecord(c.value, c.win);
        EXPECT_GE(merged, 0);
        // No field can unpack to -1, so an output that SplitRecord fails to write shows up as a
        // mismatch.
        int total = -1, wins = -1, draws = -1;
        GameSettings::SplitRecord(merged, total, wins, draws);
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(wins, c.wins);
        EXPECT_EQ(draws, c.draws);
    }
}

TEST_F(GameSettingsTest, WeeklyStagesAndBoardsFollowTheWeek) {
    struct Case {
        int week, stage, curRank, lastRank;
    };
    // The stage is 200 plus the week modulo 7: week 52 leaves 3, giving 203. The current board is
    // 200 plus the week, and last week's is one less, except that week 1 wraps back to 252.
    const Case cases[] = {{1, 201, 201, 252}, {7, 200, 207, 206}, {52, 203, 252, 251}};
    for (const Case& c : cases) {
        GameSettings::WEEK_OF_YEAR(c.week);
        ASSERT_TRUE(settings.SetWeeklyCurStageNo()) << c.week;
        EXPECT_EQ(settings.STAGE_NO(), c.stage) << c.week;
        EXPECT_EQ(GameSettings::GetWeeklyCurRankNo(), c.curRank) << c.week;
        EXPECT_EQ(GameSettings::GetWeeklyLastRankNo(), c.lastRank) << c.week;
    }
    GameSettings::WEEK_OF_YEAR(2);  // stage 202 is not in the fixture
    engine::LogCapture quiet;
    EXPECT_FALSE(settings.SetWeeklyCurStageNo());
}

TEST(GameSettingsRace, GoalPassIsAnyTimeBelowTheWatchdog) {
    // NaN compares false with everything, so it must fall on the failing side; a negated "not
    // above the limit" test would let it pass.
    const std::pair<float, bool> cases[] = {
        {999.99f, false}, {1000.99f, false}, {998.99f, false},
        {35.5f, true},    {998.9f, true},    {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const auto& [time, pass] : cases) EXPECT_EQ(GameSettings::IsGoalPass(time), pass) << time;
}

TEST_F(GameSettingsTest, OnlineRoomTimeAndStake) {
    EXPECT_EQ(settings.MULTI_MATCH_ROOM(), "TekkoV6L1");
    settings.m_nBetLevel = 0;
    EXPECT_EQ(settings.MULTI_MATCH_ROOM(), "TekkoV6L0");

    for (const int nThema : GameSettings::MULTI_THEMAs) {
        settings.nMULTI_THEMA = nThema;
        EXPECT_EQ(settings.MULTI_MAX_TIME(), 40);
    }
    settings.nMULTI_THEMA = 4;
    EXPECT_EQ(settings.MULTI_MAX_TIME(), 50);

    // Grades outside 0 to 2 take the nearest end: 3 pays as 2 and -1 as 0.
    const std::pair<int, int> stakes[] = {{0, 50}, {1, 200}, {2, 500}, {3, 500}, {-1, 50}};
    for (const auto& [grade, gold] : stakes) {
        GameSettings::BET_GRADE = grade;
        EXPECT_EQ(GameSettings::BET_GOLD(), gold) << grade;
    }
}

TEST_F(GameSettingsTest, OnlineThemesAreDrawnFromTheThemeList) {
    engine::Random::Seed(3);
    int counts[4] = {};
    for (int i = 0; i < 800; ++i) {
        settings.CreateMultiBlockList();
        // These bounds are asserts because the theme indexes counts just below; slot 0 stays
        // unused.
        ASSERT_GE(settings.nMULTI_THEMA, 1);
        ASSERT_LE(settings.nMULTI_THEMA, 3);
        ++counts[settings.nMULTI_THEMA];
    }
    // Expected 300, 300 and 200.
    EXPECT_NEAR(counts[1], 300, 60);
    // The fixed seed makes the draw repeatable. With shares of 3/8, 3/8 and 2/8, the standard
    // deviation over 800 draws is below 14, so a margin of 60 leaves ample room.
    EXPECT_NEAR(counts[2], 300, 60);
    EXPECT_NEAR(counts[3], 200, 60);
}

TEST(GameSettingsWeekly, WeeksStartOnSundayInUtcMinusSeven) {
    struct Case {
        double tUtc;
        int nWeek;
    };
    // Week 1 runs from 1 January to the first Saturday, however short. In 2027 that is two days,
    // so the 15th falls in week 3. A week number above 52 comes back as 1.
    for (const Case c : {
             Case{1800000000, 3},  // Friday 15 January 2027, 08:00 UTC
             Case{1767441600, 1},  // Saturday 3 January 2026: still the week of 1 January
             Case{1767510000, 2},  // Sunday 4 January 2026, 07:00 UTC: midnight in UTC-7
             Case{1767510000 - 1, 1}, Case{1772971200, 11},  // Sunday 8 March 2026
             Case{1767247200, 1},  // 06:00 UTC on 1 January 2026 is 31 December: week 53
             Case{1861876800, 1},  // 31 December 2028 would be a 54th week
         }) {
        EXPECT_EQ(GameSettings::WeekOfYear(c.tUtc), c.nWeek) << static_cast<long long>(c.tUtc);
    }
}
