/*
 * Checks how QuestManager keeps the current step of the quest ladder and turns it into a playable
 * quest. The first tests move the step, directly or with StepUp, and compare the manager's fields
 * with what PrefsManager and DataManager hold. The map tests need an order of calls: a step first,
 * then a theme, and only then SetPostValue, which works out target, time, wind and rails from
 * both.
 */
#include "modes/QuestManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "modes/GameSettings.h"
#include "support/HeadlessGame.h"
#include "tables/TableFixtures.h"
#include "tables/TableManager.h"
#include "tables/tbStage.h"

namespace {

// The "basic" fixture's ladder: 1 and 2 top speed (themes 2 and 4, targets per block), 3 a
// long jump on the fixed map 105, 4 and 5 streaks.
class QuestLadder : public ::testing::Test {
  protected:
    void SetUp() override { TableManager::instance()->LoadDataAll(); }

    testing_support::HeadlessGame game;
    table_fixtures::FixtureRoot root{"basic"};
    QuestManager* quest = nullptr;

    // Fetched on first use rather than when the fixture is constructed, so the manager is not
    // asked for until SetUp has loaded the tables.
    QuestManager& Quest() {
        if (quest == nullptr) quest = QuestManager::instance();
        return *quest;
    }
};

}  // namespace

TEST_F(QuestLadder, TheStepStaysOnTheLadderAndIsStoredOnlyWhenItChanges) {
    EXPECT_EQ(Quest().nQUEST_STEP(), 1);
    EXPECT_EQ(Quest().nQUEST_STEP_COUNT(), 0);
    EXPECT_EQ(Quest().eTYPE, QuestType::Speed_Over);
    EXPECT_EQ(Quest().QUEST_NAME, "Top Speed");

    Quest().nQUEST_STEP(0);  // is step 1, already current
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrefsManager::KEY_DB_QUEST_STEP));
    Quest().nQUEST_STEP(3);
    EXPECT_EQ(PrefsManager::DB_QUEST_STEP(), 3);
    EXPECT_EQ(Quest().eTYPE, QuestType::Jump_Long);
    EXPECT_EQ(Quest().nQUEST_GRADE, 2);

    // A step past the end is held at one above the last, which stands for a finished ladder: the
    // type is None and pQUEST is null there, so a caller must be ready for no quest.
    Quest().nQUEST_STEP(200);
    EXPECT_EQ(PrefsManager::DB_QUEST_STEP(), QuestManager::MAX_QUEST_STEP + 1);
    EXPECT_TRUE(Quest().IS_MAX_STEP());
    EXPECT_EQ(Quest().eTYPE, QuestType::None);
    EXPECT_EQ(Quest().QUEST_NAME, "Max");
    EXPECT_EQ(Quest().pQUEST(), nullptr);

    Quest().nQUEST_STEP_COUNT(41);
    EXPECT_EQ(PrefsManager::DB_QUEST_STEP_COUNT(), 41);
}

TEST_F(QuestLadder, StepUpClearsTheStepsLettersAndStreakAndStopsAfterTheLast) {
    Quest().nQUEST_STEP(4);
    DataManager* data = DataManager::instance();
    data->SetQuestAlphabets(2);
    data->SaveQuestAlphabets();
    PrefsManager::QUEST_SUCCESS_COUNT(2);

    engine::LogCapture log;
    Quest().StepUp(false);
    EXPECT_EQ(Quest().nQUEST_STEP(), 5);
    EXPECT_TRUE(log.Contains("> Quest Step Up[5] : Success"));
    EXPECT_EQ(PrefsManager::QUEST_SUCCESS_COUNT(), 0);
    EXPECT_EQ(data->GetQuestAlphabetCount(), 0);
    // The letters go both from memory and from the stored string, where no '1' may remain.
    EXPECT_EQ(PrefsManager::QUEST_ALPHABET().find('1'), std::string::npos);

    Quest().StepUp(true);  // the admin's step back
    EXPECT_EQ(Quest().nQUEST_STEP(), 4);

    Quest().nQUEST_STEP(QuestManager::MAX_QUEST_STEP);
    Quest().StepUp(false);
    EXPECT_EQ(Quest().nQUEST_STEP(), QuestManager::MAX_QUEST_STEP + 1);
    Quest().StepUp(false);
    EXPECT_EQ(PrefsManager::DB_QUEST_STEP(), QuestManager::MAX_QUEST_STEP + 1);
}

TEST_F(QuestLadder, TheBuiltMapFixesTargetTimeWindAndRails) {
    struct Case {
        const char* name;
        int nStep;
        int nThema;
        int nBlocks;
        float fTableTime;
        int nValue, nTime;
        float fWind;  // the map's wind after, from a stage without any
        bool bElectric;
    };
    // Targets grow with the blocks. Step 1 asks 12 a block, so 5 blocks give 60 and the fixed
    // map's 2 give 24; step 2 asks 14, so 3 blocks give 42. In the grade 2 row 38.6 seconds become
    // 38.
    const Case cases[] = {
        {"a target per block", 1, 2, 5, 20.0f, 60, 29, 0.0f, false},
        {"grade 1 with wind, rails live on theme 3", 2, 3, 3, 31.6f, 42, 39, 2.5f, true},
        {"no quest wind under water", 2, 4, 3, 31.6f, 42, 39, 0.0f, false},
        {"grade 2: 31.6 + 5 + 2 seconds, truncated", 3, 2, 4, 31.6f, 50, 38, 0.0f, false},
        {"a fixed map counts two blocks", 1, 2, QuestManager::FIXED_MAP_BLOCKS,
         QuestManager::FIXED_MAP_TIME, 24, 108, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quest().nQUEST_STEP(c.nStep);
        // A new stage for each case, or wind and rails left by the case before would carry over.
        GameSettings::instance()->pSTAGE(std::make_shared<tbStage>());
        // Set by hand instead of drawn with SetThema, so each case gets the theme its expected
        // wind and rails depend on.
        Quest().nQUEST_THEMA = c.nThema;
        Quest().SetPostValue(c.nBlocks, c.fTableTime);
        EXPECT_EQ(Quest().nQUEST_VALUE, c.nValue);
        EXPECT_EQ(Quest().nQUEST_TIME, c.nTime);
        EXPECT_EQ(GameSettings::instance()->pSTAGE()->fWindForce, c.fWind);
        EXPECT_EQ(GameSettings::instance()->pSTAGE()->bElectric, c.bElectric);
    }
}

TEST_F(QuestLadder, TheMapsThemeComesFromTheFixedMapTheListOrTheDefaultWeights) {
    engine::Random::Seed(7);
    Quest().nQUEST_STEP(3);  // the long jump's fixed map, whatever its own themes say
    EXPECT_EQ(Quest().SetThema(), 105);
    EXPECT_EQ(Quest().nQUEST_THEMA, 2);

    std::map<int, int> drawn;
    Quest().nQUEST_STEP(1);
    for (int i = 0; i < 200; ++i) {
        // The return value is the fixed map's number, and 0 when only a theme was drawn.
        EXPECT_EQ(Quest().SetThema(), 0);
        ++drawn[Quest().nQUEST_THEMA];
    }
    EXPECT_EQ(drawn.size(), 2u);  // only the listed themes
    EXPECT_GT(drawn[2], 0);
    EXPECT_GT(drawn[4], 0);

    drawn.clear();
    Quest().nQUEST_STEP(5);  // no list: the default weights
    // Enough draws to tell the weights apart: theme 1 should take 6/15, or 0.4, about 6000 of
    // them, with a standard deviation near 0.004, well inside the 0.02 allowed.
    constexpr int kDraws = 15000;
    for (int i = 0; i < kDraws; ++i) {
        Quest().SetThema();
        ++drawn[Quest().nQUEST_THEMA];
    }
    const std::map<int, double> expected = {{1, 6.0}, {2, 4.0}, {3, 3.0}, {4, 2.0}};
    for (const auto& [nThema, nIn15] : expected) {
        EXPECT_NEAR(drawn[nThema] / static_cast<double>(kDraws), nIn15 / 15.0, 0.02) << nThema;
    }
}
