/*
 * Lays out a lesson card on a root object it is given: a veil and frame, the lines of text, and
 * two small looping animations of a swing and a pressing finger. The tweens run on their own,
 * while the animator added at the end only carries the lesson's length.
 */
#include "ui/game/GameTutorial.h"

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UISprite.h"
#include "ui/UIBuilder.h"
#include "ui/game/HudKit.h"

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;

// The root already exists, so MakeRoot equips it in place instead of HudKit::Root adding a child.
// Its depth of 80 puts the lesson over the result panels at 50.
void GameTutorial::BuildTemplate(GameObject& root) {
    HudKit::MakeRoot(root, PANEL_DEPTH);
    HudKit::Veil(root, 0.6f);
    UIBuilder::Shape(root, "sprFrame", ShapeKind::RoundedBox, {0, 40}, {760, 400},
                     UIBuilder::kNight, 1);
    UIBuilder::Shape(root, "sprPanel", ShapeKind::RoundedBox, {0, 40}, {744, 384}, UIBuilder::kInk,
                     2);
    UIBuilder::Label(root, "labelTitle", {0, 195}, "HOW TO PLAY", 40, UIBuilder::kGold, 10,
                     UIBuilder::Shadow::Hard, UIBuilder::Anchor::Center, true);
    UIBuilder::Label(root, "labelPress", {0, 130},
                     "Press and hold: the rope shoots up and ahead and you swing", 28,
                     Color::White(), 10, UIBuilder::Shadow::Hard);
    UIBuilder::Label(root, "labelRelease", {0, 88}, "Let go: the rope drops and you fly on", 28,
                     Color::White(), 10, UIBuilder::Shadow::Hard);
    UIBuilder::Label(root, "labelGoal", {0, 46}, "Reach the finish line before the clock runs out",
                     28, Color::White(), 10, UIBuilder::Shadow::Hard);

    // A finger pressing and letting go, and the swing it makes.
    GameObject& hook = UIBuilder::Node("Hook", root, {-40, 0});
    UIBuilder::Shape(hook, "sprHook", ShapeKind::Diamond, {}, {26, 26}, UIBuilder::kMuted, 10);
    // Rope and body share this node so that one tween moves both while the hook stays put. The
    // rope spans 0 to -90 and the body's top is at -81, so they overlap and no gap shows.
    GameObject& swing = UIBuilder::Node("Swinger", hook);
    UIBuilder::Shape(swing, "sprRope", ShapeKind::Box, {0, -45}, {4, 90}, Color::Rgb(0xF1E3C8), 10);
    UIBuilder::Shape(swing, "sprTekko", ShapeKind::Circle, {0, -98}, {34, 34}, UIBuilder::kGreen,
                     11);
    // Begin names one end of the motion and From the other, so the node travels between 80 and -80
    // in one second, and PingPong sends it back again.
    auto* sway = engine::TweenPosition::Begin(swing, 1.0f, {80, 0, 0});
    sway->From({-80, 0, 0});
    sway->Style(engine::UITweenStyle::PingPong);
    sway->Method(engine::UITweenMethod::EaseInOut);

    GameObject& finger = UIBuilder::Node("Finger", root, {220, -80});
    UIBuilder::Shape(finger, "sprFinger", ShapeKind::Circle, {}, {70, 70},
                     Color::White().WithAlpha(0.85f), 12);
    auto* press = engine::TweenScale::Begin(finger, 0.5f, {0.75f, 0.75f});
    press->Style(engine::UITweenStyle::PingPong);

    UIBuilder::Label(root, "labelSkip", {0, -130}, "Press to skip", 24, UIBuilder::kMuted, 10,
                     UIBuilder::Shadow::Hard);

    auto* animator = root.AddComponent<engine::Animator>();
    animator->AddState({"Play", PLAY_TIME, {}});
}
