// The level scene through its public operations, the creature's reports among them: stars,
// records, gold, unlocking, leaderboards, items, ad points and the weekly retry.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/CommonManager.h"
#include "app/Global.h"
#include "app/MsgBox.h"
#include "app/NumberText.h"
#include "creature/EffectManager.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/Time.h"
#include "engine/input/InputControl.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIToggle.h"
#include "modes/CameraShake.h"
#include "modes/GameScene.h"
#include "modes/RaceCamera.h"
#include "stage/StageClones.h"
#include "stage/StageManager.h"
#include "support/LevelGame.h"
#include "tables/StarScale.h"
#include "ui/game/PlayStageView.h"

using testing_support::LevelGame;
using testing_support::LevelGameOptions;

namespace {

// Drives level and weekly runs through the scene's own calls, then checks the panels, stored
// records, gold, ad points and log lines they leave. LevelGame sets up a stage with a given player
// level, gold and sign-in; most cases then move the race clock with RaceFor and RaceOnTo or end
// the run with Finish, while several GameSceneRun cases play a real creature with timed presses.
// Records, gold and ad points carry over from one attempt to the next within a case, so the order
// of attempts matters. A retry is ignored while the buttons of a finished run are blocked, so a
// case waits for them before it starts another attempt.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}
// A widget is as visible as the object it sits on, parents included. A null reference counts as
// hidden, as in the overload above.
template <class W>
bool Shown(const engine::Ref<W>& widget) {
    return widget && widget->gameObject().ActiveInHierarchy();
}
std::string Text(const engine::Ref<engine::UILabel>& label) {
    // A missing label reads as "?", a text no case expects, so the comparison fails instead of the
    // program crashing.
    return label ? label->Text() : "?";
}
int Gold() {
    return DataManager::instance()->GOLD();
}

// Pauses the attempt and retries it with these items switched on in the item panel.
void RetryCarrying(GameScene& scene, bool bRevival, bool bTimer) {
    // The toggles are set during the pause so that the retry starts with them on. The items are
    // then carried but not yet paid for, and below level 20 nothing is carried even so.
    scene.OnClickTogglePause();
    scene.m_Item.tgItemRevival->Value(bRevival);
    scene.m_Item.tgItemTimer->Value(bTimer);
    scene.OnClickRetryGame();
}

}  // namespace

TEST(GameScene, TimeScoresAreHundredthsWithHalvesToEven) {
    // A score is the time in whole hundredths, so a lower score is the better one. 2000.4 simply
    // rounds down.
    EXPECT_EQ(GameScene::TimeScore(20.004f), 2000);
    // 10.125 and 10.375 are exact in binary, so these are true halves: 1012.5 goes down to the
    // even 1012, and 1037.5 goes up to the even 1038.
    EXPECT_EQ(GameScene::TimeScore(10.125f), 1012);
    EXPECT_EQ(GameScene::TimeScore(10.375f), 1038);
    EXPECT_EQ(GameScene::TimeScore(0.0f), 0);
}

TEST(GameScene, AFinishKeepsTheBestRecordsOnlyWhenTheyImprove) {
    LevelGame g;
    GameScene& scene = g.Scene();
    ASSERT_EQ(scene.STATUS(), GameState::Ready);
    EXPECT_EQ(Text(scene.m_Level.labelStage), "Level 1");
    EXPECT_EQ(Text(scene.m_Level.labelBestTime), "-");
    EXPECT_EQ(Text(scene.m_Level.labelBestSpeed), "-");

    scene.UpdateSpeed(9.5f);
    scene.UpdateSpeed(-11.0f);  // backwards never counts
    g.Finish(20.004f);
    // The third star needs a time under 20.00, so 20.004 rates 2 stars, although it is stored as
    // 2000 and shown as 20.00.
    EXPECT_EQ(scene.LAST_STAR(), 2);
    // Level records are read under 500 plus the stage number: stage 1 is 501, stage 23 is 523.
    EXPECT_EQ(PrefsManager::GetLevelBestScore(501), 2000);
    EXPECT_EQ(PrefsManager::GetLevelBestStar(501), 2);
    EXPECT_EQ(PrefsManager::GetLevelBestSpeedString(501), "9.50");
    EXPECT_EQ(Text(scene.m_Success.labelSpeed), "9.50");
    EXPECT_TRUE(Shown(scene.m_Success.objBest));
    // The header beside the new-record mark shows the record just set.
    EXPECT_EQ(Text(scene.m_Level.labelBestTime), "20.00");
    EXPECT_TRUE(Shown(scene.m_Success.objButtons));

    // Slower, fewer stars, lower speed: nothing stored changes.
    scene.OnClickRetryGame();
    EXPECT_EQ(Text(scene.m_Level.labelBestTime), "20.00");
    scene.UpdateSpeed(7.0f);
    // Read just before the second finish, so that gold paid by the first one cannot blur the
    // comparison.
    const int nGold = Gold();
    g.Finish(25.0f);
    EXPECT_EQ(scene.LAST_STAR(), 1);
    EXPECT_EQ(PrefsManager::GetLevelBestScore(501), 2000);
    EXPECT_EQ(PrefsManager::GetLevelBestStar(501), 2);
    EXPECT_EQ(PrefsManager::GetLevelBestSpeedString(501), "9.50");
    EXPECT_FALSE(Shown(scene.m_Success.objBest));
    EXPECT_FALSE(Shown(scene.m_Success.labelGold));
    EXPECT_EQ(Gold(), nGold);

    scene.OnClickRetryGame();
    g.Finish(12.3f);
    // 12.3 is under 15.00 but not under 10.00, which makes 4 stars, and its score of 1230 beats
    // the stored 2000.
    EXPECT_EQ(scene.LAST_STAR(), 4);
    EXPECT_EQ(PrefsManager::GetLevelBestScore(501), 1230);
    EXPECT_EQ(PrefsManager::GetLevelBestStar(501), 4);
    EXPECT_TRUE(Shown(scene.m_Success.objBest));
    EXPECT_EQ(Text(scene.m_Level.labelBestTime), "12.30");
}

TEST(GameScene, TheStarBarCountsFiveStarsUnderTheirTimes) {
    // The fixture's stage 1 rates from 30 s down to 10 s.
    struct Case {
        float fTime;
        int nStars;
        const char* nextStar;  // nullptr: the line is hidden
    };
    // 20.5 is under 30 and 25, so 2 stars; 13.9 is under 20 and 15 as well, so 4; 9.0 is under all
    // five times, which leaves no next star to announce.
    for (const Case c :
         {Case{20.5f, 2, "2 of 5 stars \u00b7 under 20.00 for star 3"},
          Case{13.9f, 4, "4 of 5 stars \u00b7 under 10.00 for star 5"}, Case{9.0f, 5, nullptr}}) {
        // Each case needs a fresh game: a best star kept from the case before would fill the best
        // bar that is expected to be empty below.
        LevelGame g;
        GameScene& scene = g.Scene();
        g.Finish(c.fTime);
        int nIcons = 0;
        for (const auto& star : scene.m_Success.objCurStars) nIcons += Shown(star) ? 1 : 0;
        EXPECT_EQ(nIcons, c.nStars) << c.fTime;
        // Each star is a fifth of the bar, so 2 stars fill 0.4 of it.
        EXPECT_FLOAT_EQ(scene.m_Success.sprCurStar->FillAmount(), c.nStars / 5.0f) << c.fTime;
        // The best bar stands for the stars held before this finish, none here, and not for those
        // just won.
        EXPECT_FLOAT_EQ(scene.m_Success.sprBestStar->FillAmount(), 0.0f);
        EXPECT_EQ(Shown(scene.m_Success.labelNextStar), c.nextStar != nullptr) << c.fTime;
        if (c.nextStar != nullptr) {
            EXPECT_EQ(Text(scene.m_Success.labelNextStar), c.nextStar);
        }
        EXPECT_EQ(Text(scene.m_Success.labelTime), TwoDecimals(c.fTime));
        EXPECT_FALSE(Shown(scene.m_Success.objOnStar));
        const char* kTimes[] = {"30.00", "25.00", "20.00", "15.00", "10.00"};
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(Text(scene.m_Success.labelStarTimes[i]), kTimes[i]);
        }
    }
}

TEST(GameScene, TheStarTimesShowBeforeTheStartOfALevelRunOnly) {
    {
        LevelGame g;
        GameScene& scene = g.Scene();
        EXPECT_TRUE(Shown(scene.m_Level.objStarTimes));
        EXPECT_EQ(Text(scene.m_Level.labelStarTimes[0]), "30.00");
        EXPECT_EQ(Text(scene.m_Level.labelStarTimes[4]), "10.00");
        scene.StartRace();
        EXPECT_FALSE(Shown(scene.m_Level.objStarTimes));
    }
    {
        // Looked at before any start, when a level would show its times, so it is the mode that
        // hides them.
        LevelGame g({.nStageNo = 200, .eMode = GameMode::Weekly});
        EXPECT_FALSE(Shown(g.Scene().m_Level.objStarTimes));
    }
}

TEST(GameScene, AStageWithEveryStarSkipsTheStarAnimation) {
    LevelGame g;
    // The finish is compared with the best stored here. With 5 stars held nothing can improve: the
    // best bar is full, the current one stays empty and no gold is paid.
    PrefsManager::SetLevelBestStar(501, 5);
    GameScene& scene = g.Scene();
    g.Finish(9.0f);
    EXPECT_TRUE(Shown(scene.m_Success.objOnStar));
    EXPECT_FLOAT_EQ(scene.m_Success.sprBestStar->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(scene.m_Success.sprCurStar->FillAmount(), 0.0f);
    for (const auto& star : scene.m_Success.objCurStars) EXPECT_FALSE(Shown(star));
    EXPECT_FALSE(Shown(scene.m_Success.labelNextStar));
    EXPECT_FALSE(Shown(scene.m_Success.labelGold));
}

TEST(GameScene, ImprovedStarsPayGold) {
    LevelGame g({.nStageNo = 23, .nLevel = 30});
    PrefsManager::SetLevelBestStar(523, 2);
    GameScene& scene = g.Scene();
    g.Finish(9.0f);  // 5 stars
    // (23 / 10) x 100 + 100 for the fifth star, then 3 x (r + 4 x 23) with r in 10..39.
    const int nGained = Gold() - 300;
    // 23 / 10 is an integer division giving 2, hence the fixed 300. The rest holds a random r, so
    // the checks bound it: r = 10 gives 3 x 102 = 306 and r = 39 gives 3 x 131 = 393.
    EXPECT_EQ(nGained % 3, 0);
    EXPECT_GE(nGained / 3 - 92, 10);
    EXPECT_LE(nGained / 3 - 92, 39);
    EXPECT_EQ(Text(scene.m_Success.labelGold), std::to_string(Gold()) + " Gold");
    EXPECT_TRUE(Shown(scene.m_Success.labelGold));
    EXPECT_EQ(PrefsManager::GetLevelBestStar(523), 5);

    // The stars now stand at 5, so repeating the same time improves nothing and must leave the
    // gold as it is.
    const int nBefore = Gold();
    scene.OnClickRetryGame();
    g.Finish(9.0f);
    EXPECT_EQ(Gold(), nBefore);
    EXPECT_FALSE(Shown(scene.m_Success.labelGold));
}

TEST(GameScene, AFinishAtTheFrontierOpensTheNextStage) {
    {
        // The player's level is the furthest open stage. Finishing that very stage raises it by
        // one, and the next stage starts in the same scene.
        LevelGame g({.nStageNo = 3, .nLevel = 3});
        g.Finish(20.0f);
        EXPECT_EQ(DataManager::instance()->LEVEL(), 4);
        g.Scene().OnClickNextStage();
        EXPECT_EQ(GameSettings::instance()->STAGE_NO(), 4);
        EXPECT_EQ(g.Scene().STATUS(), GameState::Ready);
        EXPECT_EQ(Text(g.Scene().m_Level.labelStage), "Level 4");
    }
    {
        // Stage 1 lies behind the player's level of 4, so finishing it opens nothing.
        LevelGame g({.nStageNo = 1, .nLevel = 4});
        g.Finish(20.0f);
        EXPECT_EQ(DataManager::instance()->LEVEL(), 4);
    }
}

TEST(GameScene, NextAfterStageNinetyFiveAndExitGoBackToTheLobby) {
    // Stage 95 is the last level, so Next has no stage to start even though the player's level is
    // already 96.
    LevelGame g({.nStageNo = 95, .nLevel = 96});
    g.Finish(20.0f);
    g.Scene().OnClickNextStage();
    EXPECT_EQ(PrefsManager::LAST_LEVEL_STAGE(), 95);
    // The scene change asked for by the click gets one frame to happen before the active scene is
    // checked.
    g.Game().RunFrames(1);
    EXPECT_EQ(g.Game().Engine().ActiveScene().Name(), "Lobby");
    EXPECT_EQ(CommonManager::instance()->strSceneCur, "Lobby");
}

TEST(GameScene, ImprovedTimesAndStarsGoToTheLeaderboards) {
    // The submissions are seen through the log, where the number in brackets is the board: the
    // stage number for times, 99 for the summary of stars.
    LevelGame g({.bSignIn = true});
    GameScene& scene = g.Scene();
    engine::LogCapture log;
    g.Finish(20.004f);
    EXPECT_TRUE(log.Contains("> Submit Score[1] : 2000"));
    // Stages 1 to 5 open, stage 1 at 2 stars.
    EXPECT_TRUE(log.Contains("> Submit Score[99] : 256"));

    // Cleared so that the lines of the first finish cannot decide the check on the second.
    log.Clear();
    scene.OnClickRetryGame();
    g.Finish(25.0f);
    // The text stops at the bracket, so it rules out the time board and the star board alike.
    EXPECT_FALSE(log.Contains("> Submit Score["));

    scene.OnClickRetryGame();
    // 15.5 is under 20.00 but not under 15.00, so the stage moves from 2 stars to 3 and both
    // boards get a new value.
    g.Finish(15.5f);
    EXPECT_TRUE(log.Contains("> Submit Score[1] : 1550"));
    // The summary gives each star rank its own place value: a 2-star stage adds 2^8 and a 3-star
    // stage 2^16. Stage 1 has changed rank, so its earlier 256 is gone from the total.
    EXPECT_TRUE(log.Contains("> Submit Score[99] : 65536"));  // one 3-star stage
}

TEST(GameScene, AStageWithoutABoardKeepsItsTimeToItself) {
    LevelGame g({.nStageNo = 3, .bSignIn = true});
    engine::LogCapture log;
    g.Finish(20.0f);
    EXPECT_EQ(PrefsManager::GetLevelBestScore(503), 2000);
    EXPECT_FALSE(log.Contains("> Submit Score[3]"));
    // The stars went up from none, so the summary is sent although the stage has no board for its
    // time.
    EXPECT_TRUE(log.Contains("> Submit Score[99]"));
}

TEST(GameScene, TheStarSummaryCountsTheOpenStages) {
    // At level 4, stages 1 to 3 count. Stage 3 has no stars and adds nothing.
    LevelGame g({.nLevel = 4, .bSignIn = true});
    PrefsManager::SetLevelBestStar(501, 3);
    PrefsManager::SetLevelBestStar(502, 5);
    PrefsManager::SetLevelBestStar(504, 4);  // stage 4 is not below the player's level
    engine::LogCapture log;
    GameScene::SubmitLevelStar();
    // The 5 stars of stage 2 add 4294967296 and the 3 stars of stage 1 add 65536. The sum does not
    // fit in 32 bits, so the score has to be carried in 64.
    EXPECT_TRUE(log.Contains("> Submit Score[99] : 4295032832"));  // 2^32 + 2^16
}

TEST(GameScene, AWeeklyFinishSubmitsOnlyATimeBelowThisWeeksBest) {
    LevelGame g({.nStageNo = 200, .eMode = GameMode::Weekly, .bSignIn = true});
    GameScene& scene = g.Scene();
    EXPECT_TRUE(Shown(scene.m_Weekly.objRoot));
    EXPECT_FALSE(Shown(scene.m_Level.objRoot));
    EXPECT_EQ(Text(scene.m_Weekly.labelBest), "-");
    engine::LogCapture log;
    g.Finish(20.0f);
    EXPECT_TRUE(log.Contains("> Submit Score[200] : 2000"));
    // A weekly finish ends on the retry panel, not on the success panel with its stars.
    EXPECT_FALSE(Shown(scene.m_Success.objRoot));
    EXPECT_TRUE(Shown(scene.m_Retry.objRoot));
    EXPECT_TRUE(Shown(scene.m_Retry.objButtons));
    // 99999 is what reading a stage without a stored time gives, so this finish has left no local
    // record.
    EXPECT_EQ(PrefsManager::GetLevelBestScore(700), 99999);  // weekly times live on the board

    g.Game().RunFrames(1);  // the board answers
    log.Clear();
    scene.OnClickRetryGame();
    // The best time shown comes from the board's answer, which is why a frame had to run before
    // the retry.
    EXPECT_EQ(Text(scene.m_Weekly.labelBest), "20.00");
    g.Finish(21.0f);
    EXPECT_FALSE(log.Contains("> Submit Score["));
}

TEST(GameScene, TheClockRunsOutJustAfterTheLimit) {
    LevelGame g;
    GameScene& scene = g.Scene();
    g.RaceFor(30.0f);
    // The limit itself still belongs to the run: at exactly 30.0 the timer reads 0.00 and the race
    // goes on. It ends one 0.02 s step later.
    EXPECT_EQ(scene.STATUS(), GameState::Race);
    EXPECT_EQ(Text(scene.labelTimer), "0.00");
    g.RaceOnTo(30.02f);
    EXPECT_EQ(scene.STATUS(), GameState::End);
    EXPECT_TRUE(Shown(scene.m_Retry.objTimeout));
    EXPECT_FALSE(Shown(scene.m_Retry.objDead));
    // The race time is held at the limit, so the overrun of 0.02 s does not show.
    EXPECT_EQ(Text(scene.labelRaceTime), "30.00");
    EXPECT_EQ(Text(scene.labelTimer), "");
    // The end panel comes up at once, its buttons after a wait, which RunUntilButtons sits
    // through.
    EXPECT_FALSE(Shown(scene.m_Retry.objButtons));
    EXPECT_TRUE(g.RunUntilButtons());
    EXPECT_TRUE(Shown(scene.m_Retry.objButtons));
}

TEST(GameScene, TheClockShowsTheTimeLeftInColour) {
    LevelGame g;
    GameScene& scene = g.Scene();
    struct Case {
        float fTime;
        engine::Color color;
    };
    // The colour follows the time left of the 30 s: cyan with 20 s, yellow with 4.5 s, red with
    // 1.5 s. The exact moments of change lie between these and are not pinned down here.
    for (const Case c : {Case{10.0f, {0, 1, 1, 1}}, Case{25.5f, {1, 235.0f / 255, 4.0f / 255, 1}},
                         Case{28.5f, {1, 0, 0, 1}}}) {
        g.RaceFor(c.fTime);
        EXPECT_EQ(scene.labelRaceTime->Color(), c.color) << c.fTime;
        // The dial shows the share of time left: at 25.5 s that is 4.5 / 30 = 0.15.
        EXPECT_NEAR(scene.sprTimer->FillAmount(), (30.0f - c.fTime) / 30.0f, 1e-4f);
    }
}

TEST(GameScene, ACarriedTimerItemAddsASecondOnce) {
    LevelGame g({.nLevel = 20, .nGold = 50});
    GameScene& scene = g.Scene();
    RetryCarrying(scene, false, true);
    EXPECT_TRUE(Shown(scene.m_Item.objRoot));
    EXPECT_EQ(Text(scene.m_Item.labelGoldTimer), "50");
    ASSERT_EQ(scene.m_InvenList(), std::vector<Item>{Item::Timer});
    EXPECT_EQ(Gold(), 50);  // carried, not yet paid

    // Passing the limit uses the item by itself: 50 gold is paid, the limit moves from 30 to 31
    // and the item leaves the list. With none left, 31.02 ends the run.
    g.RaceFor(30.02f);
    EXPECT_FALSE(Shown(scene.m_Item.objRoot));
    EXPECT_EQ(scene.STATUS(), GameState::Race);
    EXPECT_FLOAT_EQ(scene.MAX_TIMER(), 31.0f);
    EXPECT_EQ(Gold(), 0);
    EXPECT_TRUE(scene.m_InvenList().empty());
    g.RaceOnTo(31.02f);
    EXPECT_EQ(scene.STATUS(), GameState::End);
    EXPECT_TRUE(Shown(scene.m_Retry.objTimeout));
}

TEST(GameScene, ATimerItemThatCannotBePaidLetsTheRunTimeOut) {
    // One gold short of the price of 50, which is found out when the item is needed and not when
    // it is chosen.
    LevelGame g({.nLevel = 20, .nGold = 49});
    GameScene& scene = g.Scene();
    RetryCarrying(scene, false, true);
    g.RaceFor(30.02f);
    EXPECT_EQ(scene.STATUS(), GameState::End);
    EXPECT_EQ(Gold(), 49);
}

TEST(GameScene, TheItemPanelWaitsForLevelTwenty) {
    // Gold is plentiful, so it is the level, one below 20, that keeps the panel hidden and the
    // list empty.
    LevelGame g({.nLevel = 19, .nGold = 500});
    GameScene& scene = g.Scene();
    RetryCarrying(scene, true, true);
    EXPECT_FALSE(Shown(scene.m_Item.objRoot));
    EXPECT_TRUE(scene.m_InvenList().empty());
}

TEST(GameScene, ARevivalSparesTheCreatureForOneSecond) {
    LevelGame g({.nLevel = 20, .nGold = 120});
    GameScene& scene = g.Scene();
    RetryCarrying(scene, true, false);
    g.RaceFor(5.0f);
    engine::LogCapture log;
    // Fail answers whether the run is over. False means the creature was spared, here for 50 of
    // its 120 gold.
    EXPECT_FALSE(scene.Fail(false));
    EXPECT_TRUE(log.Contains("> Consume Item : Revival"));
    EXPECT_EQ(Gold(), 70);
    // The flash plays where the creature is.
    const engine::GameObject* flash = EffectManager::instance()->objUseHp.Get();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->ActiveSelf());
    EXPECT_EQ(flash->transform().Position().x, scene.TEKKO()->transform().Position().x);
    // The protection runs for one second from 5.0, so 5.9 is inside it and 6.1 is outside.
    g.RaceOnTo(5.9f);
    EXPECT_FALSE(scene.Fail(false));
    EXPECT_EQ(Gold(), 70);  // the one item covers the whole second
    g.RaceOnTo(6.1f);
    // The 70 gold left would pay for another revival, but the carried one is used up, so this
    // contact ends the run.
    EXPECT_TRUE(scene.Fail(false));
    EXPECT_EQ(scene.STATUS(), GameState::End);
    EXPECT_TRUE(Shown(scene.m_Retry.objDead));
    EXPECT_TRUE(scene.Fail(false));  // over already
}

TEST(GameScene, WithoutARevivalAKillingContactEndsTheRun) {
    // Gold alone buys nothing: a revival has to be switched on before the attempt, and here it was
    // not.
    LevelGame g({.nLevel = 20, .nGold = 500});
    GameScene& scene = g.Scene();
    g.RaceFor(5.0f);
    EXPECT_TRUE(scene.Fail(false));
    EXPECT_EQ(Gold(), 500);
    EXPECT_TRUE(Shown(scene.m_Retry.objDead));
}

TEST(GameScene, PhysicsThatLoseBodiesEndTheAttemptFailedWhateverIsCarried) {
    // The breakdown has to end the attempt in both states, before the clock has started as well as
    // during the race.
    for (const bool bRacing : {true, false}) {
        SCOPED_TRACE(bRacing ? "racing" : "ready");
        LevelGame g({.nLevel = 20, .nGold = 120});
        GameScene& scene = g.Scene();
        RetryCarrying(scene, true, false);
        if (bRacing) g.RaceFor(5.0f);
        engine::LogCapture log;
        // Raises the physics world's own signal by hand, so no simulation has to be broken for it.
        g.Game().World().ActionBodiesLost();
        EXPECT_EQ(scene.STATUS(), GameState::End);
        EXPECT_TRUE(Shown(scene.m_Retry.objDead));
        EXPECT_TRUE(log.Contains("# the stage's physics broke down; the run ends failed"));
        EXPECT_EQ(Gold(), 120);  // no revival spent on it
        // A goal the broken step seemed to reach counts for nothing.
        scene.GoalPass();
        // Waiting for the buttons gives a success that GoalPass might have set going the time to
        // show; none may.
        EXPECT_TRUE(g.RunUntilButtons());
        EXPECT_EQ(scene.LAST_STAR(), 0);
        EXPECT_FALSE(Shown(scene.m_Success.objRoot));
    }
}

TEST(GameScene, CarriedItemsShowInTheOrderChosen) {
    LevelGame g({.nLevel = 20});
    GameScene& scene = g.Scene();
    RetryCarrying(scene, false, true);
    // Switching an item on after the retry, before the race, changes the list at once. It goes to
    // the end: Timer first, then Revival.
    scene.m_Item.tgItemRevival->Value(true);
    EXPECT_EQ(scene.m_InvenList(), (std::vector<Item>{Item::Timer, Item::Revival}));
    EXPECT_TRUE(Shown(scene.m_Item.sprItems[0].sprDisc));
    EXPECT_TRUE(Shown(scene.m_Item.sprItems[1].sprDisc));
    EXPECT_EQ(Text(scene.m_Item.sprItems[0].labelGlyph), "+1s");
    // Taking out the first item moves the second up: Revival takes slot 0 and slot 1 goes empty.
    scene.m_Item.tgItemTimer->Value(false);
    EXPECT_EQ(scene.m_InvenList(), std::vector<Item>{Item::Revival});
    EXPECT_FALSE(Shown(scene.m_Item.sprItems[1].sprDisc));

    // The toggles hold for the next retry, and a next stage switches them off.
    g.RaceFor(1.0f);
    g.Scene().GoalPass();
    ASSERT_TRUE(g.RunUntilButtons());
    scene.OnClickRetryGame();
    EXPECT_EQ(scene.m_InvenList(), std::vector<Item>{Item::Revival});
    g.Finish(20.0f);
    scene.OnClickNextStage();
    EXPECT_FALSE(scene.m_Item.tgItemRevival->Value());
    EXPECT_TRUE(scene.m_InvenList().empty());
}

TEST(GameScene, AdPointsFollowHowTheRunEnded) {
    struct Case {
        const char* what;
        bool bCleared;  // the stage was finished before
        int nExpected;
    };
    // A clear earns 10 the first time and 4 afterwards, a failed run 3. Leaving by retry from the
    // pause earns 2, while a retry after a fail adds nothing to the 3 already given.
    for (const Case c :
         {Case{"first clear", false, 10}, Case{"clear", true, 4}, Case{"fail", false, 3},
          Case{"retry from pause", false, 2}, Case{"retry after a fail", false, 3}}) {
        // Showing a full-page ad takes 35 points off, which would spoil the sums. Starting from
        // 20, the total reaches 30 at the most.
        LevelGame g({.nAdsPoint = 20});
        // A stored time is what marks the stage as finished before.
        if (c.bCleared) PrefsManager::SetLevelBestScore(501, 2500);
        GameScene& scene = g.Scene();
        const std::string what = c.what;
        if (what == "first clear" || what == "clear") {
            g.Finish(20.0f);
        } else if (what == "retry from pause") {
            scene.OnClickTogglePause();
            scene.OnClickRetryGame();
        } else {
            g.RaceFor(3.0f);
            scene.Fail(false);
            ASSERT_TRUE(g.RunUntilButtons());
            if (what == "retry after a fail") scene.OnClickRetryGame();
        }
        EXPECT_EQ(PrefsManager::ADS_POINT(), 20 + c.nExpected) << c.what;
    }
}

TEST(GameScene, AFirstClearWaitsLongerBeforeItsButtons) {
    LevelGame g;
    GameScene& scene = g.Scene();
    // Counts the frames from the goal until the buttons are released. The cap of 1000 ends the
    // loop if they never are.
    const auto framesToButtons = [&] {
        g.RaceFor(20.0f);
        scene.GoalPass();
        int nFrames = 0;
        while (scene.IS_BUTTONS_BLOCKED() && nFrames < 1000) {
            g.Game().RunFrames(1);
            ++nFrames;
        }
        return nFrames;
    };
    // The first call also stores a record, which makes the second call a repeated clear. The two
    // must stay in this order.
    const int nFirst = framesToButtons();
    scene.OnClickRetryGame();
    const int nAgain = framesToButtons();
    // Both play the star bar up to two stars (0.5 s, then 0.15 s for the second); only the
    // first clear waits 1.5 s more.
    EXPECT_GE(nAgain, 25 + 7);
    // At 0.02 s a frame, 1.5 s is 75 frames. The 0.5 s above is 25 and the 0.15 s is 7.5, counted
    // as 7. The tolerance of 2 covers waits that end between frames.
    EXPECT_NEAR(nFirst - nAgain, 75, 2);
}

TEST(GameScene, AFullPageAdHoldsTheButtonsUntilItClosesAndPays) {
    // The fail adds 3 points to the 44, and at 47 an ad is due. It takes 35 off, leaving 12.
    LevelGame g({.nLevel = 10, .nAdsPoint = 44});
    GameScene& scene = g.Scene();
    g.RaceFor(3.0f);
    engine::LogCapture log;
    scene.Fail(false);
    // The ad must have closed by the time the buttons come, since its log line and its gold are
    // checked straight after.
    EXPECT_TRUE(g.RunUntilButtons());
    EXPECT_TRUE(log.Contains("> Closed Ads"));
    EXPECT_EQ(Gold(), GameSettings::GOLD_REWARD_PULLPAGE_ADS);
    EXPECT_EQ(PrefsManager::ADS_POINT(), 47 - 35);
}

TEST(GameScene, BlockedButtonsIgnoreClicks) {
    LevelGame g;
    GameScene& scene = g.Scene();
    g.RaceFor(3.0f);
    // The argument tells a time-out from a death. Either way the buttons are blocked right after
    // the end, and no frame runs before the clicks below.
    scene.Fail(true);
    engine::LogCapture log;
    scene.OnClickRetryGame();
    scene.OnClickExit();
    EXPECT_TRUE(log.Contains("> Block Button Click"));
    EXPECT_EQ(scene.STATUS(), GameState::End);
    // Gives a scene change the frame it would need, so an exit that had slipped through would
    // show.
    g.Game().RunFrames(1);
    EXPECT_EQ(g.Game().Engine().ActiveScene().Name(), "Game");
}

TEST(GameScene, PausingShowsTheRetryPanelAndStopsTheClock) {
    LevelGame g;
    GameScene& scene = g.Scene();
    g.RaceFor(3.0f);
    scene.OnClickTogglePause();
    EXPECT_EQ(scene.STATUS(), GameState::Pause);
    EXPECT_TRUE(Shown(scene.m_Retry.objButtons));
    EXPECT_FALSE(Shown(scene.objPauseBtn));
    // A level retry is free, so neither price mark appears; a weekly one shows what it costs.
    EXPECT_FALSE(Shown(scene.m_Retry.objTicketMark));
    EXPECT_FALSE(Shown(scene.m_Retry.objGoldMark));
    g.RaceOnTo(40.0f);  // a paused run never times out
    EXPECT_EQ(scene.STATUS(), GameState::Pause);
    scene.OnClickRetryGame();
    EXPECT_EQ(scene.STATUS(), GameState::Ready);
    EXPECT_FALSE(Shown(scene.m_Retry.objRoot));
}

TEST(GameScene, AWeeklyRetryCostsATicketOrElseGold) {
    LevelGame g({.nStageNo = 200, .eMode = GameMode::Weekly, .nGold = 299});
    GameScene& scene = g.Scene();
    // With a ticket in hand the retry takes the ticket and leaves the gold alone. Once the ticket
    // is gone the price is 300 gold.
    PrefsManager::USER_TICKET(1);
    scene.OnClickTogglePause();
    EXPECT_TRUE(Shown(scene.m_Retry.objTicketMark));
    EXPECT_EQ(Text(scene.m_Retry.labelGold), "300");
    scene.OnClickRetryGame();
    EXPECT_EQ(DataManager::instance()->TICKET(), 0);
    EXPECT_FALSE(scene.IS_START_BY_GOLD());

    scene.OnClickTogglePause();
    EXPECT_TRUE(Shown(scene.m_Retry.objGoldMark));
    scene.OnClickRetryGame();  // 299 gold is short
    // A retry that cannot be paid changes nothing: the run stays paused, the buttons stay usable
    // and a message bar says so.
    EXPECT_EQ(scene.STATUS(), GameState::Pause);
    EXPECT_TRUE(Shown(scene.m_Retry.objButtons));
    EXPECT_FALSE(scene.IS_BUTTONS_BLOCKED());
    EXPECT_EQ(MsgBox::instance()->ShownTab(), MsgBox::TAB_BAR);

    // 299 + 1 is exactly the price, so the retry goes through and leaves 0.
    DataManager::instance()->IncreaseGold(1);
    // Read after the earlier retries, which can earn points of their own, and before the paid one,
    // so the last check covers both the paid retry and the failed run.
    const int nPoints = PrefsManager::ADS_POINT();
    scene.OnClickRetryGame();
    EXPECT_EQ(Gold(), 0);
    EXPECT_TRUE(scene.IS_START_BY_GOLD());
    EXPECT_EQ(scene.STATUS(), GameState::Ready);
    // A run paid with gold earns no ad points and gives the buttons back at once.
    g.RaceFor(3.0f);
    scene.Fail(false);
    g.Game().RunFrames(1);
    EXPECT_FALSE(scene.IS_BUTTONS_BLOCKED());
    EXPECT_EQ(PrefsManager::ADS_POINT(), nPoints);
}

TEST(GameScene, TheTutorialPlaysBeforeTheFirstAttemptAtLevelOne) {
    // The capture has to exist before the game does, because the tutorial's line is logged while
    // the stage is being set up.
    engine::LogCapture log;
    LevelGame g({.nLevel = 1});
    EXPECT_TRUE(log.Contains("Tutorial Play Time : 5"));
    GameScene& scene = g.Scene();
    EXPECT_FALSE(Shown(scene.objPauseBtn));  // no attempt yet
    // 250 frames of 0.02 s are the 5 s the log announced.
    g.Game().RunFrames(250);
    EXPECT_TRUE(Shown(scene.objPauseBtn));
    EXPECT_EQ(g.Game().Engine().Find("Tutorial"), nullptr);  // hidden
}

TEST(GameScene, AdminToolsStayWithinTheirStages) {
    struct Case {
        int nStageNo;
        GameMode eMode;
        bool bNext;
        int nAfter;
    };
    // Stepping stops at both ends of each range: levels run from 1 to 95 and weekly stages from
    // 200 to 206. Previous at 1 and next at 206 stay where they are.
    for (const Case c :
         {Case{1, GameMode::Level, false, 1}, Case{2, GameMode::Level, false, 1},
          Case{94, GameMode::Level, true, 95}, Case{95, GameMode::Level, true, 95},
          Case{200, GameMode::Weekly, false, 200}, Case{201, GameMode::Weekly, false, 200},
          Case{206, GameMode::Weekly, true, 206}, Case{200, GameMode::Weekly, true, 201}}) {
        LevelGame g({.nStageNo = c.nStageNo, .eMode = c.eMode, .nLevel = 96});
        // The admin panel is hidden here, yet its click handlers still answer when called
        // directly.
        EXPECT_FALSE(Shown(g.Scene().m_Admin.objRoot));
        if (c.bNext) {
            g.Scene().OnClickAdminNext();
        } else {
            g.Scene().OnClickAdminPrev();
        }
        EXPECT_EQ(GameSettings::instance()->STAGE_NO(), c.nAfter) << c.nStageNo;
    }
}

TEST(GameSceneRun, APlayedRunReachesTheGoalAndKeepsOnlyBetterRecords) {
    LevelGame g({.nStageNo = 10, .nLevel = 10, .bSignIn = true});
    GameScene& scene = g.Scene();
    ASSERT_NE(scene.TEKKO(), nullptr);
    engine::LogCapture log;
    g.PressRhythm(20, 10, 12);  // quick swings
    ASSERT_TRUE(g.PlayOut());
    ASSERT_TRUE(Shown(scene.m_Success.objRoot));
    const float fFirst = scene.RACE_TIMER();
    const int nStars = scene.LAST_STAR();
    // The rate is the saved share of the span between the slowest and the fastest star time, here
    // 12 s down to 3 s. A finish at 7.5 s would give 4.5 / 9 = 0.5, which rates 2 stars.
    EXPECT_EQ(nStars, StarScale::StarOfRate((12.0f - fFirst) / 9.0f)) << fFirst;
    EXPECT_GE(nStars, 2);
    EXPECT_EQ(PrefsManager::GetLevelBestScore(510), GameScene::TimeScore(fFirst));
    EXPECT_EQ(PrefsManager::GetLevelBestStar(510), nStars);
    EXPECT_GT(scene.MAX_SPEED(), 5.0f);
    EXPECT_EQ(PrefsManager::GetLevelBestSpeedString(510), fmt::format("{:.2f}", scene.MAX_SPEED()));
    // Stage 10 was the player's furthest stage, so a real finish opens the next one just as a
    // simulated one does.
    EXPECT_EQ(DataManager::instance()->LEVEL(), 11);
    EXPECT_TRUE(log.Contains(fmt::format("> Submit Score[10] : {}", GameScene::TimeScore(fFirst))));

    // A tap that starts the clock, three seconds idle, the same swings: a slower finish
    // leaves the records as they were.
    g.RunOutPresses();
    log.Clear();
    scene.OnClickRetryGame();
    ASSERT_NE(scene.TEKKO(), nullptr);
    g.PressRhythm(2, 0, 1);
    // 150 frames are the three idle seconds. The clock runs through them because the tap has
    // already started the race.
    g.Game().RunFrames(150);
    g.PressRhythm(20, 10, 12);
    ASSERT_TRUE(g.PlayOut());
    ASSERT_TRUE(Shown(scene.m_Success.objRoot));
    EXPECT_GT(scene.RACE_TIMER(), fFirst + 1.0f);
    EXPECT_LE(scene.LAST_STAR(), nStars);
    EXPECT_EQ(PrefsManager::GetLevelBestScore(510), GameScene::TimeScore(fFirst));
    EXPECT_EQ(PrefsManager::GetLevelBestStar(510), nStars);
    EXPECT_FALSE(Shown(scene.m_Success.objBest));
    EXPECT_FALSE(log.Contains("> Submit Score["));
}

TEST(GameSceneRun, TheCameraFollowsTheCreatureWithinTheStage) {
    LevelGame g({.nStageNo = 10, .nLevel = 10});
    GameScene& scene = g.Scene();
    RaceCamera* rig = RaceCamera::Of(scene.cameraMain.Get());
    // The rig is looked up from the scene's camera, so the point it follows can be checked apart
    // from the framed view.
    ASSERT_NE(rig, nullptr);
    EXPECT_FLOAT_EQ(rig->FollowPoint().x, RaceCamera::CAMERA_LEAD_X);
    const engine::GameObject* wind = scene.cameraMain->gameObject().Find("StageWind");
    ASSERT_NE(wind, nullptr);
    g.PressRhythm(20, 10, 60);
    float fLastX = rig->FollowPoint().x;
    bool bFollowed = false;
    // The checks run after every frame and not just at the end, so a single frame past the limit
    // fails.
    g.Player().RunFrames(150, [&](int) {
        const engine::Vector3 follow = rig->FollowPoint();
        EXPECT_FLOAT_EQ(follow.y, 0.0f);  // a level theme-1 stage: the follow point stays level
        // The creature's place is held to the finish line's x - 12, then looked ahead of.
        EXPECT_LE(follow.x, StageManager::instance()->GetFinishLineX() - 12.0f +
                                RaceCamera::CAMERA_LEAD_X + 1e-3f);
        // The wind blows where the follow point is, however the view is framed.
        EXPECT_NEAR(wind->transform().Position().y, follow.y, 1e-3f);
        EXPECT_FLOAT_EQ(scene.cameraMain->transform().Position().x, follow.x);
        // Latches: one forward step anywhere in the 150 frames proves that the camera follows, and
        // standing still later does not undo it.
        bFollowed = bFollowed || follow.x > fLastX;
        fLastX = follow.x;
    });
    EXPECT_TRUE(bFollowed);
}

TEST(RaceCamera, TheViewRaisesTheCeilingClearOfTheCardsAndKeepsTheCreatureInSight) {
    // The top of the view is its centre plus the half height. A ceiling needs its margin and the
    // band of cards between it and that top, so this is how far the centre must lie above the
    // ceiling.
    constexpr float kUp = RaceCamera::CEILING_MARGIN + RaceCamera::TOP_BAND - kGameViewHalfHeight;
    struct Case {
        const char* name;
        float fFollowY, fCreatureY;
        std::optional<float> fCeilingY;
        float fViewY;
    };
    // The view keeps the follow point's height unless something would be out of sight. A ceiling
    // or a creature too high raises it, and a creature too low lowers it. The last row has both a
    // ceiling at 14.5 and a creature at -20, and the height follows from -20 alone.
    const Case cases[] = {
        {"a ceiling under the cards raises the view", 0.0f, 1.0f, 14.5f, 14.5f + kUp},
        {"a low ceiling leaves the follow point's view", 0.0f, 1.0f, 5.0f, 0.0f},
        {"no ceiling, a creature in sight", 10.0f, 12.0f, std::nullopt, 10.0f},
        {"a creature under the cards raises the view", 0.0f, 14.0f, std::nullopt,
         14.0f + RaceCamera::CREATURE_MARGIN + RaceCamera::TOP_BAND - kGameViewHalfHeight},
        {"a dropping creature wins over the ceiling", 0.0f, -20.0f, 14.5f,
         -20.0f - RaceCamera::CREATURE_MARGIN + kGameViewHalfHeight},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RaceCamera::FrameY(c.fFollowY, c.fCreatureY, c.fCeilingY), c.fViewY, 1e-4f)
            << c.name;
    }
}

TEST(GameSceneRun, TheViewFramesTheCeilingAndFollowsACreatureThatDrops) {
    LevelGame g({.nStageNo = 10, .nLevel = 10});
    GameScene& scene = g.Scene();
    RaceCamera* rig = RaceCamera::Of(scene.cameraMain.Get());
    ASSERT_NE(rig, nullptr);
    // Before the first press the view already shows the ceiling of a theme-1 stage under
    // the cards.
    g.Player().RunFrames(2);
    const float fReadyY = scene.cameraMain->transform().Position().y;
    EXPECT_GT(fReadyY, 0.0f);
    // The lower edge of the band of cards, which the creature must stay under to be visible.
    const float fViewTop = fReadyY + kGameViewHalfHeight - RaceCamera::TOP_BAND;

    g.PressRhythm(20, 10, 2);
    g.Player().RunFrames(30);
    ASSERT_EQ(scene.STATUS(), GameState::Race);
    engine::GameObject* tekko = scene.TEKKO();
    ASSERT_NE(tekko, nullptr);
    EXPECT_LT(tekko->transform().Position().y, fViewTop);
    // Dropped far under the ground line, the creature stays in sight; the follow point
    // (and the wind with it) stays level.
    engine::Vector3 at = tekko->transform().Position();
    tekko->transform().Position({at.x, -30.0f, at.z});
    // Physics would move the creature between frames, so it is put back before each one. Up to 100
    // frames give the camera time to come down, and the loop stops early if the run ends.
    for (int i = 0; i < 100 && scene.STATUS() == GameState::Race; ++i) {
        at = tekko->transform().Position();
        tekko->transform().Position({at.x, -30.0f, at.z});
        g.Player().RunFrames(1);
    }
    const float fViewBottom = scene.cameraMain->transform().Position().y - kGameViewHalfHeight;
    // The bottom edge has to be below the creature's -30 for it to be in view.
    EXPECT_LT(fViewBottom, -30.0f);
    EXPECT_FLOAT_EQ(rig->FollowPoint().y, 0.0f);
}

TEST(GameSceneRun, PausingFreezesTheCreature) {
    LevelGame g({.nStageNo = 10, .nLevel = 10});
    GameScene& scene = g.Scene();
    g.PressRhythm(20, 10, 3);
    // The creature must already be moving, or standing still during the pause would prove nothing.
    g.Game().RunFrames(40);
    ASSERT_EQ(scene.STATUS(), GameState::Race);
    scene.OnClickTogglePause();
    const engine::Vector3 at = scene.TEKKO()->transform().Position();
    g.Game().RunFrames(50);
    // Compared exactly, since a frozen body may not drift at all during the 50 frames.
    EXPECT_EQ(scene.TEKKO()->transform().Position().x, at.x);
    EXPECT_EQ(scene.TEKKO()->transform().Position().y, at.y);
}

TEST(GameSceneRun, TheAdminTestRunSweepsTheCameraAlongTheStage) {
    LevelGame g({.nStageNo = 10, .nLevel = 10, .bAdminView = true});
    GameScene& scene = g.Scene();
    EXPECT_TRUE(Shown(scene.m_Admin.objRoot));
    scene.OnClickAdminTest();
    g.Game().RunFrames(2);
    EXPECT_FLOAT_EQ(scene.MAX_TIMER(), 60.0f);
    EXPECT_EQ(scene.STATUS(), GameState::Race);
    // The creature is hidden, yet its position still moves along the stage and the camera follows
    // that.
    EXPECT_FALSE(scene.TEKKO()->ActiveSelf());
    // 500 frames at 0.07 could cover 35, more than the 30 to the line, so the sweep also has to
    // stop there.
    g.Game().RunFrames(500);  // 0.07 a frame to the finish line at x = 30
    EXPECT_NEAR(scene.TEKKO()->transform().Position().x, StageManager::instance()->GetFinishLineX(),
                0.1f);
    EXPECT_GT(scene.cameraMain->transform().Position().x, 20.0f);
}

TEST(GameScene, TheAdminViewShowsHowTheStarsWereRated) {
    LevelGame g({.bAdminView = true});
    GameScene& scene = g.Scene();
    g.Finish(20.0f);
    EXPECT_TRUE(Shown(scene.m_Success.labelAdminStar));
    // 0.50 is the rate: (30 - 20) / (30 - 10). The best shown is the one before this finish, and
    // the update mark stands for a better result being stored.
    EXPECT_EQ(Text(scene.m_Success.labelAdminStar), "Cur: 2(0.50), Best 0 => Update");
    scene.OnClickRetryGame();
    g.Finish(20.0f);
    // The same time again equals the stored best of 2, so there is no update mark.
    EXPECT_EQ(Text(scene.m_Success.labelAdminStar), "Cur: 2(0.50), Best 2");
}

TEST(GameSceneRun, TheProgressBarShowsTheShareOfTheWayToTheFinish) {
    LevelGame g({.nStageNo = 10, .nLevel = 10});
    GameScene& scene = g.Scene();
    EXPECT_FLOAT_EQ(scene.m_Progress.sprFill->FillAmount(), 0.0f);
    g.PressRhythm(20, 10, 1);
    g.Player().RunFrames(5);
    ASSERT_EQ(scene.STATUS(), GameState::Race);
    engine::GameObject* tekko = scene.TEKKO();
    ASSERT_NE(tekko, nullptr);
    // Read five frames into the run, when the creature may have moved a little from where the bar
    // starts. The tolerance of 0.03 below leaves room for that.
    const float fStartX = tekko->transform().Position().x;
    const float fFinishX = StageManager::instance()->GetFinishLineX();
    ASSERT_GT(fFinishX, fStartX);
    const float fMarkStartX = scene.m_Progress.objMark->transform().LocalPosition().x;
    // Held in place a frame at a time, the creature stands where the bar says.
    for (const float fShare : {0.25f, 0.5f, 0.9f}) {
        const engine::Vector3 at = tekko->transform().Position();
        tekko->transform().Position({fStartX + (fFinishX - fStartX) * fShare, at.y, at.z});
        // Called directly instead of running a frame, so the bar is refreshed before physics can
        // move the creature away.
        scene.LateUpdate();
        EXPECT_NEAR(scene.PROGRESS(), fShare, 0.03f) << fShare;
        EXPECT_FLOAT_EQ(scene.m_Progress.sprFill->FillAmount(), scene.PROGRESS()) << fShare;
        EXPECT_GT(scene.m_Progress.objMark->transform().LocalPosition().x, fMarkStartX);
    }
    const engine::Vector3 at = tekko->transform().Position();
    tekko->transform().Position({fFinishX + 5.0f, at.y, at.z});
    // Beyond the line the share is held at 1 and does not grow past it.
    EXPECT_FLOAT_EQ(scene.PROGRESS(), 1.0f);
}

TEST(GameScene, ResumingPlaysOnWithoutThePausedTime) {
    LevelGame g;
    GameScene& scene = g.Scene();
    g.RaceFor(3.0f);
    scene.OnClickTogglePause();
    EXPECT_TRUE(Shown(scene.m_Retry.objResumeBtn));
    EXPECT_TRUE(scene.Clock().IsFrozen());
    // The pause stops the engine's time as a whole, not just the race clock.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    g.RaceOnTo(40.0f);  // the player away for 37 s
    scene.OnClickResume();
    EXPECT_EQ(scene.STATUS(), GameState::Race);
    EXPECT_FALSE(Shown(scene.m_Retry.objRoot));
    EXPECT_FALSE(Shown(scene.m_Retry.objResumeBtn));
    EXPECT_TRUE(Shown(scene.objPauseBtn));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Names the same moment as before the resume, 40 s on the outer clock. The 37 paused seconds
    // drop out and leave 3.
    g.RaceOnTo(40.0f);
    EXPECT_NEAR(scene.RACE_TIMER(), 3.0f, 1e-3f);
}

TEST(GameScene, TheKeysPauseResumeAndRetry) {
    struct Case {
        const char* name;
        GameMode eMode;
        int nStageNo;
        bool bPausedFirst;
        engine::InputButton key;
        GameState eAfter;
    };
    using engine::InputButton;
    const Case cases[] = {
        {"EscapePauses", GameMode::Level, 1, false, InputButton::KeyEscape, GameState::Pause},
        {"EscapeResumes", GameMode::Level, 1, true, InputButton::KeyEscape, GameState::Race},
        {"RRestarts", GameMode::Level, 1, false, InputButton::KeyR, GameState::Ready},
        {"RRetriesFromThePause", GameMode::Level, 1, true, InputButton::KeyR, GameState::Ready},
        // A weekly retry is paid: R first shows what it costs.
        {"RShowsTheWeeklyPrice", GameMode::Weekly, 200, false, InputButton::KeyR, GameState::Pause},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelGame g({.nStageNo = c.nStageNo, .eMode = c.eMode});
        GameScene& scene = g.Scene();
        g.RaceFor(3.0f);
        if (c.bPausedFirst) scene.Pause();
        g.Player().Key(c.key);
        EXPECT_EQ(scene.STATUS(), c.eAfter);
        // The panel belongs to the pause: it must be up whenever a key leads there and gone after
        // a resume or a restart.
        EXPECT_EQ(Shown(scene.m_Retry.objRoot), c.eAfter == GameState::Pause);
    }
}

TEST(GameScene, ADeathSlowsTheStageAndShakesTheCameraForAMoment) {
    struct Case {
        const char* name;
        bool bTimeOut;
        bool bShakeOff;
        bool bSlow;
        bool bShake;
    };
    // A time-out neither slows the stage nor shakes the camera. Switching the shake off removes
    // the shake alone; the slow motion stays.
    const Case cases[] = {{"Death", false, false, true, true},
                          {"DeathWithShakeOff", false, true, true, false},
                          {"TimeOut", true, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelGame g;
        PrefsManager::SHAKE_OFF(c.bShakeOff);
        GameScene& scene = g.Scene();
        g.RaceFor(3.0f);
        // Taken before the shake begins, so the last check can show that the camera returns to
        // exactly this place.
        const engine::Vector3 camera = scene.cameraMain->transform().Position();
        scene.Fail(c.bTimeOut);
        g.Game().RunFrames(1);
        EXPECT_EQ(scene.Clock().IsSlow(), c.bSlow);
        EXPECT_EQ(engine::Time::TimeScale(), c.bSlow ? PlayClock::DEATH_SCALE : 1.0f);
        const auto* shake = scene.cameraMain->gameObject().GetComponent<CameraShake>();
        // A camera that has not been shaken may have no CameraShake at all, so a missing one
        // counts as not shaking.
        EXPECT_EQ(shake != nullptr && shake->IsShaking(), c.bShake);
        // The run ended at the death: its time stays what it was.
        EXPECT_FLOAT_EQ(scene.RACE_TIMER(), 3.0f);
        g.Game().RunFrames(40);  // 0.8 s: both are over
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_FLOAT_EQ(scene.RACE_TIMER(), 3.0f);
        EXPECT_EQ(scene.cameraMain->transform().Position(), camera);
    }
}

TEST(GameScene, APressEnterOrEscapeSkipsTheTutorial) {
    // The empty value stands for a press on the screen, tried alongside the two keys.
    for (const auto key : {std::optional<engine::InputButton>(),
                           std::optional(engine::InputButton::KeyReturn),
                           std::optional(engine::InputButton::KeyEscape)}) {
        SCOPED_TRACE(key ? static_cast<int>(*key) : -1);
        LevelGame g({.nLevel = 1});
        GameScene& scene = g.Scene();
        g.Game().RunFrames(10);
        EXPECT_FALSE(Shown(scene.objPauseBtn));
        if (key) {
            g.Player().Key(*key);
        } else {
            g.Player().TapIn(0, 2);
            g.Game().RunFrames(2);
        }
        // One more frame lets the attempt begin after the tutorial has been dismissed, which is
        // what brings up the pause button.
        g.Game().RunFrames(1);
        EXPECT_TRUE(Shown(scene.objPauseBtn));
        // The skipping key neither starts a run nor pauses one.
        EXPECT_EQ(scene.STATUS(), GameState::Ready);
        EXPECT_FALSE(Shown(scene.m_Retry.objRoot));
    }
}

TEST(GameScene, ANewRecordThrowsConfetti) {
    LevelGame g;
    GameScene& scene = g.Scene();
    const ObjectPool& confetti = EffectManager::instance()->ConfettiPool();
    auto shown = [&] {
        // Looks at the first piece in the pool; an empty slot there counts as nothing shown.
        return confetti.GetItemEnumerator()[0] && confetti.GetItemEnumerator()[0]->ActiveSelf();
    };
    g.Finish(20.0f);
    EXPECT_TRUE(shown());
    // 120 frames are 2.4 s. The piece must be back by then, or the check after the slower finish
    // would still see it.
    g.Game().RunFrames(120);  // it falls and goes back to its pool
    EXPECT_FALSE(shown());
    scene.OnClickRetryGame();
    g.Finish(25.0f);  // slower: no record
    EXPECT_FALSE(shown());
}

TEST(GameSceneRun, PausingFreezesTheStagesHazardsAndResumingLetsThemGoOn) {
    LevelGame g({.nStageNo = 10, .nLevel = 10});
    GameScene& scene = g.Scene();
    engine::Engine& engine = g.Game().Engine();
    engine.Templates().Register("Test/Ball", [](engine::GameObject& root) {
        // Without gravity the balls do not fall, so the catapult alone sets them moving.
        root.AddComponent<engine::Rigidbody2D>()->GravityScale(0.0f);
        root.AddComponent<engine::CircleCollider2D>()->Radius(0.25f);
    });
    g.PressRhythm(20, 10, 1);
    g.Game().RunFrames(10);
    ASSERT_EQ(scene.STATUS(), GameState::Race);
    const engine::Vector3 at = scene.TEKKO()->transform().Position();

    // A catapult firing every half second, and a dead zone flying at the creature.
    ASSERT_TRUE(engine::TemplateLoader::Load(
        engine, "Test/Catapult",
        R"(<Object name="Catapult"><Catapult m_prefabClone="Test/Ball" m_StartDelay="0.5" )"
        R"(m_FirePeriod="0.5" m_FireCounts="1"/></Object>)"));
    engine.Instantiate("Test/Catapult")->transform().Position({at.x, at.y - 8.0f, 0.0f});
    engine::GameObject& zone = engine::NewObject("Zone");
    zone.Tag("DeadZone");
    zone.transform().Position({at.x + 5.0f, at.y, 0.0f});
    auto* body = zone.AddComponent<engine::Rigidbody2D>();
    body->GravityScale(0.0f);
    // The zone is 3 wide with its centre 5 away, so its near edge is 3.5 from the creature's
    // centre. At 8 a second it would cover that in under half a second.
    body->Velocity({-8.0f, 0.0f});
    zone.AddComponent<engine::BoxCollider2D>()->Size({3.0f, 6.0f});
    // Whatever the stage's machines fire gathers under this object, so its child count tells
    // whether a catapult has fired.
    const engine::GameObject* clones = StageClones::Find();
    ASSERT_NE(clones, nullptr);
    const std::size_t nBefore = clones->ChildCount();

    scene.Pause();
    // Three seconds: in running time the catapult would pass its 0.5 s delay and several periods,
    // and the zone would travel 24 units.
    g.Game().RunFrames(150);
    EXPECT_EQ(scene.STATUS(), GameState::Pause);
    EXPECT_EQ(zone.transform().Position().x, at.x + 5.0f);
    EXPECT_EQ(clones->ChildCount(), nBefore);

    scene.Resume();
    // The death shows that the zone moves again with its old velocity; 100 frames give it 2 s to
    // arrive.
    EXPECT_TRUE(g.Game().RunUntil([&] { return scene.STATUS() == GameState::End; }, 100));
    EXPECT_GT(clones->ChildCount(), nBefore);
}

TEST(GameScene, AMessageOverThePausedStageStillGoesAway) {
    LevelGame g({.nStageNo = 200, .eMode = GameMode::Weekly});
    GameScene& scene = g.Scene();
    // With no ticket, and no gold given to the player, the retry cannot be paid and the message
    // bar comes up over the pause.
    PrefsManager::USER_TICKET(0);
    scene.OnClickTogglePause();
    scene.OnClickRetryGame();  // no gold for the retry
    ASSERT_EQ(MsgBox::instance()->ShownTab(), MsgBox::TAB_BAR);
    // The pause holds the time scale at 0, so the message has to count its time apart from it. 250
    // frames are 5 s.
    g.Game().RunFrames(250);
    EXPECT_NE(MsgBox::instance()->ShownTab(), MsgBox::TAB_BAR);
    EXPECT_EQ(scene.STATUS(), GameState::Pause);
}
