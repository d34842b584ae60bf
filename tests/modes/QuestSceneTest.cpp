// The quest scene through its public operations and the creature's reports: the clock and
// its items, revival, the jump quest's measure, streaks, a won step, paying for a retry.
#include <gtest/gtest.h>

#include <string>

#include "creature/Tekko.h"
#include "creature/TekkoAlone.h"
#include "creature/TekkoHand.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "support/QuestGame.h"
#include "ui/game/RaceColors.h"

using testing_support::QuestGame;

namespace {

// True only if the object exists and its parents are active too, so a panel inside a hidden root
// counts as not shown.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}
// A missing label reads "?", which fails the comparison instead of crashing the test.
std::string Text(const engine::Ref<engine::UILabel>& label) {
    return label ? label->Text() : "?";
}
std::size_t Carried() {
    return DataManager::instance()->m_InvenList.size();
}
// Moves the creature along x only and keeps its height and depth. ASSERT_NE returns from this
// helper alone, not from the test that calls it.
void PlaceTekkoAt(QuestScene& scene, float fX) {
    engine::GameObject* tekko = scene.TEKKO();
    ASSERT_NE(tekko, nullptr);
    engine::Vector3 at = tekko->transform().Position();
    at.x = fX;
    tekko->transform().Position(at);
}

}  // namespace

TEST(QuestScene, ATimeItemAddsASecondAtTheLimitThenTheRaceTimesOut) {
    QuestGame g({.eType = QuestType::Coin});
    QuestScene& scene = g.Scene();
    scene.AcquireItem(Item::Timer);
    // Read after the pickup: carrying the item does not lengthen the race, only spending it at the
    // limit does.
    const float fLimit = scene.MAX_TIMER();
    ASSERT_GT(fLimit, 0.0f);

    g.RaceFor(fLimit - 4.0f);
    EXPECT_EQ(scene.m_Dash.labelRaceTime->Color(), race_colors::kClockHurry);
    g.RaceOnTo(fLimit - 1.0f);
    EXPECT_EQ(scene.m_Dash.labelRaceTime->Color(), race_colors::kClockLast);

    // Just past the limit the item is spent by itself: the limit grows by one second, the
    // inventory empties and the race goes on.
    g.RaceOnTo(fLimit + 0.01f);
    EXPECT_EQ(scene.STATUS(), GameState::Race);
    EXPECT_EQ(scene.MAX_TIMER(), fLimit + 1.0f);
    EXPECT_EQ(Carried(), 0u);

    // Just past the longer limit too, and with no item left nothing holds the race any more.
    g.RaceOnTo(fLimit + 1.02f);
    EXPECT_EQ(scene.STATUS(), GameState::End);
    EXPECT_TRUE(Shown(scene.m_Retry.objFails[static_cast<int>(eQuestFail::TimeOut)]));
    EXPECT_FALSE(Shown(scene.m_Retry.objFails[static_cast<int>(eQuestFail::Dead)]));
}

TEST(QuestScene, AQuestWithoutTimeItemsEndsAtItsLimitAndTheFailureTakesTheItems) {
    QuestGame g({.eType = QuestType::FastRun});
    QuestScene& scene = g.Scene();
    scene.AcquireItem(Item::Timer);
    const float fLimit = scene.MAX_TIMER();
    g.RaceFor(fLimit - 0.5f);
    // Still carried half a second before the end, so what empties the inventory below is the
    // failure and not the use of the item.
    EXPECT_EQ(Carried(), 1u);
    g.RaceOnTo(fLimit + 0.01f);
    EXPECT_EQ(scene.STATUS(), GameState::End);
    EXPECT_EQ(Carried(), 0u);
    EXPECT_EQ(PrefsManager::QUEST_SUCCESS_COUNT(), 0);
}

TEST(QuestScene, ARevivalSparesOneDeathAndNoneOnAMapWithoutAFinish) {
    QuestGame g;
    QuestScene& scene = g.Scene();
    scene.AcquireItem(Item::Revival);
    scene.AcquireItem(Item::Revival);
    g.RaceFor(2.0f);
    // False means the failure did not take hold: one of the two items was used up instead.
    EXPECT_FALSE(scene.Fail(eQuestFail::Dead));
    EXPECT_EQ(Carried(), 1u);
    g.RaceOnTo(2.5f);  // still spared by the first
    EXPECT_FALSE(scene.Fail(eQuestFail::Dead));
    EXPECT_EQ(Carried(), 1u);
    EXPECT_EQ(scene.STATUS(), GameState::Race);

    g.Quest().nQUEST_THEMA = 5;
    // Two seconds after the first revival its protection is over, so the second item would be
    // needed, and theme 5 does not let it be used.
    g.RaceOnTo(4.0f);
    EXPECT_TRUE(scene.Fail(eQuestFail::Dead));
    EXPECT_EQ(scene.STATUS(), GameState::End);
    EXPECT_EQ(Carried(), 0u);  // a failed run takes what was carried
    EXPECT_TRUE(Shown(scene.m_Retry.objFails[static_cast<int>(eQuestFail::Dead)]));
}

TEST(QuestScene, ALongJumpIsMeasuredFromThirtyFiveAndMustPassItsTarget) {
    struct Case {
        float fX;
        bool bResult;  // the result panel rather than the retry panel
        const char* title;
    };
    // With a target of 50, 80 - 35 = 45 falls short and brings up the retry panel, and 86 - 35 =
    // 51 wins. 85 - 35 = 50 only equals the target: it shows the result panel, but titled as a
    // failure.
    for (const Case& c : {Case{80.0f, false, ""}, Case{86.0f, true, "Quest Success"},
                          Case{85.0f, true, "Quest Fail"}}) {
        SCOPED_TRACE(c.fX);
        QuestGame g;
        QuestScene& scene = g.Scene();
        g.Retarget(50, QuestType::Jump_Long);
        g.RaceFor(3.0f);
        PlaceTekkoAt(scene, c.fX);
        // No frame runs between placing the creature and this call, so nothing can move it away
        // from c.fX before the goal.
        scene.GoalPass();
        ASSERT_TRUE(g.RunUntilButtons());
        EXPECT_EQ(Shown(scene.m_Result.objRoot), c.bResult);
        EXPECT_EQ(Shown(scene.m_Retry.objFails[static_cast<int>(eQuestFail::Fail)]), !c.bResult);
        if (c.bResult) {
            EXPECT_EQ(Text(scene.m_Result.labelTitle), c.title);
        }
    }
}

TEST(QuestScene, AStreakNeedsThatManyGoalsInARowAndADeathStartsItAgain) {
    QuestGame g({.eType = QuestType::Success});
    QuestScene& scene = g.Scene();
    const int nStep = g.Quest().nQUEST_STEP();
    // One run to the goal with the streak's target set to 3; the title tells whether the streak
    // goes on or is won.
    const auto goal = [&](const char* title) {
        g.Retarget(3);
        g.Finish(5.0f);
        EXPECT_EQ(Text(scene.m_Result.labelTitle), title);
    };
    goal("Quest Continue...");
    EXPECT_TRUE(Shown(scene.m_Result.objNext));
    EXPECT_FALSE(Shown(scene.m_Result.objRetry));
    scene.OnClickNextGame();
    goal("Quest Continue...");
    scene.OnClickNextGame();

    // A death between the second goal and the third: the streak starts again.
    g.RaceFor(1.0f);
    EXPECT_TRUE(scene.Fail(eQuestFail::Dead));
    EXPECT_EQ(PrefsManager::QUEST_SUCCESS_COUNT(), 0);
    ASSERT_TRUE(g.RunUntilButtons());
    scene.OnClickNextGame();
    // Two more goals must still say "Continue". Had the streak outlived the death, the first of
    // them would already have been the third.
    for (int i = 0; i < 2; ++i) {
        goal("Quest Continue...");
        scene.OnClickNextGame();
    }
    // Goals inside a streak leave the ladder alone; only the one that completes it moves the step.
    EXPECT_EQ(g.Quest().nQUEST_STEP(), nStep);
    goal("Quest Success");
    EXPECT_EQ(g.Quest().nQUEST_STEP(), nStep + 1);
}

TEST(QuestScene, AWonStepMovesTheLadderUpForGoodAndPays) {
    QuestGame g({.nStep = 1});
    QuestScene& scene = g.Scene();
    // The rest of the test relies on step 1 being a streak here, so that with a target of 1 a
    // single goal wins it.
    ASSERT_EQ(g.Quest().eTYPE, QuestType::Success);
    g.Retarget(1);
    g.Finish(4.0f);
    EXPECT_TRUE(scene.LAST_COMPLETE());
    EXPECT_EQ(Text(scene.m_Result.labelTitle), "Quest Success");
    EXPECT_EQ(PrefsManager::DB_QUEST_STEP(), 2);
    // The reward: 100 and ten a step, and up to 99 more.
    const int nGold = DataManager::instance()->GOLD();
    // For step 1 the least is 100 + 10 = 110 and the most 110 + 99 = 209.
    EXPECT_GE(nGold, 110);
    EXPECT_LT(nGold, 210);
    EXPECT_EQ(QuestScene::QuestScore(12, 40), (12 + 1) * 1000 - 40);
}

TEST(QuestScene, ARetryPaidWithGoldGivesTheButtonsBackAtOnceWithoutAnAdPoint) {
    QuestGame g({.nGold = 500, .nTicket = 0});
    QuestScene& scene = g.Scene();
    g.RaceFor(1.0f);
    scene.Fail(eQuestFail::Fail);
    ASSERT_TRUE(g.RunUntilButtons());
    // Read before the retry, so the comparison below covers the whole run that was paid with gold.
    const int nAdsPoint = PrefsManager::ADS_POINT();
    scene.OnClickResetGame();
    EXPECT_TRUE(scene.IS_START_BY_GOLD());
    EXPECT_EQ(DataManager::instance()->GOLD(), 500 - QuestManager::GOLD_PLAY_QUEST);

    g.RaceFor(3.0f);
    scene.GoalPass();
    // A single frame instead of RunUntilButtons, because the point is that the buttons are free at
    // once.
    g.Game().RunFrames(1);
    EXPECT_FALSE(scene.IS_BUTTONS_BLOCKED());
    EXPECT_EQ(PrefsManager::ADS_POINT(), nAdsPoint);

    // Without gold enough, the retry stays where it is.
    DataManager::instance()->GOLD(10);
    scene.OnClickResetGame();
    EXPECT_EQ(scene.STATUS(), GameState::End);
}

TEST(QuestScene, TheCreaturesPickupsAndTouchesReachTheObjective) {
    QuestGame g({.eType = QuestType::CollisionMin});
    QuestScene& scene = g.Scene();
    const Tekko* tekko = scene.TEKKO()->GetComponent<TekkoAlone>()->GetTekko();
    for (const auto& hand : tekko->transHands) {
        EXPECT_NE(hand->GetComponent<TekkoHand>(), nullptr);  // hands count as well
    }
    g.RaceFor(1.0f);
    // The creature's events are raised directly, with no contact needed, at race times 1.0, 1.5
    // and 2.6. Body and hand share one count: the second touch comes 0.5 seconds after the first
    // and is dropped, the third is counted.
    Tekko::ActionCollision.Invoke();
    g.RaceOnTo(1.5f);
    TekkoHand::ActionHandCollision.Invoke();  // within a second of the first: once
    g.RaceOnTo(2.6f);
    TekkoHand::ActionHandCollision.Invoke();
    EXPECT_EQ(scene.Objective().Collisions(), 2);

    Tekko::ActionAcquireCoin.Invoke();
    Tekko::ActionAcquireItem.Invoke(Item::Revival);
    Tekko::ActionAcquireAlphabet.Invoke(2);
    EXPECT_EQ(scene.Objective().Coins(), 1);
    EXPECT_EQ(Carried(), 1u);
    EXPECT_TRUE(scene.Objective().HeldLetters()[2]);
}

TEST(QuestScene, APauseHoldsTheRaceAndItsClockUntilResumed) {
    QuestGame g;
    QuestScene& scene = g.Scene();
    g.RaceFor(3.0f);
    scene.OnClickTogglePause();
    EXPECT_EQ(scene.STATUS(), GameState::Pause);
    EXPECT_TRUE(Shown(scene.m_Retry.objResumeBtn));
    EXPECT_TRUE(scene.Clock().IsFrozen());
    g.RaceOnTo(30.0f);
    EXPECT_EQ(scene.STATUS(), GameState::Pause);  // no time-out while paused
    scene.OnClickResume();
    EXPECT_EQ(scene.STATUS(), GameState::Race);
    EXPECT_FALSE(Shown(scene.m_Retry.objRoot));
    EXPECT_FALSE(scene.Clock().IsFrozen());
    g.RaceOnTo(30.0f);
    // The time spent in the pause is left out: the race still reads the 3 seconds it had when it
    // was held.
    EXPECT_NEAR(scene.RACE_TIMER(), 3.0f, 1e-3f);
}
