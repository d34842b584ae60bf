/*
 * Clicks toggles and sets them from code, then compares the order of their change events with what
 * is expected. The fixture's toggles all write to one shared list, so an event from the wrong
 * toggle, or one too many, shows up as well. Tests clear that list between steps.
 */
#include "engine/ui/UIToggle.h"

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/UISprite.h"

using engine::UIToggle;
using engine::Vector2;

namespace {

struct ToggleFixture : ui_test::UIFixture {
    std::vector<std::string> changes;

    UIToggle* MakeToggle(const char* name, Vector2 at, int group) {
        engine::GameObject& o = Child(name, at);
        o.AddComponent<engine::UISprite>()->Size(80, 80);
        auto* toggle = o.AddComponent<UIToggle>();
        toggle->Group(group);
        auto* mark = Child("Check", {}, &o).AddComponent<engine::UISprite>();
        toggle->Checkmark(mark);
        // Subscribed after the group and checkmark are set. The handler keeps the name pointer and
        // the fixture's address, so names must outlive the toggle, as string literals do.
        toggle->OnChange.Subscribe([this, name](bool on) {
            changes.push_back(std::string(name) + (on ? " on" : " off"));
        });
        return toggle;
    }
};

}  // namespace

TEST(UIToggle, AGroupKeepsExactlyOneOnAndClicksFlipLoneToggles) {
    ToggleFixture f;
    UIToggle* easy = f.MakeToggle("Easy", {-200, 0}, 1);
    UIToggle* hard = f.MakeToggle("Hard", {0, 0}, 1);
    UIToggle* sound = f.MakeToggle("Sound", {200, 0}, 0);
    easy->Value(true);
    f.game.RunFrames(1);
    // Drops the events from switching Easy on, so that the list holds only what the click causes.
    f.changes.clear();

    f.Click({0, 0});
    // The toggle losing its place reports before the one taking it.
    EXPECT_EQ(f.changes, (std::vector<std::string>{"Easy off", "Hard on"}));
    EXPECT_FALSE(easy->Value());
    EXPECT_TRUE(hard->Value());
    EXPECT_EQ(easy->Checkmark()->Alpha(), 0.0f);
    EXPECT_EQ(hard->Checkmark()->Alpha(), 1.0f);

    // The one on stays on when clicked again; a lone toggle flips both ways.
    f.changes.clear();
    f.Click({0, 0});
    f.Click({200, 0});
    f.Click({200, 0});
    EXPECT_EQ(f.changes, (std::vector<std::string>{"Sound on", "Sound off"}));
    EXPECT_TRUE(hard->Value());

    // Setting a value from code applies the group too, and a repeat changes nothing.
    f.changes.clear();
    easy->Value(true);
    easy->Value(true);
    EXPECT_EQ(f.changes, (std::vector<std::string>{"Hard off", "Easy on"}));
    // Two clicks left Sound off, and group 0 stands apart, so changes in group 1 do not touch it.
    EXPECT_FALSE(sound->Value());
}
