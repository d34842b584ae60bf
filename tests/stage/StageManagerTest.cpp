// Stage assembly: placement by joins, the camera band, random block lists, wind, roof rails,
// and quest maps with their pickups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/render/Camera.h"
#include "modes/GameSettings.h"
#include "modes/QuestManager.h"
#include "stage/Block.h"
#include "stage/StageManager.h"
#include "support/PhysicsGame.h"
#include "tables/TableManager.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Assembles stages from a small fixture set in place of the shipped resources. The constructor
// moves the resource root, loads the fixture tables, fills the stage's prefab lists and hangs a
// wind object under the camera. A test then typically picks a stage number or quest step and calls
// SetupStage, or draws a list with GetRandomBlockList and may build it with BuildRandomBlocks. The
// drawn rows stand in m_pBlockList and the placed blocks in m_BlockList, and a row without a
// template is in the first only. Settings, quest and tables are singletons shared between tests,
// hence the ResetGameStatics in the destructor.
class StageManagerTest : public ::testing::Test {
  protected:
    StageManagerTest() : m_game({.registerGame = true}) {
        m_savedRoot = engine::Resources::Root();
        // The root must move before the templates and tables below are loaded, as they are to come
        // from the fixtures. The old root is kept so that the destructor can put it back for later
        // tests in the same process.
        engine::Resources::Root(std::string(TEKKO_TEST_FIXTURES) + "/stage");
        engine::TemplateLoader::LoadAll(m_game.Engine());
        TableManager* tables = TableManager::instance();
        tables->LoadData("tb_stage", TableManager::eType_Xml::eStage);
        tables->LoadData("tb_block", TableManager::eType_Xml::eBlock);
        tables->LoadData("tb_block_chain", TableManager::eType_Xml::eBlockChain);
        tables->InitSetBlock();
        tables->LoadData("tb_quest_type", TableManager::eType_Xml::eQuestType);
        tables->LoadData("tb_quest", TableManager::eType_Xml::eQuest);

        engine::GameObject& root = *m_game.Engine().Instantiate("StageManager");
        m_stage = root.GetComponent<StageManager>();
        const std::string dir = "Prefabs/TestBlock/Block_";
        // Index 0 is theme 1. The empty third entry keeps 104 in fourth place, and 105 and up lie
        // past the end, so those blocks have rows but no template here.
        m_stage->prefabBlocks[0] = {dir + "101", dir + "102", "", dir + "104"};
        m_stage->prefabBlocks[1] = {dir + "201", dir + "202"};
        engine::GameObject& camera = engine::NewObject("Main Camera");
        m_camera = camera.AddComponent<engine::Camera>();
        // SetupStage is handed the camera but not m_wind, so the wind tests rest on the stage
        // finding this object for itself.
        engine::GameObject& wind = engine::NewObject("StageWind", &camera);
        m_wind = wind.AddComponent<engine::AreaEffector2D>();
        engine::NewObject("StageUnderWater", &camera);

        // A different order from theme 1's list, so that a test can tell from the block names that
        // a quest map took its blocks from here.
        m_stage->pfQuestBlocks = {dir + "104", dir + "101"};
        m_stage->m_Quest = {.prefabCoin = Pickup("Test/Coin", "Quest_Coin"),
                            .prefabRevival = Pickup("Test/Item_Revival", "Quest_Item"),
                            .prefabTime = Pickup("Test/Item_Time", "Quest_Item"),
                            .prefabAlphabets = {}};
        for (int i = 0; i < QuestManager::MAX_QUEST_ALPHABET; ++i) {
            m_stage->m_Quest.prefabAlphabets.push_back(
                Pickup("Test/Alphabet_" + std::to_string(i), "Quest_Alphabet"));
        }
    }
    // The body runs before the members are destroyed, so m_game still exists while the statics are
    // reset.
    ~StageManagerTest() override {
        engine::Resources::Root(m_savedRoot);
        testing_support::ResetGameStatics();
    }

    void Setup(int nLevel) {
        // A failed ASSERT here returns from Setup only; the calling test carries on without a new
        // stage.
        ASSERT_TRUE(GameSettings::instance()->SetStageNo(nLevel));
        m_stage->SetupStage(m_camera, m_camera);
    }
    std::vector<Vector3> Positions() const {
        std::vector<Vector3> positions;
        for (const auto& block : m_stage->m_BlockList) {
            positions.push_back(block->gameObject().transform().Position());
        }
        return positions;
    }
    // A quest race of that step about to be set up.
    void PlayQuestStep(int nStep) {
        GameSettings::instance()->SetMode(GameMode::Quest);
        QuestManager::instance()->nQUEST_STEP(nStep);
    }
    // Registers a bare template whose root carries nothing but the tag, enough for Count to find
    // its copies. The lambda holds the tag by value because it is called long after this function
    // has returned. The name is handed back so that the call can stand inside an initializer.
    std::string Pickup(const std::string& name, const std::string& tag) {
        m_game.Engine().Templates().Register(name,
                                             [tag](engine::GameObject& root) { root.Tag(tag); });
        return name;
    }
    std::size_t Count(const std::string& tag) {
        return m_game.Engine().FindGameObjectsWithTag(tag).size();
    }
    std::vector<std::string> BlockNames() const {
        std::vector<std::string> names;
        for (const auto& block : m_stage->m_BlockList) names.push_back(block->gameObject().Name());
        return names;
    }
    // Reads the rows that were drawn, whether or not a block was built for them; BlockNames reads
    // what was placed.
    std::vector<int> ListNumbers() const {
        std::vector<int> numbers;
        for (const auto& block : m_stage->m_pBlockList) numbers.push_back(block->nBlockNo);
        return numbers;
    }

    testing_support::PhysicsGame m_game;
    std::string m_savedRoot;
    StageManager* m_stage = nullptr;
    engine::Camera* m_camera = nullptr;
    engine::AreaEffector2D* m_wind = nullptr;
};

}  // namespace

TEST_F(StageManagerTest, BlocksStackByTheirJoinsAndTheFinishLineFollowsTheLast) {
    Setup(1);
    EXPECT_EQ(Positions(), (std::vector<Vector3>{{15, 0, 0}, {55, 3, 0}, {95, 4, 0}}));
    EXPECT_FLOAT_EQ(m_stage->GetFinishLineX(), 110.0f);
    engine::GameObject* finish = m_stage->transFinishLine.Get();
    EXPECT_EQ(finish->transform().Position(), (Vector3{110, 4, 0}));
    EXPECT_TRUE(finish->ActiveSelf());
    EXPECT_TRUE(m_stage->objStartZone->ActiveSelf());
}

TEST_F(StageManagerTest, MissingTemplateIsLeftOutWithAWarningAndTheRestCloseUp) {
    engine::LogCapture log;
    Setup(2);
    EXPECT_TRUE(log.Contains("#Invalid Block : 1 - 1"));
    // The second remaining block moves up to 55, leaving no gap for the missing one.
    EXPECT_EQ(Positions(), (std::vector<Vector3>{{15, 0, 0}, {55, 3, 0}}));
}

TEST_F(StageManagerTest, CameraHeightByTheme) {
    struct Case {
        int nLevel;
        float fY;
        float fExpected;
    };
    // Level 1 holds the camera at height 0. Level 3 gives it a band from 16 to 34: 0 is raised to
    // 16, 25 is left alone and 50 is lowered to 34.
    for (const Case& c : {Case{1, 7, 0}, Case{3, 0, 16}, Case{3, 25, 25}, Case{3, 50, 34}}) {
        Setup(c.nLevel);
        Vector3 camera{30, c.fY, -10};
        m_stage->GetLimitPoint(camera);
        EXPECT_FLOAT_EQ(camera.y, c.fExpected) << c.nLevel << " " << c.fY;
        EXPECT_FLOAT_EQ(camera.z, -10);
    }
    // Still on level 3 from the last case; x is held 12 units short of the finish line.
    Vector3 beyond{500, 20, 0};
    m_stage->GetLimitPoint(beyond);
    EXPECT_FLOAT_EQ(beyond.x, m_stage->GetFinishLineX() - 12.0f);
}

TEST_F(StageManagerTest, WindFollowsTheStageAndIsMirroredWhenNegative) {
    struct Case {
        int nLevel;
        bool bActive;
        float fForce;
        float fScaleX;
    };
    // A second negative stage stays mirrored; a positive one after it faces forward again.
    for (const Case& c : {Case{3, true, -2, -1}, Case{3, true, -2, -1}, Case{5, true, 1.5f, 1},
                          Case{1, false, 1.5f, 1}}) {
        Setup(c.nLevel);
        EXPECT_EQ(m_wind->gameObject().ActiveSelf(), c.bActive) << c.nLevel;
        // The magnitude keeps its sign, so a negative wind shows both as a force of -2 and as an x
        // scale of -1.
        EXPECT_FLOAT_EQ(m_wind->ForceMagnitude(), c.fForce) << c.nLevel;
        EXPECT_FLOAT_EQ(m_wind->gameObject().transform().LocalScale().x, c.fScaleX) << c.nLevel;
    }
}

TEST_F(StageManagerTest, RoofRailMarksBreaksAndDropsClosePoints) {
    Setup(3);
    // A zero point opens each run of rail and is not part of it: here one run goes from 15 to 50
    // and the next from 55 to 95.
    EXPECT_EQ(m_stage->m_LiftRailList,
              (std::vector<Vector2>{{0, 0}, {15, 14}, {50, 14}, {0, 0}, {55, 14}, {95, 14}}));
}

TEST_F(StageManagerTest, LiveRailsShowOnElectricThemeThreeStages) {
    m_stage->prefabBlocks[2] = {"Prefabs/TestBlock/Block_102", "Prefabs/TestBlock/Block_102"};
    Setup(4);
    // The size is checked first, as the loops below would pass on an empty list.
    ASSERT_EQ(m_stage->m_BlockList.size(), 2u);
    for (const auto& block : m_stage->m_BlockList) EXPECT_TRUE(block->objElectric->ActiveSelf());
    EXPECT_TRUE(GameSettings::instance()->IS_RAIL_ELECTRIC_ON());
    GameSettings::instance()->SetRailElectric(false);
    // No frame runs in between: switching the rails off must reach blocks that are already placed
    // at once.
    for (const auto& block : m_stage->m_BlockList) EXPECT_FALSE(block->objElectric->ActiveSelf());
}

TEST_F(StageManagerTest, StageNumberZeroPlaysTheTestStage) {
    m_stage->m_Test = {
        .nTime = 33,
        .nThema = 5,
        .fWind = 0,
        .prefabTestBG = {},
        .prefabTestBlocks = {"Prefabs/TestBlock/Block_101", "Prefabs/TestBlock/Block_104"}};
    m_stage->SetupStage(m_camera, m_camera);
    EXPECT_EQ(Positions(), (std::vector<Vector3>{{15, 0, 0}, {55, 6, 0}}));
    // The test stage's nTime becomes the time limit of the current stage.
    EXPECT_EQ(GameSettings::instance()->pSTAGE()->nTimeMax, 33);
    EXPECT_FALSE(m_stage->transFinishLine->ActiveSelf());  // theme 5 has no finish line
}

TEST_F(StageManagerTest, ClearStageRemovesBlocksAndHidesTheZones) {
    Setup(1);
    m_stage->ClearStage(false);
    m_game.RunFrames(1);
    EXPECT_TRUE(m_stage->m_BlockList.empty());
    // An empty list alone would not show that the block objects themselves are gone from the
    // hierarchy.
    EXPECT_EQ(m_stage->gameObject().GetComponentsInChildren<Block>(true).size(), 0u);
    EXPECT_FALSE(m_stage->transFinishLine->ActiveSelf());
    EXPECT_FALSE(m_stage->objStartZone->ActiveSelf());
}

TEST_F(StageManagerTest, ChainMainBringsItsSubBlocksInOrder) {
    for (int seed = 0; seed < 10; ++seed) {
        engine::Random::Seed(seed);
        m_stage->GetRandomBlockList(1, 3, 3);
        // Three blocks are asked for and four come: a chain is not cut short at the count. Ten
        // seeds show that the result does not hang on the draw.
        EXPECT_EQ(ListNumbers(), (std::vector<int>{101, 105, 106, 107}));
    }
}

TEST_F(StageManagerTest, UsedUpCandidatesAreRefilledAtRandomWithAWarning) {
    engine::LogCapture log;
    m_stage->GetRandomBlockList(2, 3, 5);
    const std::vector<int> numbers = ListNumbers();
    ASSERT_EQ(numbers.size(), 5u);
    EXPECT_EQ(numbers[0], 201);
    EXPECT_TRUE(log.Contains("> Leak Random usableBlock : Cnt(5), Grade(3), Thema(2)"));
    // Five draws from three numbers must repeat some. Past the first, only the range can be
    // checked, as the refill is random.
    for (int n : numbers) EXPECT_TRUE(n >= 201 && n <= 203) << n;
}

TEST_F(StageManagerTest, Block412NeverFollows410ButMayFollow409) {
    engine::LogCapture log;
    m_stage->GetRandomBlockList(4, 3, 2);
    // 412 is turned down after 410, so 410 is used twice to reach the count.
    EXPECT_EQ(ListNumbers(), (std::vector<int>{410, 410}));
    EXPECT_TRUE(log.Contains("> Block Hard Coding : 412"));
    m_stage->GetRandomBlockList(3, 3, 2);
    EXPECT_EQ(ListNumbers(), (std::vector<int>{409, 412}));
}

TEST_F(StageManagerTest, ThemeWithoutBlocksGivesAnEmptyList) {
    m_stage->GetRandomBlockList(6, 3, 4);
    EXPECT_TRUE(m_stage->m_pBlockList.empty());
}

TEST_F(StageManagerTest, RandomListIsBuiltAndTimed) {
    m_stage->GetRandomBlockList(1, 3, 3);
    m_stage->m_pBlockList.resize(2);  // 101 and 105; 105 has no template here
    // Block 101 takes 4 seconds, so a total of 8 shows that the time is summed over the drawn
    // list, including 105, which is not built.
    EXPECT_FLOAT_EQ(m_stage->BuildRandomBlocks(1), 8.0f);
    ASSERT_EQ(m_stage->m_BlockList.size(), 1u);
    EXPECT_EQ(m_stage->m_BlockList[0]->BLOCK_ID(), 1);
}

// A client is sent each race's list and never draws one: its course log still names only
// the course it builds.
TEST_F(StageManagerTest, EachCourseLogNamesOnlyItsOwnBlocks) {
    m_stage->GetRandomBlockList(1, 3, 3);
    m_stage->m_pBlockList.resize(1);
    m_stage->BuildRandomBlocks(1);
    const std::string first = m_stage->m_strLog;
    ASSERT_FALSE(first.empty());
    // Building the same list again must give the same text; a log that was added to would now hold
    // the course twice.
    m_stage->BuildRandomBlocks(1);
    EXPECT_EQ(m_stage->m_strLog, first);
}

TEST_F(StageManagerTest, SubBlocksAreSoughtInEveryGradeAndSkippedWhenMissing) {
    engine::LogCapture log;
    m_stage->GetRandomBlockList(5, 3, 2);
    // 501 brings its chain along. 509 turns up only in the search through the other grades, while
    // 599 is in none of them and is dropped without ending the chain.
    EXPECT_EQ(ListNumbers(), (std::vector<int>{501, 508, 509}));
    EXPECT_TRUE(log.Contains("> Leak Random Block -> All Grade Search : 509 of 2"));
    EXPECT_TRUE(log.Contains("> Leak Random Block -> All Grade Search : 599 of 2"));
}

TEST_F(StageManagerTest, MultiListKeepsKnownIdsAndMakesTheRaceStage) {
    m_stage->SetMultiBlockList(2, {11, 999, 13});
    // The unknown 999 is dropped and the rest keep their order.
    EXPECT_EQ(m_stage->GetMultiBlocks(), (std::vector<int>{11, 13}));
    EXPECT_EQ(GameSettings::instance()->nMULTI_THEMA, 2);
    EXPECT_EQ(GameSettings::instance()->pSTAGE()->nThema, 2);
    EXPECT_EQ(GameSettings::instance()->pSTAGE()->nTimeMax, 40);
}

TEST_F(StageManagerTest, OnlineBlockListIsDrawnForTheBetGrade) {
    GameSettings::BET_GRADE = 0;
    GameSettings::instance()->CreateMultiBlockList();
    // The theme is not fixed by the test, so it is read back and each drawn row is held against
    // it.
    const int nThema = GameSettings::instance()->nMULTI_THEMA;
    ASSERT_FALSE(m_stage->m_pBlockList.empty());
    // At least 5 and not exactly 5, because a chain may lengthen the list.
    EXPECT_GE(m_stage->m_pBlockList.size(), 5u);
    for (const auto& block : m_stage->m_pBlockList) EXPECT_EQ(block->nThema, nThema);
}

TEST_F(StageManagerTest, AFixedQuestMapPlaysItsRowOnTheQuestBlocksWithoutPickups) {
    PlayQuestStep(2);  // a jump whose type fixes map 7, theme 2, whatever its own themes
    engine::LogCapture log;
    m_stage->SetupStage(m_camera, m_camera);
    EXPECT_EQ(BlockNames(), (std::vector<std::string>{"Block_104", "Block_101"}));
    EXPECT_EQ(Positions(), (std::vector<Vector3>{{15, 4, 0}, {55, 4, 0}}));
    QuestManager* quest = QuestManager::instance();
    EXPECT_EQ(quest->nQUEST_THEMA, 2);
    EXPECT_EQ(GameSettings::instance()->STAGE_NO(), 7);
    EXPECT_EQ(quest->nQUEST_TIME, 99 + 5 + (4 - 3));
    EXPECT_EQ(quest->nQUEST_VALUE, 4);
    // The quest's wind blows on this race; the table's row keeps its own.
    EXPECT_FLOAT_EQ(GameSettings::instance()->pSTAGE()->fWindForce, 1.5f);
    EXPECT_FLOAT_EQ(TableManager::instance()->GetTbStage(7)->fWindForce, 0.0f);
    EXPECT_TRUE(m_wind->gameObject().ActiveSelf());
    // Pickups would come a frame after the setup, so counting them earlier would prove nothing.
    m_game.RunFrames(2);
    EXPECT_EQ(Count("Quest_Coin"), 0u);
    EXPECT_FALSE(log.Contains("> Quest Block"));
}

TEST_F(StageManagerTest, ARandomQuestMapHasGradePlusOneBlocksAndTheirTime) {
    PlayQuestStep(1);  // grade 3, theme 1
    engine::LogCapture log;
    m_stage->SetupStage(m_camera, m_camera);
    ASSERT_EQ(m_stage->m_BlockList.size(), 4u);
    QuestManager* quest = QuestManager::instance();
    EXPECT_EQ(quest->nQUEST_THEMA, 1);
    // 16 seconds of blocks, 5 more and 1 for the grade make 22, the figure in the log line below.
    EXPECT_EQ(quest->nQUEST_TIME, 4 * 4 + 5 + (4 - 3));  // four blocks of four seconds
    EXPECT_TRUE(
        log.Contains("> Quest Block[1] : Grade: 3, Time: 16.0 -> 22sec\n\t  1(101, 9, 4.0)"))
        << log.Lines().back().text;
}

TEST_F(StageManagerTest, OnlyQuestTypesWithoutChainsLeaveChainsOut) {
    struct Case {
        GameMode eMode;
        int nStep;
        bool bChain;
    };
    // Step 1's type has no chains; step 3's may; outside quests the quest type says nothing.
    for (const Case& c : {Case{GameMode::Quest, 1, false}, Case{GameMode::Quest, 3, true},
                          Case{GameMode::Multi, 1, true}}) {
        PlayQuestStep(c.nStep);
        // Must come after PlayQuestStep, which sets the mode to Quest. In the Multi case step 1
        // thus stays chosen, and its ban on chains must be ignored.
        GameSettings::instance()->SetMode(c.eMode);
        for (int seed = 0; seed < 10; ++seed) {
            engine::Random::Seed(seed);
            m_stage->GetRandomBlockList(1, 3, 4);
            const std::vector<int> numbers = ListNumbers();
            // 105 is the first sub block of 101's chain, so it stands for the whole chain.
            const bool bChain = std::find(numbers.begin(), numbers.end(), 105) != numbers.end();
            EXPECT_EQ(bChain, c.bChain) << c.nStep << " seed " << seed;
        }
    }
}

TEST_F(StageManagerTest, QuestItemsComeAFrameLaterAndStopShortOfTheFinishLine) {
    PlayQuestStep(4);  // grade 1: two blocks, finish line at 70
    engine::LogCapture log;
    m_stage->SetupStage(m_camera, m_camera);
    ASSERT_EQ(m_stage->m_BlockList.size(), 2u);
    EXPECT_EQ(Count("Quest_Coin"), 0u);
    m_game.RunFrames(1);
    // Points at 28, 45, 68 and 85: the last two are at or past 68, two units before the
    // line. Four coins are due; the two points left take one each.
    std::vector<float> filled;
    for (engine::GameObject* coin : m_game.Engine().FindGameObjectsWithTag("Quest_Coin")) {
        ASSERT_NE(coin->Parent(), nullptr);
        EXPECT_TRUE(coin->Parent()->CompareTag("Quest_Point"));
        EXPECT_EQ(coin->transform().LocalPosition(), (Vector3{0, 0, 0}));
        filled.push_back(coin->transform().Position().x);
    }
    // The order in which tagged objects are found is not what is tested, so the positions are
    // sorted first.
    std::sort(filled.begin(), filled.end());
    EXPECT_EQ(filled, (std::vector<float>{28, 45}));
    EXPECT_TRUE(log.Contains("> FinishLine Over : 68"));
    EXPECT_TRUE(log.Contains("> FinishLine Over : 85"));
    EXPECT_EQ(Count("Quest_Item"), 0u);
    EXPECT_EQ(Count("Quest_Alphabet"), 0u);
}

TEST_F(StageManagerTest, QuestItemsComeInTheirNumbers) {
    struct Case {
        int nStep;
        std::size_t nLetters;
    };
    for (const Case& c : {Case{1, 0}, Case{3, 3}}) {  // a streak, then letters
        PlayQuestStep(c.nStep);
        // No blocks are placed, so the finish line stands at -10; the points lie before it.
        for (int i = 0; i < 3000; ++i) {
            engine::GameObject& point = engine::NewObject("Point");
            point.Tag("Quest_Point");
            point.transform().Position({-20, 0, 0});
        }
        engine::Random::Seed(7);
        constexpr int nBlocks = 500;
        // Started directly, without a stage setup, so that the number of blocks can be large
        // enough to judge the chances. 500 blocks need 1000 points for coins and about 100 for
        // items, well within the 3000 laid out.
        m_stage->StartCoroutine(m_stage->SetQuestItems(nBlocks));
        m_game.RunFrames(1);
        EXPECT_EQ(Count("Quest_Alphabet"), c.nLetters) << c.nStep;
        EXPECT_EQ(Count("Quest_Coin"), 2u * nBlocks) << c.nStep;
        // One block in ten has a time item, and one in ten a revival item.
        std::size_t nTime = 0, nRevival = 0;
        for (engine::GameObject* item : m_game.Engine().FindGameObjectsWithTag("Quest_Item")) {
            (item->Name() == "Item_Time" ? nTime : nRevival) += 1;
        }
        // About 50 are expected, and 30 to 70 are accepted.
        EXPECT_NEAR(static_cast<double>(nTime), nBlocks * 0.1, 20.0) << c.nStep;
        EXPECT_NEAR(static_cast<double>(nRevival), nBlocks * 0.1, 20.0) << c.nStep;
        for (engine::GameObject* point : m_game.Engine().FindGameObjectsWithTag("Quest_Point")) {
            EXPECT_LE(point->ChildCount(), 1u);
            // The pickups are children of the points and go with them, so that the next case
            // counts only its own.
            engine::Destroy(point);
        }
        m_game.RunFrames(1);
    }
}

TEST_F(StageManagerTest, ClearingTheStageCallsOffThePickupsOfTheMapBefore) {
    PlayQuestStep(4);
    m_stage->SetupStage(m_camera, m_camera);
    // Cleared before the frame in which the coins were due. The two frames that follow give a
    // pickup coroutine left running its chance to place them.
    m_stage->ClearStage(false);
    m_game.RunFrames(2);
    EXPECT_EQ(Count("Quest_Coin"), 0u);
    EXPECT_EQ(m_stage->RunningCoroutines(), 0u);
}
