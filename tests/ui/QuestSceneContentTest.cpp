// The quest scene as the game builds it: every widget its manager drives is there, its
// buttons reach the manager's handlers by name, a race starts with its progress line up, the
// panels at its end show what happened, and it all fits the reference screen.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Global.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "engine/ui/UIWidget.h"
#include "modes/GameSettings.h"
#include "modes/QuestManager.h"
#include "modes/QuestScene.h"
#include "platform/PlatformServices.h"
#include "stage/QuestLetters.h"
#include "support/HeadlessGame.h"
#include "support/ScriptedPlayer.h"

namespace {

using engine::GameObject;
using engine::Ref;

// A null ref counts as hidden, so a false result alone does not prove that the widget exists.
// EveryWidgetTheSceneDrivesIsBuilt checks the wiring separately.
bool Shown(const Ref<GameObject>& object) {
    return object && object->ActiveInHierarchy();
}
template <class W>
bool Shown(const Ref<W>& widget) {
    return widget && widget->gameObject().ActiveInHierarchy();
}
// The true argument takes in inactive labels too, which lets the letters be read at step 1, where
// their root is hidden. A missing label gives "?", so the comparison fails with a readable value
// and no null is followed.
std::string Text(const GameObject& object) {
    const auto* label = object.GetComponentInChildren<engine::UILabel>(true);
    return label != nullptr ? label->Text() : "?";
}
std::string Text(const Ref<engine::UILabel>& label) {
    return label ? label->Text() : "?";
}

// What one Open call sets up; the defaults give step 1 with no gold, tickets or admin view.
// Callers use designated initializers, so the names they give must keep the order of declaration
// here.
struct QuestOptions {
    int nStep = 1;
    bool bAdmin = false;
    int nGold = 0;
    int nTickets = 0;
};

// Loads the real quest scene in a headless game and acts on it by taps or by direct calls to the
// scene. A test calls Open first, since the other helpers need the scene instance that it loads.
class QuestSceneContent : public ::testing::Test {
  protected:
    // Every option is written on each call, defaults included, so a test may call Open repeatedly
    // in a loop and no case inherits the gold, tickets or step of the one before. All of it is
    // written ahead of the load, so the scene already finds its mode, step and purse when it
    // starts.
    void Open(const QuestOptions& options = {}) {
        platform::PlatformServices::Get().Configure({});
        Global::instance()->CheckInitSetting();
        GameSettings::instance()->SetMode(GameMode::Quest);
        QuestManager::instance()->nQUEST_STEP(options.nStep);
        DataManager::instance()->GOLD(options.nGold);
        PrefsManager::USER_TICKET(options.nTickets);
        // This flag is static and outlives a scene, so it is written even when false; otherwise an
        // earlier admin test in the same process could leave the tools showing.
        Global::IS_ADMIN_VIEW = options.bAdmin;
        ASSERT_TRUE(m_game.Engine().LoadSceneNow("Quest"));
        m_game.RunFrames(1);
    }
    // Fetch this again after each Open, because the load builds the scene anew and an older
    // reference would point at the previous one.
    QuestScene& Scene() { return *QuestScene::instance(); }
    std::string SceneName() { return m_game.Engine().ActiveScene().Name(); }
    // Paths are relative to the scene's own object. A miss is recorded with its path, and the
    // scene object is returned in its place so that the caller still has a valid reference.
    GameObject& Find(const std::string& path) {
        GameObject* object = Scene().gameObject().Find(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so only compiles in a
        // void function such as Open or Click.
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? *object : Scene().gameObject();
    }
    // A press and release over the object's place, then a few frames for what follows.
    void Click(const GameObject& object) {
        // An inactive target is reported here by name, before it can show up later as a click
        // without effect.
        ASSERT_TRUE(object.ActiveInHierarchy()) << object.Name();
        // Widgets are placed in reference units while the tap takes screen units, so the position
        // is converted first.
        const engine::Vector2 at =
            engine::RenderWorld::ReferenceToScreen(object.transform().Position().XY());
        m_player.TapIn(0, 1, at);
        m_player.RunFrames(3);
    }
    void Click(const std::string& path) { Click(Find(path)); }
    // A press of the world, away from every widget: the creature's first press.
    void PressTheWorld() {
        m_player.TapIn(0, 1, engine::RenderWorld::ReferenceToScreen({0, -180}));
        m_player.RunFrames(3);
    }
    // The panels at the end of a race hold their buttons blocked for a while, and a click before
    // that ends would not count. The bound of 2000 makes a panel that never unblocks return false
    // instead of hanging the test, so callers assert the result.
    bool RunUntilButtons() {
        return m_game.RunUntil([this] { return !Scene().IS_BUTTONS_BLOCKED(); }, 2000);
    }

    testing_support::HeadlessGame m_game{{.registerGame = true}};
    // Built from m_game and therefore declared after it: members are constructed in order of
    // declaration and destroyed in reverse.
    testing_support::ScriptedPlayer m_player{m_game};
};

TEST_F(QuestSceneContent, EveryWidgetTheSceneDrivesIsBuilt) {
    Open();
    // The message box finds the scene's pointer input by this name to hold it while up.
    const GameObject* events = engine::Find("EventSystem");
    ASSERT_NE(events, nullptr);
    EXPECT_NE(events->GetComponent<engine::UIEventSystem>(), nullptr);

    const QuestScene& s = Scene();
    // Each ref is reduced to a bool beside its name, so that one run reports every missing widget
    // by name and does not stop at the first.
    const std::pair<const char*, bool> refs[] = {
        {"cameraMain", bool(s.cameraMain)},
        {"cameraOverlay", bool(s.cameraOverlay)},
        {"objGameStart", bool(s.objGameStart)},
        {"objPauseBtn", bool(s.objPauseBtn)},
        {"m_Top.gridItem", bool(s.m_Top.gridItem)},
        {"m_Quest.labelTitle", bool(s.m_Quest.labelTitle)},
        {"m_Quest.tweenTitle", bool(s.m_Quest.tweenTitle)},
        {"m_Quest.sprTextBg", bool(s.m_Quest.sprTextBg)},
        {"m_Quest.objOk", bool(s.m_Quest.objOk)},
        {"m_Quest.objAlphabetRoot", bool(s.m_Quest.objAlphabetRoot)},
        {"m_Admin.objRoot", bool(s.m_Admin.objRoot)},
        {"m_Admin.labelStep", bool(s.m_Admin.labelStep)},
        {"m_Dash.labelRaceTime", bool(s.m_Dash.labelRaceTime)},
        {"m_Dash.objUnlimited", bool(s.m_Dash.objUnlimited)},
        {"m_Dash.labelRaceSpeed", bool(s.m_Dash.labelRaceSpeed)},
        {"m_Dash.sprTimeBar", bool(s.m_Dash.sprTimeBar)},
        {"m_Dash.labelTimeBar", bool(s.m_Dash.labelTimeBar)},
        {"m_Result.objRoot", bool(s.m_Result.objRoot)},
        {"m_Result.labelTitle", bool(s.m_Result.labelTitle)},
        {"m_Result.labelAcquireGold", bool(s.m_Result.labelAcquireGold)},
        {"m_Result.objButtons", bool(s.m_Result.objButtons)},
        {"m_Result.objRetry", bool(s.m_Result.objRetry)},
        {"m_Result.objNext", bool(s.m_Result.objNext)},
        {"m_Result.labelReward", bool(s.m_Result.labelReward)},
        {"m_Result.objRetryTicket", bool(s.m_Result.objRetryTicket)},
        {"m_Result.objRetryGold", bool(s.m_Result.objRetryGold)},
        {"m_Result.labelRetryGold", bool(s.m_Result.labelRetryGold)},
        {"m_Retry.objRoot", bool(s.m_Retry.objRoot)},
        {"m_Retry.objRetryTicket", bool(s.m_Retry.objRetryTicket)},
        {"m_Retry.objRetryGold", bool(s.m_Retry.objRetryGold)},
        {"m_Retry.labelRetryGold", bool(s.m_Retry.labelRetryGold)},
        {"m_Retry.objButtons", bool(s.m_Retry.objButtons)},
    };
    for (const auto& [name, bWired] : refs) EXPECT_TRUE(bWired) << name;
    for (const auto& fail : s.m_Retry.objFails) EXPECT_TRUE(fail);

    // Checked first, because the loop below would pass without testing anything if there were no
    // slots.
    EXPECT_FALSE(s.m_Top.sprItems.empty());
    for (const auto& slot : s.m_Top.sprItems) {
        EXPECT_TRUE(slot.sprDisc);
        EXPECT_TRUE(slot.labelGlyph);
    }
    const auto& images = s.m_Top.sprItemImages;
    // Both the glyph and the colour must differ, so two carried items can be told apart by either
    // one.
    EXPECT_NE(images[0].strGlyph, images[1].strGlyph);
    EXPECT_NE(images[0].color, images[1].color);

    // Letter i of the quest word is the pickup "Alphabet_i" and the letter shown at i.
    for (std::size_t i = 0; i < s.m_Quest.objAlphabets.size(); ++i) {
        ASSERT_TRUE(s.m_Quest.objAlphabets[i]) << i;
        EXPECT_EQ(Text(*s.m_Quest.objAlphabets[i]), std::string(1, QUEST_LETTERS[i]));
        ASSERT_TRUE(s.m_Quest.tweenAlphabets[i]) << i;
        // The tween has to sit on the letter object itself; on a parent or a neighbour it would
        // animate something other than letter i.
        EXPECT_EQ(&s.m_Quest.tweenAlphabets[i]->gameObject(), s.m_Quest.objAlphabets[i].Get());
    }
}

TEST_F(QuestSceneContent, EveryButtonSendsAHandlerOfTheSceneAndEveryHandlerHasOne) {
    Open();
    // The names are compared in both directions. A button that sends an unknown name fails inside
    // the loop, and a handler that no button sends fails at the final set comparison. Several
    // buttons may share a handler, since the set keeps each name once. A new handler or a renamed
    // one needs its entry here.
    const std::set<std::string> handlers = {
        "OnClickExit",         "OnClickTogglePause",     "OnClickResetGame",
        "OnClickNextGame",     "OnClickAdminPrev",       "OnClickAdminNext",
        "OnClickAdminGetTime", "OnClickAdminGetRevival", "OnClickResume"};
    std::set<std::string> sent;
    // Inactive objects are included, because without the admin view the admin buttons are hidden
    // and their four handlers would seem to have no button.
    for (const auto* button :
         Scene().gameObject().GetComponentsInChildren<engine::UIButton>(true)) {
        const engine::UIMessage& message = button->ClickMessage();
        EXPECT_EQ(message.Target(), &Scene().gameObject()) << button->gameObject().Name();
        EXPECT_TRUE(handlers.contains(message.Method())) << message.Method();
        sent.insert(message.Method());
    }
    EXPECT_EQ(sent, handlers);
}

TEST_F(QuestSceneContent, TheAdminToolsMoveTheStepAndHandOutItems) {
    Open({.bAdmin = true});
    QuestScene& scene = Scene();
    ASSERT_TRUE(Shown(scene.m_Admin.objRoot));
    EXPECT_EQ(Text(scene.m_Admin.labelStep), "1");

    Click("HUD/AdminTools/btnNext");
    EXPECT_EQ(QuestManager::instance()->nQUEST_STEP(), 2);
    EXPECT_EQ(Text(scene.m_Admin.labelStep), "2");
    // Back from 2 to 1, which shows that the label follows the step in both directions.
    Click("HUD/AdminTools/btnPrev");
    EXPECT_EQ(Text(scene.m_Admin.labelStep), "1");

    // Carried items fill the slots in the order they came.
    Click("HUD/AdminTools/btnTime");
    Click("HUD/AdminTools/btnRevival");
    const auto& slots = scene.m_Top.sprItems;
    const auto& images = scene.m_Top.sprItemImages;
    // Two items are handed out, and the third slot is needed to show that an unused one stays
    // hidden.
    ASSERT_GE(slots.size(), 3u);
    EXPECT_TRUE(Shown(slots[0].sprDisc));
    // The pictures are indexed by the numeric value of Item, so the order of sprItemImages has to
    // match that enum.
    EXPECT_EQ(Text(slots[0].labelGlyph), images[static_cast<int>(Item::Timer)].strGlyph);
    EXPECT_TRUE(Shown(slots[1].sprDisc));
    EXPECT_EQ(Text(slots[1].labelGlyph), images[static_cast<int>(Item::Revival)].strGlyph);
    EXPECT_FALSE(Shown(slots[2].sprDisc));
    // The second item must lie to the right of the first, so the grid has really spread the slots
    // and not stacked them.
    EXPECT_GT(slots[1].sprDisc->gameObject().transform().Position().x,
              slots[0].sprDisc->gameObject().transform().Position().x);
}

TEST_F(QuestSceneContent, WithoutTheAdminViewTheToolsStayHidden) {
    Open();
    EXPECT_FALSE(Shown(Scene().m_Admin.objRoot));
}

TEST_F(QuestSceneContent, ARaceStartsWithItsProgressLineUp) {
    Open();
    QuestScene& scene = Scene();
    ASSERT_EQ(scene.STATUS(), GameState::Ready);
    EXPECT_TRUE(Shown(scene.objGameStart));
    EXPECT_TRUE(Shown(scene.objPauseBtn));
    ASSERT_TRUE(Shown(scene.m_Quest.labelTitle));
    const engine::UILabel& title = *scene.m_Quest.labelTitle;
    EXPECT_EQ(title.Text(), scene.Objective().Line());
    // Two empty strings would also have matched in the comparison above.
    EXPECT_FALSE(title.Text().empty());
    // The backing frames the printed line.
    ASSERT_TRUE(Shown(scene.m_Quest.sprTextBg));
    // The backing must be strictly larger in both directions, which leaves a margin around the
    // text.
    EXPECT_GT(scene.m_Quest.sprTextBg->Width(), title.Width());
    EXPECT_GT(scene.m_Quest.sprTextBg->Height(), title.Height());
    EXPECT_FALSE(Shown(scene.m_Quest.objOk));

    // The first press of the world is what moves the scene from Ready to Race. The start prompt
    // goes away with it, but the progress line stays.
    PressTheWorld();
    EXPECT_EQ(scene.STATUS(), GameState::Race);
    EXPECT_FALSE(Shown(scene.objGameStart));
    EXPECT_TRUE(Shown(scene.m_Quest.labelTitle));
}

TEST_F(QuestSceneContent, TheClockAndTheLettersShowForTheQuestsThatHaveThem) {
    // bTimed and bLetters are separate because the two vary independently of each other: step 1
    // has a clock without letters, step 5 has both.
    struct Case {
        int nStep;
        bool bTimed;
        bool bLetters;
    };
    // Step 1: a goal streak; 3: rope shots, with no time limit; 5: a letter hunt.
    for (const Case c : {Case{1, true, false}, Case{3, false, false}, Case{5, true, true}}) {
        Open({.nStep = c.nStep});
        const QuestScene& scene = Scene();
        EXPECT_EQ(Shown(scene.m_Dash.labelRaceTime), c.bTimed) << c.nStep;
        EXPECT_EQ(Shown(scene.m_Dash.sprTimeBar), c.bTimed) << c.nStep;
        EXPECT_EQ(Shown(scene.m_Dash.labelTimeBar), c.bTimed) << c.nStep;
        // The unlimited mark stands in for the clock, so it must be the exact opposite of the
        // three timed parts. At step 3 they are hidden and it is up.
        EXPECT_EQ(Shown(scene.m_Dash.objUnlimited), !c.bTimed) << c.nStep;
        EXPECT_EQ(Shown(scene.m_Quest.objAlphabetRoot), c.bLetters) << c.nStep;
        EXPECT_TRUE(Shown(scene.m_Dash.labelRaceSpeed)) << c.nStep;
    }
}

TEST_F(QuestSceneContent, ACompletedQuestOffersTheNextOne) {
    Open();  // step 1: one goal completes it
    QuestScene& scene = Scene();
    PressTheWorld();
    // Reports the goal straight to the scene, so the test does not depend on aiming a real shot.
    scene.GoalPass();
    ASSERT_TRUE(RunUntilButtons());
    ASSERT_TRUE(Shown(scene.m_Result.objRoot));
    EXPECT_EQ(Text(scene.m_Result.labelTitle), "Quest Success");
    EXPECT_TRUE(Shown(scene.m_Result.labelReward));
    EXPECT_TRUE(Shown(scene.m_Result.objNext));
    EXPECT_FALSE(Shown(scene.m_Result.objRetry));
    EXPECT_FALSE(Shown(scene.m_Result.objRetryGold));  // only a retry has a price

    // The same scene object carries on with the next quest, so the reference taken above stays
    // valid. The step goes from 1 to 2 and the title has to show the new objective's line.
    Click(*scene.m_Result.objNext);
    EXPECT_FALSE(Shown(scene.m_Result.objRoot));
    EXPECT_EQ(scene.STATUS(), GameState::Ready);
    EXPECT_EQ(QuestManager::instance()->nQUEST_STEP(), 2);
    EXPECT_EQ(Text(scene.m_Quest.labelTitle), scene.Objective().Line());
}

TEST_F(QuestSceneContent, EachWayARaceFailsHasItsOwnMark) {
    const std::pair<eQuestFail, const char*> cases[] = {
        {eQuestFail::Dead, "CRASHED!"},
        {eQuestFail::TimeOut, "TIME'S UP!"},
        {eQuestFail::Fail, "QUEST FAILED!"},
    };
    for (const auto& [eFail, caption] : cases) {
        // Gold but no tickets, so the retry must fall back to its gold price. Each pass starts
        // from 1000 again, which keeps the three cases from adding up their costs.
        Open({.nGold = 1000});
        QuestScene& scene = Scene();
        PressTheWorld();
        ASSERT_TRUE(scene.Fail(eFail));
        ASSERT_TRUE(RunUntilButtons());
        ASSERT_TRUE(Shown(scene.m_Retry.objRoot));
        for (std::size_t i = 0; i < scene.m_Retry.objFails.size(); ++i) {
            // The numeric value of eQuestFail is the index into objFails, so reordering either one
            // would put the wrong caption on a failure. The loop also checks that the other marks
            // stay hidden.
            const bool bThis = i == static_cast<std::size_t>(eFail);
            EXPECT_EQ(Shown(scene.m_Retry.objFails[i]), bThis) << caption << " " << i;
            if (bThis) {
                EXPECT_EQ(Text(*scene.m_Retry.objFails[i]), caption);
            }
        }
        // No ticket left: the retry costs gold.
        EXPECT_TRUE(Shown(scene.m_Retry.objRetryGold));
        EXPECT_FALSE(Shown(scene.m_Retry.objRetryTicket));
        EXPECT_EQ(Text(scene.m_Retry.labelRetryGold),
                  std::to_string(QuestManager::GOLD_PLAY_QUEST));

        Click("ResultPanels/RetryPanel/objButtons/btnRetry");
        EXPECT_EQ(scene.STATUS(), GameState::Ready) << caption;
        EXPECT_FALSE(Shown(scene.m_Retry.objRoot));
        // The price must be taken exactly once, by the retry itself.
        EXPECT_EQ(DataManager::instance()->GOLD(), 1000 - QuestManager::GOLD_PLAY_QUEST);
    }
}

TEST_F(QuestSceneContent, PauseOffersARetryForATicketAndExitGoesToTheLobby) {
    // With tickets in hand the retry is offered for a ticket, and the gold price stays hidden.
    Open({.nTickets = 2});
    QuestScene& scene = Scene();
    PressTheWorld();
    Click(*scene.objPauseBtn);
    EXPECT_EQ(scene.STATUS(), GameState::Pause);
    ASSERT_TRUE(Shown(scene.m_Retry.objRoot));
    EXPECT_TRUE(Shown(scene.m_Retry.objButtons));
    EXPECT_TRUE(Shown(scene.m_Retry.objRetryTicket));
    EXPECT_FALSE(Shown(scene.m_Retry.objRetryGold));
    // Pause shares the retry panel with a failed race, so no failure mark may appear on it.
    for (const auto& fail : scene.m_Retry.objFails) EXPECT_FALSE(Shown(fail));

    Click("ResultPanels/RetryPanel/objButtons/btnExit");
    // Gives the scene change time to finish before the name is read. The scene reference above
    // belongs to the quest and is not used past this point.
    m_game.RunFrames(2);
    EXPECT_EQ(SceneName(), "Lobby");
}

TEST_F(QuestSceneContent, TheScreensFitTheReferenceScreenAndTheHudKeepsItsPartsApart) {
    Open({.nStep = 5, .bAdmin = true});  // letters and admin tools up
    // The reference screen is 1280 by 720 units with its origin in the middle, hence 640 and 360
    // to each side.
    const engine::UIRect screen{{-640, -360}, {640, 360}};
    for (const auto* widget :
         Scene().gameObject().GetComponentsInChildren<engine::UIWidget>(true)) {
        const engine::UIRect rect = widget->ReferenceRect();
        // Cutting a rect to the screen leaves it unchanged only if it lies wholly inside. One that
        // reached x = 700 would be cut back to 640 and no longer compare equal.
        EXPECT_EQ(rect.Intersect(screen), rect) << widget->gameObject().Name();
    }

    // These HUD parts may not cover one another. Each is the name of a direct child of HUD, and a
    // new part is only checked once it is listed here.
    const char* parts[] = {"Progress",    "objAlphabetRoot", "Clock",      "gridItem",
                           "objPauseBtn", "Speed",           "AdminTools", "objGameStart"};
    std::vector<std::pair<std::string, engine::UIRect>> bounds;
    for (const char* part : parts) {
        // Starts without a value so that the first rect becomes the box. Starting from a default
        // rect could pull in an area that no widget covers.
        std::optional<engine::UIRect> box;
        for (const auto* widget :
             Find(std::string("HUD/") + part).GetComponentsInChildren<engine::UIWidget>(true)) {
            const engine::UIRect rect = widget->ReferenceRect();
            // A widget without area covers nothing and must not stretch the bounds of its part.
            if (rect.Empty()) continue;
            box = box ? box->Union(rect) : rect;
        }
        // A part with nothing to measure would otherwise pass every overlap check.
        ASSERT_TRUE(box) << part;
        bounds.emplace_back(part, *box);
    }
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a part with itself; eight parts make
        // 28 pairs.
        for (std::size_t j = i + 1; j < bounds.size(); ++j) {
            EXPECT_FALSE(bounds[i].second.Overlaps(bounds[j].second))
                << bounds[i].first << " and " << bounds[j].first;
        }
    }
}

}  // namespace
