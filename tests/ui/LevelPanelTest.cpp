/*
 * Checks the lobby's stage list: what each slot shows, how a stage is entered and returned from,
 * where the list stands when opened, the summary of records, the leaderboard and scrolling by
 * drag. Progress is written to the preferences before the lobby starts; the panel is then opened
 * by its button or handler, and frames are run before it is read. Records are stored under a stage
 * id, here the stage number plus 10000, while slots, the player's level and the last played stage
 * use the plain number.
 */
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIScrollView.h"
#include "ranking/GameServiceManager.h"
#include "tables/TableManager.h"
#include "ui/LevelPanel.h"
#include "ui/LevelSlot.h"
#include "ui/LobbyFixture.h"
#include "ui/Review.h"

using ui_test::LobbyGame;
using ui_test::Shown;
using ui_test::TextOf;

namespace {

// Looked up anew by name at each call, so the result belongs to the lobby now loaded and should
// not be kept across a scene change.
LevelSlot& Slot(int nLevel) {
    engine::GameObject* object = engine::Find("LevelSlot_" + std::to_string(nLevel));
    EXPECT_NE(object, nullptr) << nLevel;
    return *object->GetComponent<LevelSlot>();
}

// The entry of objStars shown, as a star count; 0 when none is.
int StarsShown(const LevelSlot& slot) {
    // The pictures are alternatives, one for each count, not a row that fills up: entry 2 shown
    // alone means 3 stars. A second one shown fails the check, because nShown is then no longer 0.
    int nShown = 0;
    for (int i = 0; i < StarScale::MAX_STARS; ++i) {
        // Shown asks for the whole chain of parents, so a picture switched on under a hidden
        // parent does not count.
        if (Shown(slot.objStars[static_cast<std::size_t>(i)].Get())) {
            EXPECT_EQ(nShown, 0) << "more than one star picture";
            nShown = i + 1;
        }
    }
    return nShown;
}

// A player at stage 5 with records on stages 2 and 3 (and a stray one on locked stage 7),
// who last played stage 3.
LobbyGame PlayerAtStageFive(eLobbyPanel returnTo = eLobbyPanel::Home) {
    // The game is built straight in the caller's variable, without a copy or move. That matters
    // because the fixture's player is bound to the game member beside it, and because its
    // destructor resets the return panel.
    return LobbyGame({.returnTo = returnTo, .store = [] {
                          PrefsManager::DB_LEVEL(5);
                          PrefsManager::LAST_LEVEL_STAGE(3);
                          // Scores are whole hundredths: 2050 is shown as 20.50 and 1234 as 12.34.
                          PrefsManager::SetLevelBestScore(10002, 2050);
                          PrefsManager::SetLevelBestStar(10002, 2);
                          PrefsManager::SetLevelBestScore(10003, 1234);
                          PrefsManager::SetLevelBestStar(10003, 5);
                          PrefsManager::SetLevelBestStar(10007, 3);
                      }});
}

}  // namespace

TEST(LevelPanel, OneSlotPerStageWithLockAndBestRecords) {
    LobbyGame g = PlayerAtStageFive();
    g.Click("LobbyManager/Home/btnLevel");
    ASSERT_TRUE(Shown(g.Lobby().m_LevelPanel.Get()));
    // Asserted, so that a missing slot ends the test here, before Slot dereferences it below.
    for (int n = 1; n <= GameSettings::MAX_LEVEL; ++n) {
        ASSERT_NE(engine::Find("LevelSlot_" + std::to_string(n)), nullptr) << n;
    }

    struct Case {
        int nLevel;
        bool bOpen;
        // Compared for open stages only; the empty text in the locked rows is not read.
        const char* best;
        int nStars;
    };
    // The rows stand on both sides of the lock: stage 5, the player's own level, is still open and
    // stage 6 is the first one locked. Stage 1 is open without a record, and 96 is the last row.
    for (const Case& c : {Case{1, true, "Best -", 0}, Case{2, true, "Best 20.50", 2},
                          Case{3, true, "Best 12.34", 5}, Case{5, true, "Best -", 0},
                          Case{6, false, "", 0}, Case{7, false, "", 3}, Case{96, false, "", 0}}) {
        LevelSlot& slot = Slot(c.nLevel);
        SCOPED_TRACE(c.nLevel);
        EXPECT_EQ(slot.m_nLevel, c.nLevel);
        EXPECT_EQ(TextOf(slot.labelLevelClose.Get()), std::to_string(c.nLevel));
        EXPECT_EQ(Shown(slot.objOpen.Get()), c.bOpen);
        EXPECT_EQ(Shown(slot.transPlayBtn.Get()), c.bOpen);
        if (c.bOpen) {
            EXPECT_EQ(TextOf(slot.labelLevelBest.Get()), c.best);
        }
        // Stars stored for a locked stage stay hidden with its open view.
        EXPECT_EQ(StarsShown(slot), c.bOpen ? c.nStars : 0);
    }
    // The last played stage stands out.
    EXPECT_EQ(Slot(3).labelLevelOpen->Color(), engine::Color::Rgb(0xFF4040));
    // Stage 2 has records as well, so the other colour marks the last played stage and not a stage
    // with a record.
    EXPECT_EQ(Slot(2).labelLevelOpen->Color(), engine::Color::White());
}

TEST(LevelPanel, ASlotWithoutAStageShowsOnlyItsNumber) {
    LobbyGame g;
    LevelSlot* slot = LevelSlot::Build(g.Lobby().gameObject(), 150);  // no stage 150
    // The slot is made after the fixture's start frames, so it gets a frame of its own before it
    // is read.
    g.game.RunFrames(1);
    EXPECT_EQ(slot->m_nLevel, 150);
    EXPECT_EQ(TextOf(slot->labelLevelClose.Get()), "150");
    EXPECT_FALSE(Shown(slot->objOpen.Get()));
    EXPECT_FALSE(Shown(slot->objHasRank2.Get()));
    EXPECT_EQ(StarsShown(*slot), 0);
}

TEST(LevelPanel, EnteringAStageSetsItAndReturnsToTheLevelPanel) {
    LobbyGame g = PlayerAtStageFive();
    g.Lobby().OnClickLevelPanel();
    g.game.RunFrames(2);
    g.Click(*Slot(2).transPlayBtn);
    EXPECT_EQ(g.Scene(), "Game");
    EXPECT_EQ(GameSettings::instance()->STAGE_NO(), 2);
    EXPECT_EQ(GameSettings::instance()->GAME_MODE(), GameMode::Level);
    // The fixture began with Home, so this value comes from entering the stage. It is what brings
    // the list back when the lobby is loaded again below.
    EXPECT_EQ(GameSettings::eLobbyReturnMode, eLobbyPanel::Level);
    EXPECT_EQ(CommonManager::instance()->strScenePrev, "Lobby");
    EXPECT_EQ(CommonManager::instance()->strSceneCur, "Game");

    CommonManager::instance()->ChangeScene("Lobby");
    g.game.RunFrames(3);
    EXPECT_EQ(g.Scene(), "Lobby");
    EXPECT_TRUE(Shown(g.Lobby().m_LevelPanel.Get()));
}

TEST(LevelPanel, ReturningWithTheReviewDueShowsThePromptOnce) {
    // Level 16, with no stored mark of an earlier prompt, makes the review due on the way back to
    // the level list.
    auto store = [] { PrefsManager::DB_LEVEL(16); };
    LobbyGame g({.returnTo = eLobbyPanel::Level, .store = store});
    Review* review = engine::Engine::Current().FindObjectOfType<Review>();
    ASSERT_NE(review, nullptr);
    EXPECT_FALSE(Shown(g.Lobby().m_LevelPanel.Get()));
    // The mark is written when the prompt appears, before any answer, which is why closing it
    // without one is enough to keep it away.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(PrefsManager::KEY_CLIENT_CONFIRM_REVIEW));

    // Closed without a rating, it is still never offered again.
    review->OnClickOk();
    // No stage is entered in this test, so the return panel that entering would set is set by
    // hand.
    GameSettings::eLobbyReturnMode = eLobbyPanel::Level;
    CommonManager::instance()->ChangeScene("Lobby");
    g.game.RunFrames(3);
    EXPECT_EQ(engine::Engine::Current().FindObjectOfType<Review>(), nullptr);
    EXPECT_TRUE(Shown(g.Lobby().m_LevelPanel.Get()));
}

TEST(LevelPanel, OpensScrolledToTheLastPlayedStage) {
    struct Case {
        int nLastStage;
        float fOffset;
    };
    // The list holds 96 rows of which about four and a half show: the last offsets stop at
    // its end.
    const float fEnd = LevelPanel::ROW_HEIGHT * GameSettings::MAX_LEVEL - LevelPanel::VIEW_HEIGHT;
    // The offset puts the last played stage in the fourth row: stage 10 scrolls 6 rows away and
    // stage 50 scrolls 46. Stages 1 to 4 would give zero or less and stay at the top. Stage 96
    // would ask for 92 rows, but with about four and a half in view the list ends near 91.5, so it
    // stops at fEnd, rounded to a whole number.
    for (const Case& c :
         {Case{1, 0.0f}, Case{3, 0.0f}, Case{4, 0.0f}, Case{10, 6 * LevelPanel::ROW_HEIGHT},
          Case{50, 46 * LevelPanel::ROW_HEIGHT}, Case{96, std::nearbyint(fEnd)}}) {
        SCOPED_TRACE(c.nLastStage);
        // Capturing by reference is enough, since the constructor runs the callback before it
        // returns.
        LobbyGame g({.store = [&] { PrefsManager::LAST_LEVEL_STAGE(c.nLastStage); }});
        g.Lobby().OnClickLevelPanel();
        g.game.RunFrames(1);
        EXPECT_FLOAT_EQ(g.Lobby().m_LevelPanel->scrollStage->Offset().y, c.fOffset);
    }
}

TEST(LevelPanel, SummaryCountsPlaysSpeedAndStars) {
    LobbyGame g({.store = [] {
        PrefsManager::DB_LEVEL(5);
        PrefsManager::LEVEL_PLAY_TOTAL(9);
        PrefsManager::LEVEL_PLAY_SUCCESS(4);
        for (const auto& [nStageId, nStar] :
             {std::pair{10001, 5}, std::pair{10002, 3}, std::pair{10003, 3}, std::pair{10004, 7}}) {
            PrefsManager::SetLevelBestStar(nStageId, nStar);
        }
        // Stage 5 is the frontier: its stars are not counted yet, its speed is.
        PrefsManager::SetLevelBestStar(10005, 1);
        // The best speed is the highest one among the stages reached: 14.25 on stage 5 beats 12.5
        // on stage 2, and the summary names the stage it belongs to.
        PrefsManager::tryLevelBestSpeed(10002, 12.5f);
        PrefsManager::tryLevelBestSpeed(10005, 14.25f);
        PrefsManager::tryLevelBestSpeed(10009, 30.0f);  // out of reach: not counted
    }});
    g.Lobby().OnClickLevelPanel();
    g.game.RunFrames(1);
    const LevelPanel::cInfo& info = g.Lobby().m_LevelPanel->m_Info;
    EXPECT_EQ(TextOf(info.labelLevel.Get()), "5");
    EXPECT_EQ(TextOf(info.labelPlay.Get()),
              "Success : 4 / 9\nSpeed [FF9292FF]14.25[FFFFFFFF] (Lv5)");
    // 1 to 5 stars; a stored 7 counts as 5.
    const char* counts[] = {"0", "0", "2", "0", "2"};
    // Stages 1 to 4 count as 5, 3, 3 and 5, which makes two threes and two fives. If stage 5 were
    // counted, its single star would turn the first number into 1.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TextOf(info.labelStars[i].Get()), counts[i]) << i + 1;
}

TEST(LevelPanel, LeaderboardOfAStageWaitsForSignIn) {
    LobbyGame g = PlayerAtStageFive();
    LevelPanel& panel = *g.Lobby().m_LevelPanel;
    g.Lobby().OnClickLevelPanel();
    g.game.RunFrames(1);
    panel.OnClickRank(&Slot(9).gameObject());  // beyond the player's level: nothing
    EXPECT_EQ(g.StatusBar(), "");
    EXPECT_TRUE(Shown(panel.m_Info.objRoot.Get()));

    panel.OnClickRank(&Slot(3).gameObject());
    EXPECT_EQ(g.StatusBar(), "Please sign in to the game services first.");
    EXPECT_TRUE(Shown(panel.m_Info.objRoot.Get()));
    // Raising the action by hand plays the part of a finished sign-in. The request for stage 3 was
    // kept, so it is carried out now without another click.
    GameServiceManager::ActionServiceConnected();
    EXPECT_EQ(panel.m_nLevel, 3);
    EXPECT_FALSE(Shown(panel.m_Info.objRoot.Get()));
}

TEST(LevelPanel, TheListFollowsADragAndSlidesOnAfterIt) {
    LobbyGame g = PlayerAtStageFive();
    g.Lobby().OnClickLevelPanel();
    g.game.RunFrames(1);
    // A pointer of the test's own, which may move while held.
    engine::UIPointer pointer;
    auto* events = engine::Find("EventSystem")->GetComponent<engine::UIEventSystem>();
    // The lambda refers to the local pointer, so changing its fields between frames is all the
    // input the event system gets from here on.
    events->Source([&pointer] { return pointer; });
    engine::UIScrollView& list = *g.Lobby().m_LevelPanel->scrollStage;
    // Pressed on stage 2's play button, then dragged up.
    const engine::Vector2 from = Slot(2).transPlayBtn->transform().Position().XY();
    pointer.position = engine::RenderWorld::ReferenceToScreen(from);
    // down is true only for the frame of the press and up only for that of the release; held spans
    // all the frames between.
    pointer.down = pointer.held = true;
    g.game.RunFrames(1);
    pointer.down = false;
    for (int i = 1; i <= 10; ++i) {
        pointer.position =
            engine::RenderWorld::ReferenceToScreen(from + engine::Vector2{0, 30.0f * i});
        g.game.RunFrames(1);
    }
    EXPECT_TRUE(list.IsDragging());
    const float fDragged = list.Offset().y;
    // Ten steps of 30 units make 300; the tolerance is the length of one step.
    EXPECT_NEAR(fDragged, 300.0f, 30.0f);
    pointer.held = false;
    pointer.up = true;
    g.game.RunFrames(1);
    pointer.up = false;
    EXPECT_FALSE(list.IsDragging());
    // The speed left at the release is what carries the list on below.
    EXPECT_GT(list.Velocity(), 0.0f);
    g.Seconds(2.0f);
    EXPECT_GT(list.Offset().y, fDragged);  // it slid on
    EXPECT_EQ(list.Velocity(), 0.0f);      // and came to rest
    // A drag is no click.
    EXPECT_EQ(g.Scene(), "Lobby");
}
