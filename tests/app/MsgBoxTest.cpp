/*
 * Plays the message overlay through scripted taps and key presses and checks what it shows, whom
 * it calls and when it goes away. BoxGame sets up the overlay, a scene event system and a target
 * whose Receiver records callbacks. A box switches the scene's event system off while it is shown
 * and on again when it closes, so many tests look at that object's state. Time is counted in
 * frames of 0.02 seconds, which turns each duration into an exact frame number.
 */
#include "app/MsgBox.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "app/Define.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "modes/GameSettings.h"
#include "support/HeadlessGame.h"
#include "support/ScriptedPlayer.h"
#include "tables/TableFixtures.h"
#include "tables/TableManager.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// Answers "OnMsgOk" by name and keeps what it was called with.
class Receiver : public engine::Component {
  public:
    // One entry for each call, in order, so the size is the number of calls.
    std::vector<std::any> calls;
    void Awake() override {
        // Registered by name, since the box is given only a target and the name of the method.
        RegisterMessage("OnMsgOk", [this](const std::any& a) { calls.push_back(a); });
    }
};

// The game's overlay and shared managers from their templates, over a scene with its own UI
// input, played through scripted input.
struct BoxGame {
    // The member order matters: the player refers to the game, and the objects below can be made
    // only once the game exists.
    testing_support::HeadlessGame game{{.registerGame = true}};
    testing_support::ScriptedPlayer player{game};
    MsgBox* box;
    // Stands for the scene's own input, which a box has to silence and give back.
    GameObject& sceneEvents = engine::NewObject("EventSystem");
    GameObject& target = engine::NewObject("Target");
    Receiver* receiver = target.AddComponent<Receiver>();

    BoxGame() {
        // Has to come before instance(), which would otherwise make an overlay on demand instead
        // of finding this one.
        engine::Instantiate("MsgBoxPanel");
        engine::Instantiate("BasicManager");
        box = MsgBox::instance();
        sceneEvents.AddComponent<engine::UIEventSystem>();
        game.RunFrames(1);
    }

    static Vector2 ScreenAt(const GameObject& object) {
        // Interface positions are in reference units, while scripted input is given in screen
        // coordinates.
        return engine::RenderWorld::ReferenceToScreen(object.transform().Position().XY());
    }
    void Tap(const GameObject& object) {
        player.TapIn(0, 1, ScreenAt(object));
        player.RunFrames(3);
    }
    void Back() {
        // Press and release take two consecutive frames; the third frame run below lets their
        // effect settle.
        player.Script().Press(player.NextFrame(), {}, engine::InputButton::KeyEscape);
        player.Script().Release(player.NextFrame() + 1, {}, engine::InputButton::KeyEscape);
        player.RunFrames(3);
    }
    GameObject& Ok() const { return *box->m_Box.objOkBtn.Get(); }
    GameObject& Cancel() const { return *box->m_Box.objCancelBtn.Get(); }
    bool Quit() { return game.Engine().QuitRequested(); }
};

}  // namespace

TEST(MsgBox, StatusBarFitsItsTextAndHidesAfterItsTime) {
    BoxGame g;
    g.box->ShowStatusBar(eString::NOT_ENOUGH_GOLD, 1.5f);
    EXPECT_EQ(g.box->ShownTab(), MsgBox::TAB_BAR);
    engine::UILabel* label = g.box->m_Bar.labelText.Get();
    EXPECT_EQ(label->Text(), "Not enough gold.");
    const Vector2 printed = label->PrintedSize();
    // Without this check an unprinted text would pass, as the background would then match its
    // margins alone.
    EXPECT_GT(printed.x, 0.0f);
    EXPECT_EQ(g.box->m_Bar.sprTextBg->Width(), printed.x + 24.0f);
    EXPECT_EQ(g.box->m_Bar.sprTextBg->Height(), printed.y + 12.0f);

    // The 75th frame reaches 75 * 0.02 = 1.5 seconds, so the bar must still be there one frame
    // earlier.
    g.game.RunFrames(74);  // 1.48 s
    EXPECT_TRUE(g.box->IsActiveMsg());
    g.game.RunFrames(1);
    EXPECT_FALSE(g.box->IsActiveMsg());
    // A status bar never takes the scene's input away.
    EXPECT_TRUE(g.sceneEvents.ActiveSelf());
}

TEST(MsgBox, ABoxStaysUntilPressedAndTakesTheInputMeanwhile) {
    BoxGame g;
    GameObject& sceneRoot = engine::NewObject("SceneUI");
    sceneRoot.AddComponent<engine::UIRoot>();
    GameObject& behind = engine::NewObject("Behind", &sceneRoot);
    // Covers the whole reference screen and so lies under the OK button as well. A tap that
    // reached the scene would be counted.
    behind.AddComponent<engine::UISprite>()->Size(1280, 720);
    int sceneClicks = 0;
    behind.AddComponent<engine::UIButton>()->OnClick.Subscribe([&] { ++sceneClicks; });

    g.box->ShowMsgBox("Go on?", MsgType::MB_OK_CANCEL, &g.target, "OnMsgOk", 7);
    EXPECT_FALSE(g.sceneEvents.ActiveSelf());
    EXPECT_EQ(g.box->m_Box.labelMsgText->Text(), "Go on?");
    // Twelve seconds, to show that a plain box has no time limit.
    g.game.RunFrames(600);
    EXPECT_TRUE(g.box->IsActiveMsg());

    g.Tap(g.Ok());
    EXPECT_FALSE(g.box->IsActiveMsg());
    ASSERT_EQ(g.receiver->calls.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(g.receiver->calls[0]), 7);
    EXPECT_EQ(sceneClicks, 0);
    EXPECT_TRUE(g.sceneEvents.ActiveSelf());

    // The same button answers once the box is gone, which proves that its silence before came from
    // the box.
    g.Tap(behind);
    EXPECT_EQ(sceneClicks, 1);
}

TEST(MsgBox, ButtonsAreLaidOutByType) {
    struct Case {
        MsgType type;
        bool cancelShown;
        // OK sits in the middle when alone and moves to 105 to make room for Cancel.
        float okX;
        const char* okText;
        const char* cancelText;
    };
    // MB_SELECT keeps whatever the box before it showed.
    const Case cases[] = {
        {MsgType::MB_OK, false, 0.0f, "OK", nullptr},
        {MsgType::MB_OK_CANCEL, true, 105.0f, "OK", "Cancel"},
        {MsgType::MB_EXIT, false, 0.0f, "Exit", nullptr},
        {MsgType::MB_RETRY, true, 105.0f, "Retry", "Exit"},
        {MsgType::MB_SELECT, true, 105.0f, "Retry", "Exit"},
    };
    // One box serves all the cases in order. The MB_SELECT row expects the texts of MB_RETRY and
    // so has to stay right behind it.
    BoxGame g;
    // Only x depends on the type; y and z are read beforehand to check that they stay.
    const engine::Vector3 okAt = g.Ok().transform().LocalPosition();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        g.box->ShowMsgBox("?", c.type);
        EXPECT_EQ(g.Cancel().ActiveSelf(), c.cancelShown);
        EXPECT_EQ(g.Ok().transform().LocalPosition(), engine::Vector3(c.okX, okAt.y, okAt.z));
        EXPECT_EQ(g.box->m_Box.labelOkBtnText->Text(), c.okText);
        if (c.cancelText != nullptr) {
            EXPECT_EQ(g.box->m_Box.labelCancelBtnText->Text(), c.cancelText);
        }
        EXPECT_EQ(g.box->_curType, c.type);
    }
}

TEST(MsgBox, OkAndCancelCallOrQuitByType) {
    enum class Press { Ok, Cancel, Back };
    struct Case {
        const char* name;
        MsgType type;
        Press press;
        bool called;
        bool calledWithBox;  // the back key hands the overlay's own object over
        bool quits;
    };
    // The back key closes each type tested here, but with different effects: on MB_OK it calls
    // back, on MB_OK_CANCEL it calls nothing, and on MB_RETRY it both calls back and quits.
    const Case cases[] = {
        {"ok calls back", MsgType::MB_OK, Press::Ok, true, false, false},
        {"cancel calls nothing", MsgType::MB_OK_CANCEL, Press::Cancel, false, false, false},
        {"exit quits instead", MsgType::MB_EXIT, Press::Ok, false, false, true},
        {"retry calls back", MsgType::MB_RETRY, Press::Ok, true, false, false},
        {"retry's cancel quits", MsgType::MB_RETRY, Press::Cancel, false, false, true},
        {"back on ok", MsgType::MB_OK, Press::Back, true, true, false},
        {"back on ok/cancel", MsgType::MB_OK_CANCEL, Press::Back, false, false, false},
        {"back on retry", MsgType::MB_RETRY, Press::Back, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, as a quit request or a recorded call would otherwise carry
        // over to the next.
        BoxGame g;
        g.box->ShowMsgBox("?", c.type, &g.target, "OnMsgOk", std::string("arg"));
        if (c.press == Press::Ok) g.Tap(g.Ok());
        if (c.press == Press::Cancel) g.Tap(g.Cancel());
        if (c.press == Press::Back) g.Back();
        EXPECT_FALSE(g.box->IsActiveMsg());
        EXPECT_TRUE(g.sceneEvents.ActiveSelf());
        EXPECT_EQ(g.Quit(), c.quits);
        // Stops the test on a wrong count, because the first entry is read below.
        ASSERT_EQ(g.receiver->calls.size(), c.called ? 1u : 0u);
        if (!c.called) continue;
        if (c.calledWithBox) {
            // any_cast needs the exact type, so this also shows that a GameObject pointer was
            // passed in place of the string.
            EXPECT_EQ(std::any_cast<GameObject*>(g.receiver->calls[0]), &g.box->gameObject());
        } else {
            EXPECT_EQ(std::any_cast<std::string>(g.receiver->calls[0]), "arg");
        }
    }
}

TEST(MsgBox, ACallbackWithNoTargetOrMethodCallsNothingQuietly) {
    struct Case {
        const char* name;
        bool destroyTarget;
        const char* method;
    };
    const Case cases[] = {
        {"target gone", true, "OnMsgOk"},
        {"no such method", false, "OnMsgNothing"},
        {"no method", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxGame g;
        g.box->ShowMsgBox("?", MsgType::MB_OK, &g.target, c.method);
        if (c.destroyTarget) engine::Destroy(&g.target);
        // Lets the destruction finish before OK is tapped.
        g.game.RunFrames(1);
        // Starts only now, so that just the lines caused by the tap are counted.
        engine::LogCapture log;
        g.Tap(g.Ok());
        EXPECT_FALSE(g.box->IsActiveMsg());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
        // The receiver goes away with its target, so it may be read only while the target still
        // exists.
        if (!c.destroyTarget) {
            EXPECT_TRUE(g.receiver->calls.empty());
        }
    }
}

TEST(MsgBox, AnAutoHidingBoxGoesAfterItsTime) {
    BoxGame g;
    g.box->ShowMsgBoxAutoHide(eString::NEW_APK, MsgType::MB_OK, &g.target, "OnMsgOk", {}, 2.0f);
    EXPECT_EQ(g.box->m_Box.labelMsgText->Text(),
              "A new version of the game is available.\nPlease update to keep playing.");
    // Two seconds are 100 frames, so the box is checked on both sides of the last one.
    g.game.RunFrames(99);
    EXPECT_TRUE(g.box->IsActiveMsg());
    g.game.RunFrames(1);
    EXPECT_FALSE(g.box->IsActiveMsg());
    EXPECT_TRUE(g.sceneEvents.ActiveSelf());
    // Running out of time is not a press of OK, so the callback stays unused.
    EXPECT_TRUE(g.receiver->calls.empty());
}

TEST(MsgBox, WaitingHidesItselfSixSecondsAfterTheFirstCall) {
    BoxGame g;
    g.box->Waiting("Searching");
    EXPECT_TRUE(g.box->IS_WAIT_SERVER());
    EXPECT_TRUE(g.box->m_Waiting.labelText->gameObject().ActiveSelf());
    EXPECT_EQ(g.box->m_Waiting.sprTextBg->Width(),
              g.box->m_Waiting.labelText->PrintedSize().x + 24.0f);
    g.game.RunFrames(150);
    // Waiting again without a text hides the label but does not restart the clock: 150 + 149 + 1 =
    // 300 frames, six seconds from the first call.
    g.box->Waiting();
    EXPECT_FALSE(g.box->m_Waiting.labelText->gameObject().ActiveSelf());
    g.game.RunFrames(149);
    EXPECT_TRUE(g.box->IsActiveMsg());
    g.game.RunFrames(1);  // six seconds after the first call
    EXPECT_FALSE(g.box->IsActiveMsg());
    EXPECT_FALSE(g.box->IS_WAIT_SERVER());
}

TEST(MsgBox, AWaitThatTimesOutLeavesWhatReplacedItAlone) {
    BoxGame g;
    g.box->Waiting("Searching");
    g.game.RunFrames(100);
    g.box->ShowMsgBox(eString::TRY_FAIL, MsgType::MB_OK);
    EXPECT_FALSE(g.box->IS_WAIT_SERVER());
    // Runs well past frame 300, when the first wait would have ended, to see that its timer does
    // not close the new box.
    g.game.RunFrames(400);
    EXPECT_EQ(g.box->ShownTab(), MsgBox::TAB_BOX);

    // A wait after a hidden one gets its full time.
    g.box->HideMsg(true);
    g.box->Waiting();
    // The clock starts afresh here; time left over from the earlier wait would end this one too
    // soon.
    g.game.RunFrames(299);
    EXPECT_TRUE(g.box->IS_WAIT_SERVER());
    g.game.RunFrames(1);
    EXPECT_FALSE(g.box->IS_WAIT_SERVER());
}

TEST(MsgBox, LoadingFadeRaisesTheCoverThenShowsItsText) {
    BoxGame g;
    engine::UIPanel* panel = g.box->m_Loading.objRoot->GetComponent<engine::UIPanel>();
    // The overlay only supplies the coroutine, and a component has to run it; a plain one on the
    // target does. It starts at once, so the checks below hold before a frame has passed.
    g.target.AddComponent<engine::Component>()->StartCoroutine(g.box->coFadeOut("Loading"));
    EXPECT_TRUE(g.box->IsFadeOutStarted());
    EXPECT_LT(panel->Alpha(), 0.1f);
    EXPECT_FALSE(g.box->m_Loading.labelText->gameObject().ActiveSelf());
    g.game.RunFrames(8);
    // Eight frames are 0.16 of about 0.33 seconds, so the cover should be near 0.48.
    EXPECT_GT(panel->Alpha(), 0.4f);
    EXPECT_LT(panel->Alpha(), 0.7f);
    g.game.RunFrames(10);  // a third of a second in all
    EXPECT_EQ(panel->Alpha(), 1.0f);
    // The text waits until the cover is opaque, and the fade back hides it before the cover starts
    // to clear.
    EXPECT_TRUE(g.box->m_Loading.labelText->gameObject().ActiveSelf());
    EXPECT_EQ(g.box->m_Loading.labelText->Text(), "Loading");

    g.target.AddComponent<engine::Component>()->StartCoroutine(g.box->coFadeIn());
    EXPECT_FALSE(g.box->m_Loading.labelText->gameObject().ActiveSelf());
    g.game.RunFrames(18);
    EXPECT_EQ(panel->Alpha(), 0.0f);
    EXPECT_FALSE(g.box->IsFadeOutStarted());
}

TEST(MsgBox, MadeOnDemandItBringsItsOwnViews) {
    testing_support::HeadlessGame game;
    // No MsgBoxPanel template has been instantiated, so instance() has to build the overlay
    // together with its views.
    MsgBox* box = MsgBox::instance();
    box->ShowMsgBox("Hello", MsgType::MB_OK);
    EXPECT_EQ(box->ShownTab(), MsgBox::TAB_BOX);
    EXPECT_EQ(box->m_Box.labelMsgText->Text(), "Hello");
}

TEST(MsgBox, AdminBoxesAndARefusedStageShowOnlyInAnAdminBuild) {
    BoxGame g;
    g.box->Admin_ShowStatusBar("admin bar", 1.0f);
    // Compared with the build flag instead of a fixed value, so the test holds in both kinds of
    // build.
    EXPECT_EQ(g.box->ShownTab() == MsgBox::TAB_BAR, Define::READONLY_IS_ADMIN);
    g.box->HideMsg();

    // The refusal itself does not depend on the build; only the box that reports it does.
    EXPECT_FALSE(GameSettings::instance()->SetStageNo(9999));
    EXPECT_EQ(g.box->ShownTab() == MsgBox::TAB_BOX, Define::READONLY_IS_ADMIN);
    if (!Define::READONLY_IS_ADMIN) return;
    EXPECT_EQ(g.box->m_Box.labelMsgText->Text(), "Invalid Stage No\n9999");
    g.Tap(g.Ok());
    // The OK of this box leads back to the lobby, and the scene change needs frames to take place.
    g.game.RunFrames(2);
    EXPECT_EQ(g.game.Engine().ActiveScene().Name(), "Lobby");
}

TEST(MsgBox, AnInvalidTableValueShowsItsBoxOnlyInAnAdminBuild) {
    BoxGame g;
    // Points the tables at the damaged fixtures and has to exist before LoadData reads from them.
    table_fixtures::FixtureRoot root("malformed");
    TableManager::instance()->LoadData("block_space", TableManager::eType_Xml::eBlock);
    EXPECT_EQ(g.box->ShownTab() == MsgBox::TAB_BOX, Define::READONLY_IS_ADMIN);
    if (Define::READONLY_IS_ADMIN) {
        EXPECT_EQ(g.box->m_Box.labelMsgText->Text(), "Invalid Stage Block\nId(2)");
    }
}
