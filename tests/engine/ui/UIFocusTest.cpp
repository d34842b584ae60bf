// The keyboard's focus: the first key shows it on the highest button, the arrows walk it to
// the nearest button that way, Enter presses it, and a covered or unfocusable button is
// passed over.
#include "engine/ui/UIFocus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/input/InputControl.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "support/ScriptedPlayer.h"

using engine::GameObject;
using engine::InputButton;
using engine::UIButton;
using engine::Vector2;

namespace {

struct FocusFixture : ui_test::UIFixture {
    testing_support::ScriptedPlayer player{game};
    std::vector<std::string> clicks;

    UIButton* MakeButton(const char* name, Vector2 at, GameObject* parent = nullptr) {
        GameObject& o = Child(name, at, parent);
        auto* sprite = o.AddComponent<engine::UISprite>();
        sprite->Size(160, 60);
        auto* button = o.AddComponent<UIButton>();
        button->OnClick.Subscribe([this, label = std::string(name)] { clicks.push_back(label); });
        return button;
    }
    std::string FocusedName() const {
        const engine::UIPointerTarget* focused = events->Focus().Focused();
        return focused != nullptr ? focused->gameObject().Name() : "";
    }
};

}  // namespace

TEST(UIFocus, ArrowsWalkToTheNearestButtonThatWayAndEnterPressesIt) {
    //   Play          Shop
    //   Options   Quit
    FocusFixture f;
    f.MakeButton("Play", {-200, 100});
    f.MakeButton("Shop", {250, 100});
    f.MakeButton("Options", {-200, -100});
    f.MakeButton("Quit", {50, -100});
    f.game.RunFrames(1);
    EXPECT_EQ(f.FocusedName(), "");

    // The first key shows the focus on the highest, leftmost button and presses nothing.
    f.player.Key(InputButton::KeyReturn);
    EXPECT_EQ(f.FocusedName(), "Play");
    EXPECT_TRUE(f.clicks.empty());

    struct Step {
        InputButton key;
        const char* focused;
    };
    const Step steps[] = {
        {InputButton::KeyRight, "Shop"}, {InputButton::KeyRight, "Shop"},  // nothing further
        {InputButton::KeyDown, "Quit"},  {InputButton::KeyLeft, "Options"},
        {InputButton::KeyUp, "Play"},    {InputButton::KeyDown, "Options"},
    };
    for (const Step& step : steps) {
        f.player.Key(step.key);
        EXPECT_EQ(f.FocusedName(), step.focused) << static_cast<int>(step.key);
    }
    f.player.Key(InputButton::KeyReturn);
    EXPECT_EQ(f.clicks, std::vector<std::string>{"Options"});
}

TEST(UIFocus, ACoveredOrUnfocusableButtonIsPassedOverAndAClosedOneLosesTheFocus) {
    FocusFixture f;
    f.MakeButton("Left", {-300, 0});
    f.MakeButton("Pause", {-100, 0})->Focusable(false);
    f.MakeButton("Under", {100, 0});
    // A popup's veil over "Under", with a button of its own further right.
    GameObject& popup = f.Child("Popup");
    popup.AddComponent<engine::UIPanel>()->Depth(10);
    auto* veil = f.Child("Veil", {100, 0}, &popup).AddComponent<engine::UIWidget>();
    veil->Size(200, 200);
    veil->RaycastTarget(true);
    UIButton* ok = f.MakeButton("Ok", {300, 0}, &popup);
    f.game.RunFrames(1);

    f.player.Key(InputButton::KeyLeft);
    ASSERT_EQ(f.FocusedName(), "Left");
    f.player.Key(InputButton::KeyRight);
    EXPECT_EQ(f.FocusedName(), "Ok");

    ok->gameObject().SetActive(false);
    f.game.RunFrames(1);
    EXPECT_EQ(f.FocusedName(), "");
    f.player.Key(InputButton::KeyReturn);  // shows the focus again, presses nothing
    EXPECT_EQ(f.FocusedName(), "Left");
    EXPECT_TRUE(f.clicks.empty());
}

TEST(UIFocus, ThePadsSouthButtonPressesTheFocusNotWhatThePointerRestsOn) {
    FocusFixture f;
    f.MakeButton("Top", {0, 100});
    f.MakeButton("Bottom", {0, -100});
    f.game.RunFrames(1);
    f.player.Key(InputButton::KeyDown);
    ASSERT_EQ(f.FocusedName(), "Top");
    // The pad's south button presses "Fire1" and Return together, the pointer over Bottom.
    f.MoveTo({0, -100});
    const int frame = f.player.NextFrame();
    f.player.Script().Press(frame, {}, InputButton::KeyReturn);
    f.player.Script().Release(frame + 1, {}, InputButton::KeyReturn);
    f.pointer.down = f.pointer.held = true;
    f.game.RunFrames(1);
    f.pointer.down = f.pointer.held = false;
    f.pointer.up = true;
    f.game.RunFrames(1);
    EXPECT_EQ(f.clicks, std::vector<std::string>{"Top"});
}

TEST(UIFocus, AListScrollsTheFocusedRowIntoViewAndBringsTheNextOneIn) {
    // Ten rows of 100 in a view 300 high: rows 0 to 2 show.
    FocusFixture f;
    GameObject& scroll = f.Child("Scroll");
    scroll.AddComponent<engine::UIPanel>()->Clip(400, 300);
    auto* backing = scroll.AddComponent<engine::UIWidget>();
    backing->Size(400, 300);
    backing->RaycastTarget(true);
    auto* list = scroll.AddComponent<engine::UIScrollView>();
    GameObject& content = f.Child("Content", {0, 150}, &scroll);
    list->Content(&content);
    for (int i = 0; i < 10; ++i) {
        const std::string name = "Row" + std::to_string(i);
        f.MakeButton(name.c_str(), {0, -50.0f - 100.0f * i}, &content)
            ->GetComponent<engine::UISprite>()
            ->Size(300, 90);
    }
    f.game.RunFrames(1);

    f.player.Key(InputButton::KeyDown);
    ASSERT_EQ(f.FocusedName(), "Row0");
    for (int i = 1; i <= 9; ++i) {
        f.player.Key(InputButton::KeyDown);
        ASSERT_EQ(f.FocusedName(), "Row" + std::to_string(i));
        const engine::UIRect row = f.events->Focus().FocusedRect().value();
        EXPECT_GE(row.min.y, -150.0f - 1e-3f) << i;  // wholly in view
        EXPECT_LE(row.max.y, 150.0f + 1e-3f) << i;
    }
    f.player.Key(InputButton::KeyDown);  // the list's end
    EXPECT_EQ(f.FocusedName(), "Row9");
    f.player.Key(InputButton::KeyReturn);
    EXPECT_EQ(f.clicks, std::vector<std::string>{"Row9"});
}
