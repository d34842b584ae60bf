/*
 * Drives buttons, labels, panels and a scroll view with a simulated pointer and checks what the
 * event system hits, clicks, tints and scrolls. A test builds its objects, runs a frame, then
 * moves or presses the pointer. The event system reads that pointer through its source, finds the
 * topmost target under it and lets the button there raise OnClick and send its message. The last
 * test does without the fixture and feeds the engine's own input instead.
 */
#include "engine/ui/UIEventSystem.h"

#include <gtest/gtest.h>

#include <any>

#include "UIFixture.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "support/ScriptedPlayer.h"

using engine::GameObject;
using engine::UIButton;
using engine::Vector2;

namespace {

// Answers "OnClickPlay" by name, as game screens do.
class Receiver : public engine::Component {
  public:
    std::vector<std::string> args;
    void Awake() override {
        RegisterMessage("OnClickPlay", [this](const std::any& a) {
            // A missing argument is recorded as an empty string. One of a type other than
            // std::string makes any_cast throw, so a sender has to wrap a literal in std::string.
            args.push_back(a.has_value() ? std::any_cast<std::string>(a) : "");
        });
    }
};

struct ButtonFixture : ui_test::UIFixture {
    // The sprite gives the button a 200x80 area centred on its position, so the one at (300, 0) is
    // still hit at y 39, within the half height of 40.
    UIButton* MakeButton(const char* name, Vector2 at, GameObject* parent = nullptr) {
        GameObject& o = Child(name, at, parent);
        auto* sprite = o.AddComponent<engine::UISprite>();
        sprite->Shape(engine::ShapeKind::RoundedBox);
        sprite->Size(200, 80);
        return o.AddComponent<UIButton>();
    }
    const char* HitName(Vector2 at) const {
        const engine::UIWidget* hit = events->Raycast(at);
        return hit != nullptr ? hit->gameObject().Name().c_str() : "";
    }
};

}  // namespace

TEST(UIEventSystem, HitsTheTopmostRaycastTargetUnderThePointer) {
    ButtonFixture f;
    f.MakeButton("A", {-300, 0});
    auto* caption = f.Child("Caption", {-300, 0}).AddComponent<engine::UILabel>();
    caption->Text("Play");  // drawn over A but not a target
    caption->Depth(50);

    f.MakeButton("B", {0, 0});
    // Covers x 0 to 100 of B, which spans -100 to 100: (-30, 0) still reaches B while (80, 0)
    // meets Cover.
    auto* cover = f.Child("Cover", {50, 0}).AddComponent<engine::UIWidget>();
    cover->Size(100, 80);
    cover->Depth(5);
    cover->RaycastTarget(true);

    // A panel's depth ranks above any widget depth of a lower panel.
    GameObject& popup = f.Child("Popup");
    popup.AddComponent<engine::UIPanel>()->Depth(10);
    f.MakeButton("C", {300, 0}, &popup);
    auto* under = f.Child("Under", {300, 0}).AddComponent<engine::UIWidget>();
    under->Depth(100);
    under->RaycastTarget(true);

    f.game.RunFrames(1);
    struct Case {
        Vector2 at;
        const char* hit;
    };
    const Case cases[] = {
        {{-300, 0}, "A"}, {{-300, 100}, ""}, {{-30, 0}, "B"},  {{80, 0}, "Cover"},
        {{300, 0}, "C"},  {{300, 39}, "C"},  {{600, 300}, ""}, {{-1000, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        EXPECT_STREQ(f.HitName(c.at), c.hit);
        // MoveTo runs no frame, so IsPointerOverUI has to look at the pointer when called; an
        // answer kept from the last frame would be out of date.
        f.MoveTo(c.at);
        EXPECT_EQ(engine::UIEventSystem::IsPointerOverUI(), *c.hit != '\0');
    }
}

TEST(UIEventSystem, ClickSendsTheMessageByNameOnlyForPressAndReleaseOverTheButton) {
    struct Case {
        Vector2 press;
        Vector2 release;
        bool enabled;
        int clicks;
    };
    const Case cases[] = {
        {{0, 0}, {10, 10}, true, 1},
        {{0, 0}, {0, 200}, true, 0},  // slid off before letting go
        {{0, 200}, {0, 0}, true, 0},  // pressed elsewhere
        {{0, 0}, {0, 0}, false, 0},   // disabled
    };
    for (const Case& c : cases) {
        ButtonFixture f;
        auto* receiver = engine::NewObject("Lobby").AddComponent<Receiver>();
        UIButton* button = f.MakeButton("Play", {0, 0});
        button->ClickMessage(&receiver->gameObject(), "OnClickPlay", std::string("Slot_12"));
        button->IsEnabled(c.enabled);
        int clicks = 0;
        button->OnClick.Subscribe([&] { ++clicks; });
        f.game.RunFrames(1);

        f.Press(c.press);
        f.Release(c.release);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(receiver->args, std::vector<std::string>(c.clicks, "Slot_12"));
    }
}

TEST(UIEventSystem, AButtonDarkensWhilePressedAndDimsWhenDisabled) {
    ButtonFixture f;
    UIButton* button = f.MakeButton("Retry", {0, 0});
    button->ClickMessage(&button->gameObject(), "NoSuchHandler");  // calls nothing
    auto* sprite = button->GetComponent<engine::UISprite>();
    const engine::UIButtonColors& colors = button->Colors();
    f.game.RunFrames(1);
    EXPECT_EQ(sprite->StateTint(), colors.normal);

    f.Press({0, 0});
    EXPECT_EQ(sprite->StateTint(), colors.pressed);
    EXPECT_LT(colors.pressed.r, colors.normal.r);
    // Completes a click, so the message without a handler is put to the test here. The pointer
    // still rests on the button, hence hover rather than normal.
    f.Release({0, 0});
    EXPECT_EQ(sprite->StateTint(), colors.hover);
    f.MoveTo({0, 300});
    // The tint is given a frame to follow the pointer, whereas IsEnabled below is expected to
    // change it at once.
    f.game.RunFrames(1);
    EXPECT_EQ(sprite->StateTint(), colors.normal);

    button->IsEnabled(false);
    EXPECT_EQ(sprite->StateTint(), colors.disabled);
    // The game's colour is its own: state tints multiply it rather than replace it.
    sprite->Color(engine::Color::Rgb(0x3366CC));
    EXPECT_EQ(sprite->Color(), engine::Color::Rgb(0x3366CC));
}

TEST(UIEventSystem, DraggingFromAButtonInAListScrollsInsteadOfClicking) {
    ButtonFixture f;
    GameObject& list = f.Child("List");
    list.AddComponent<engine::UIPanel>()->Clip(400, 300);
    auto* scroll = list.AddComponent<engine::UIScrollView>();
    // Slot i starts at y = 110 - 100 * i: slot 1 at 10, slot 2 at -90. The clip area runs from
    // -150 to 150.
    GameObject& content = f.Child("Content", {0, 110}, &list);
    int clicks = 0;
    std::vector<UIButton*> slots;
    for (int i = 0; i < 8; ++i) {
        slots.push_back(f.MakeButton("Slot", {0, -100.0f * i}, &content));
        slots.back()->OnClick.Subscribe([&] { ++clicks; });
    }
    f.game.RunFrames(1);

    f.Click({0, 10});
    EXPECT_EQ(clicks, 1);

    f.Press({0, -90});
    f.DragTo({0, -90}, {0, 30}, 4);
    f.Release({0, 30});
    // Slot 2 has scrolled up from -90 by more than 100 and is still under the pointer at y 30, so
    // it is the drag that cancels the click, not a release off the button.
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(scroll->Offset().y, 100.0f);
    // A slot scrolled out of the clip area no longer catches the pointer.
    const Vector2 first = slots[0]->transform().Position().XY();
    // Above 150 plus the half height of 40, the whole slot lies outside the clip area.
    ASSERT_GT(first.y, 150.0f + 40.0f);
    EXPECT_EQ(f.events->Raycast(first), nullptr);
}

TEST(UIEventSystem, SwitchingOffTheEventSystemObjectLeavesOverlaysWithTheirOwnWorking) {
    ButtonFixture f;
    int sceneClicks = 0, boxClicks = 0;
    f.MakeButton("Pause", {-400, 0})->OnClick.Subscribe([&] { ++sceneClicks; });

    GameObject& box = engine::NewObject("MsgBoxRoot");
    box.AddComponent<engine::UIRoot>();
    box.AddComponent<engine::UIPanel>()->Depth(100);
    // Reads the same pointer as the fixture's event system, so both see the same presses and
    // differ in the objects they serve.
    box.AddComponent<engine::UIEventSystem>()->Source([&f] { return f.pointer; });
    f.MakeButton("Ok", {0, 0}, &box)->OnClick.Subscribe([&] { ++boxClicks; });
    f.game.RunFrames(1);

    engine::Find("EventSystem")->SetActive(false);
    f.Click({-400, 0});
    f.Click({0, 0});
    EXPECT_EQ(sceneClicks, 0);
    EXPECT_EQ(boxClicks, 1);
    // The pointer still rests on Ok, whose own event system is active, so the answer does not hang
    // on the one switched off.
    EXPECT_TRUE(engine::UIEventSystem::IsPointerOverUI());

    f.eventObject.SetActive(true);
    f.Click({-400, 0});
    EXPECT_EQ(sceneClicks, 1);
}

TEST(UIEventSystem, ReadsThePrimaryPressOfEngineInputByDefault) {
    testing_support::HeadlessGame game;
    testing_support::ScriptedPlayer player(game);
    engine::NewObject("UIRoot").AddComponent<engine::UIRoot>();
    engine::NewObject("EventSystem").AddComponent<engine::UIEventSystem>();
    GameObject& o = engine::NewObject("Ok", engine::Find("UIRoot"));
    o.transform().LocalPosition({100, -50});
    // Spans x 0 to 200 and y -90 to -10, so the tap at (120, -40) lands inside.
    o.AddComponent<engine::UISprite>()->Size(200, 80);
    int clicks = 0;
    o.AddComponent<UIButton>()->OnClick.Subscribe([&] { ++clicks; });

    player.TapIn(1, 2, engine::RenderWorld::ReferenceToScreen({120, -40}));
    player.RunFrames(5);
    EXPECT_EQ(clicks, 1);
}
