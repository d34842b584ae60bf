/*
 * Checks the questions the game asks of loaded tables: which blocks, chains, stages, quests and
 * characters match, and what comes back when none do. The fixture builds a fresh game for each
 * test, loads the "basic" tables in SetUp and leaves the tests to call TableManager. Some answers
 * also depend on the current mode or stage in GameSettings, so those tests set it right before
 * asking. Lookups without a match give null, an empty list or a default value. Expected ids refer
 * to records of the "basic" folder, so a change there has to be followed here.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "modes/GameSettings.h"
#include "support/HeadlessGame.h"
#include "tables/TableFixtures.h"
#include "tables/TableManager.h"

using table_fixtures::FixtureRoot;
using eJOIN = tbBlock::eJOIN;

namespace {

// The "basic" fixture tables, loaded into a fresh game.
class TableQuery : public ::testing::Test {
  protected:
    void SetUp() override { tables.LoadDataAll(); }

    // Keeps the order of the list, so comparing ids also checks the order in which the blocks come
    // back.
    static std::vector<int> Ids(const std::vector<std::shared_ptr<tbBlock>>& blocks) {
        std::vector<int> ids;
        for (const auto& block : blocks) ids.push_back(block->nId);
        return ids;
    }

    // Members are built in this order and destroyed in reverse: the game exists before the
    // resource root is changed and the instances are fetched, and the old root is restored while
    // the game still lives.
    testing_support::HeadlessGame game;
    FixtureRoot root{"basic"};
    TableManager& tables = *TableManager::instance();
    GameSettings& settings = *GameSettings::instance();
};

}  // namespace

TEST_F(TableQuery, ChainRolesAreGivenByNumberAndSubBlocksWin) {
    struct Case {
        int id;
        eJOIN join;
    };
    // The role belongs to the record, not to the number: blocks 3 and 30 both carry number 105 but
    // differ in theme, and so in role.
    const Case cases[] = {
        {1, eJOIN::None},      // theme 1 start block
        {3, eJOIN::JoinMain},  // 105 opens two theme-1 chains
        {4, eJOIN::JoinSub},   // 106
        {5, eJOIN::JoinSub},   // 107 opens a chain but also follows 105
        {6, eJOIN::JoinSub},   // 103
        {30, eJOIN::None},     // 105 in theme 2, where no chain starts with it
        {31, eJOIN::JoinSub},  // 106 in theme 2: sub blocks ignore the theme
    };
    for (const Case& c : cases) EXPECT_EQ(tables.GetTbBlock(c.id)->eJoin, c.join) << c.id;
}

TEST_F(TableQuery, MainBlocksSpanThreeGradesAndNeverASubBlock) {
    // The grades form a moving window that ends at the grade asked for: block 3 has grade 1, so it
    // is offered at grade 2 and has dropped out at grade 4.
    EXPECT_EQ(Ids(tables.GetTbMainBlocks(1, 2)), (std::vector<int>{2, 3}));
    EXPECT_EQ(Ids(tables.GetTbMainBlocks(1, 4)), (std::vector<int>{7, 20, 21}));
    EXPECT_EQ(Ids(tables.GetTbMainBlocks(2, 0)), (std::vector<int>{30}));
    for (int nGrade = 0; nGrade <= 10; ++nGrade) {
        for (const auto& block : tables.GetTbMainBlocks(1, nGrade)) {
            EXPECT_NE(block->eJoin, eJOIN::JoinSub) << block->nId;
        }
    }
    // In Multi mode, blocks without bMulti are left out, and block 3 is one of them.
    settings.SetMode(GameMode::Multi);
    EXPECT_EQ(Ids(tables.GetTbMainBlocks(1, 2)), (std::vector<int>{2}));
}

TEST_F(TableQuery, BlocksByThemeNumberAndGrade) {
    // Here the grade is an upper limit without a lower one: block 2 is found at grade 0 and still
    // at 3, where block 7 joins it.
    EXPECT_EQ(Ids(tables.GetTbBlocksByNo(1, 102, 0)), (std::vector<int>{2}));
    EXPECT_EQ(Ids(tables.GetTbBlocksByNo(1, 102, 3)), (std::vector<int>{2, 7}));
    EXPECT_EQ(Ids(tables.GetTbBlocksByNo(2, 102, 10)), (std::vector<int>{}));
    EXPECT_EQ(Ids(tables.GetTbBlocksByNo(1, 12, 4)), (std::vector<int>{21}));
    EXPECT_EQ(Ids(tables.GetTbBlocksByThema(2)), (std::vector<int>{30, 31, 32, 33}));
    EXPECT_EQ(tables.GetTbStartBlock(2)->nId, 32);
    EXPECT_EQ(tables.GetTbStartBlock(3), nullptr);
}

TEST_F(TableQuery, RandomSubBlockDrawsAmongTheChainsOfThatMainBlock) {
    // The fixed seed makes the 50 draws repeatable. With two chains to choose from, that many
    // draws are ample to meet both.
    engine::Random::Seed(7);
    std::set<int> drawn;
    // This nId is the id of the chain, not of a block.
    for (int i = 0; i < 50; ++i) drawn.insert(tables.GetTbRandomSubBlock(105)->nId);
    EXPECT_EQ(drawn, (std::set<int>{1, 2}));
    // 106 appears in chains as a sub block but opens none, so there is nothing to draw.
    EXPECT_EQ(tables.GetTbRandomSubBlock(106), nullptr);
}

TEST_F(TableQuery, StarRateRunsFromTheWorstBoundToTheBest) {
    struct Case {
        float time;
        float rate;
    };
    // The rate is (60 - time) / 30 for this stage: 45 gives 15 / 30 = 0.5. It stops at 0 for times
    // past the limit but is not capped at 1, so 20 gives 40 / 30. A rate above 1 is what earns the
    // fifth star.
    const Case cases[] = {
        {45.0f, 0.5f}, {70.0f, 0.0f}, {20.0f, 4.0f / 3.0f}, {30.0f, 1.0f}, {60.0f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(tables.GetTbStageStarRate(5001, c.time), c.rate) << c.time;
    }
    engine::LogCapture capture;
    tables.GetTbStageStarRate(5001, 45.0f);
    EXPECT_TRUE(capture.Contains("> Stage : 45.00, 60, 30. 0.5 "));
    // An unknown stage id has no bounds to divide by and rates 0.
    EXPECT_EQ(tables.GetTbStageStarRate(4242, 10.0f), 0.0f);
}

TEST_F(TableQuery, StagesByNumberIdAndTheme) {
    EXPECT_EQ(tables.GetTbStageStageNo(5001), 1);  // level 300 shares the id, later
    EXPECT_EQ(tables.GetTbStageStageNo(5105), 105);
    EXPECT_EQ(tables.GetTbStageStageNo(4242), 0);
    EXPECT_EQ(tables.GetTbStageRankNo(94), 94);
    EXPECT_EQ(tables.GetTbStageRankNo(4242), 0);
    EXPECT_EQ(tables.GetTbStage(4242), nullptr);
    std::vector<int> levels;
    for (const auto& stage : tables.GetTbStagesByThema(2)) levels.push_back(stage->nLevel);
    EXPECT_EQ(levels, (std::vector<int>{94, 95, 105}));
}

TEST_F(TableQuery, QuestMapsComeFromTheirType) {
    struct Case {
        int step;
        std::optional<std::vector<int>> themes;
        int nMapNo;
    };
    const Case cases[] = {
        {1, std::vector<int>{2, 4}, 0},  // "1234" against T24
        {2, std::vector<int>{2, 4}, 0},  // empty: the type's list
        {3, {}, 105},                    // the type's fixed map wins
        {4, std::vector<int>{3, 1}, 0},
        {5, {}, 0},
    };
    for (const Case& c : cases) {
        const auto quest = tables.GetTbQuest(c.step);
        ASSERT_TRUE(quest) << c.step;
        EXPECT_EQ(quest->nThemaList, c.themes) << c.step;
        EXPECT_EQ(quest->nMapNo, c.nMapNo) << c.step;
    }
    EXPECT_EQ(tables.GetTbQuest(6), nullptr);
    EXPECT_EQ(tables.GetTbQuestType(QuestType::Rope_Limit)->nThemaList, std::nullopt);
}

TEST_F(TableQuery, QuestTypeFlags) {
    EXPECT_TRUE(tables.IsTbQuestTypeFreeTime(QuestType::Speed_Over));
    EXPECT_TRUE(tables.IsTbQuestTypeBlockValue(QuestType::Speed_Over));
    EXPECT_TRUE(tables.IsTbQuestTypeNoTimeItem(QuestType::Speed_Over));
    EXPECT_FALSE(tables.IsTbQuestTypeFreeTime(QuestType::Success));
    // The -1 is stored in the table, unlike the 0 that a missing kind gives below.
    EXPECT_EQ(tables.GetTbQuestTypeSuccessCondition(QuestType::Rope_Limit), -1);
    EXPECT_EQ(tables.GetTbQuestTypeName(QuestType::Success), "Streak");
    // A kind the table lacks answers like a record with nothing set.
    EXPECT_FALSE(tables.IsTbQuestTypeFreeTime(QuestType::Coin));
    EXPECT_EQ(tables.GetTbQuestTypeSuccessCondition(QuestType::Coin), 0);
    EXPECT_EQ(tables.GetTbQuestTypeName(QuestType::None), "");
}

TEST_F(TableQuery, NoChainCountsOnlyInQuestMode) {
    // The Success type has the flag set, so it is the mode alone that turns the answer to false
    // here.
    for (const GameMode mode : {GameMode::Level, GameMode::Weekly, GameMode::Multi}) {
        settings.SetMode(mode);
        EXPECT_FALSE(tables.GetTbQuestTypeNoChain(QuestType::Success));
    }
    settings.SetMode(GameMode::Quest);
    EXPECT_TRUE(tables.GetTbQuestTypeNoChain(QuestType::Success));
    EXPECT_FALSE(tables.GetTbQuestTypeNoChain(QuestType::Speed_Over));
    EXPECT_FALSE(tables.GetTbQuestTypeNoChain(QuestType::Coin));
}

TEST_F(TableQuery, CharacterValuesWithTheirDefaults) {
    struct Case {
        int id;
        int price, angle, force, forceUnderwater;
        float height;
    };
    // Underwater the force is halved and rounded down: 101 gives 50 and 85 gives 42. The defaults
    // for an unknown id go through the same halving.
    const Case cases[] = {
        {2, 500, 28, 101, 50, 0.25f},
        {3, 200, 40, 90, 45, -0.5f},
        {77, 999999, 35, 85, 42, 0.0f},  // not in the table
    };
    for (const Case& c : cases) {
        // Set again on each pass, because the previous one ended on the underwater stage.
        ASSERT_TRUE(settings.SetStageNo(1));
        EXPECT_EQ(tables.GetTbCharPrice(c.id), c.price) << c.id;
        EXPECT_EQ(tables.GetTbCharAngle(c.id), c.angle) << c.id;
        EXPECT_EQ(tables.GetTbCharForce(c.id), c.force) << c.id;
        EXPECT_FLOAT_EQ(tables.GetTbCharHeight(c.id), c.height) << c.id;
        ASSERT_TRUE(settings.SetStageNo(2));  // underwater
        EXPECT_EQ(tables.GetTbCharForce(c.id), c.forceUnderwater) << c.id;
    }
}

TEST_F(TableQuery, CharactersAreListedCheapestFirst) {
    std::vector<int> ids;
    for (const auto& ch : tables.GetTbChars()) ids.push_back(ch->nId);
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 2);
    // The two in the middle are compared as a set, which leaves their order open.
    EXPECT_EQ(std::set<int>(ids.begin() + 1, ids.end() - 1), (std::set<int>{3, 4}));
    // SortByCash is a three-way comparison: the sign tells the order, and 0 means equal prices.
    tbChar cheap, dear;
    cheap.nPrice = 10;
    dear.nPrice = 20;
    EXPECT_LT(TableManager::SortByCash(cheap, dear), 0);
    EXPECT_GT(TableManager::SortByCash(dear, cheap), 0);
    EXPECT_EQ(TableManager::SortByCash(cheap, cheap), 0);
}
