/*
 * Runs tweens frame by frame in a headless game and compares the tweened values with hand-worked
 * ones. The first tests share a fixture that moves one object and counts finished runs; they cover
 * styles, delay, direction, reset and paused time. The later ones start each kind of tween from
 * code and load each kind from a template. Durations are mostly 0.1 s, so a frame covers a fifth
 * of the way.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateLoader.h"
#include "engine/core/Time.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/TweenWidth.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"

using engine::TweenPosition;
using engine::UITweenStyle;

namespace {

// A 0.1 s move from x = 0 to x = 100: 20 per headless frame of 0.02 s.
struct TweenFixture {
    testing_support::HeadlessGame game;
    engine::GameObject& object = engine::NewObject("Moving");
    // Members are initialised in the order declared: MakeTween() uses the object, so the object
    // must come first, and the game before it.
    TweenPosition* tween = MakeTween();
    int nFinished = 0;

    TweenPosition* MakeTween() {
        auto* t = object.AddComponent<TweenPosition>();
        t->From({0, 0, 0});
        t->To({100, 0, 0});
        t->Duration(0.1f);
        t->OnFinished.Subscribe([this] { ++nFinished; });
        return t;
    }
    // Records x after each frame, so the first entry is the position one step in, not the start.
    std::vector<float> Run(int frames) {
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            game.RunFrames(1);
            xs.push_back(object.transform().LocalPosition().x);
        }
        return xs;
    }
};

void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
    // Stops this helper on a length mismatch, before the loop could index past the end of the
    // shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "frame " << i + 1;
    }
}

}  // namespace

TEST(UITween, StylesStepWithTheFramesAndOnlyOnceFinishes) {
    struct Case {
        UITweenStyle style;
        float delay;
        std::vector<float> xs;
        int nFinished;
    };
    // A delay of 0.04 s holds the start for two frames, so 100 is reached on frame 7 instead of 5.
    // After the end, Loop goes on at 20 rather than pausing at 0, and PingPong turns straight back
    // to 80. Neither ever reports a finish.
    const Case cases[] = {
        {UITweenStyle::Once, 0.0f, {20, 40, 60, 80, 100, 100, 100, 100}, 1},
        {UITweenStyle::Once, 0.04f, {0, 0, 20, 40, 60, 80, 100, 100}, 1},
        {UITweenStyle::Loop, 0.0f, {20, 40, 60, 80, 100, 20, 40, 60}, 0},
        {UITweenStyle::PingPong, 0.0f, {20, 40, 60, 80, 100, 80, 60, 40}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        TweenFixture f;
        f.tween->Style(c.style);
        f.tween->Delay(c.delay);
        ExpectNear(f.Run(8), c.xs);
        EXPECT_EQ(f.nFinished, c.nFinished);
        // A tween that plays once disables itself when done; the repeating ones stay enabled.
        EXPECT_EQ(f.tween->Enabled(), c.style != UITweenStyle::Once);
    }
}

TEST(UITween, EveryRunFinishesOnceWhetherForwardReversedOrReset) {
    TweenFixture f;
    f.Run(5);
    EXPECT_EQ(f.nFinished, 1);

    f.tween->PlayReverse();
    // Starts from 100, where the forward run ended, and reaches 0 on the fifth frame. The sixth
    // shows that it stays there without finishing again.
    ExpectNear(f.Run(6), {80, 60, 40, 20, 0, 0});
    EXPECT_EQ(f.nFinished, 2);

    // Reset puts the value back to the start of the direction at once.
    f.tween->PlayForward();
    f.Run(2);
    // Interrupts the run at 40. No frame runs before the next check, so the reset itself must
    // write the position.
    f.tween->ResetToBeginning();
    EXPECT_EQ(f.object.transform().LocalPosition().x, 0.0f);
    ExpectNear(f.Run(5), {20, 40, 60, 80, 100});
    // The run cut short by the reset does not count, only the full one after it.
    EXPECT_EQ(f.nFinished, 3);
}

TEST(UITween, RealTimeTweensPlayWhileTheGameIsPaused) {
    TweenFixture f;
    auto* scaled = f.game.Engine().CreateObject("Scaled").AddComponent<TweenPosition>();
    scaled->To({100, 0, 0});
    scaled->Duration(0.1f);
    scaled->IgnoreTimeScale(false);
    // The fixture's tween never sets IgnoreTimeScale, so its progress with time stopped shows that
    // real time is the default.
    engine::Time::TimeScale(0.0f);
    f.Run(2);
    EXPECT_NEAR(f.object.transform().LocalPosition().x, 40.0f, 1e-3f);
    EXPECT_EQ(scaled->transform().LocalPosition().x, 0.0f);
}

TEST(UITween, BeginPlaysEachKindFromItsValueNow) {
    ui_test::UIFixture f;
    engine::GameObject& o = f.Child("Tweened", {10, 0});
    auto* sprite = o.AddComponent<engine::UISprite>();
    sprite->Width(100.0f);
    engine::GameObject& fading = f.Child("Fading");
    auto* panel = fading.AddComponent<engine::UIPanel>();

    engine::TweenPosition::Begin(o, 0.1f, {60, 0, 0});
    engine::TweenScale::Begin(o, 0.1f, {2, 2});
    engine::TweenRotation::Begin(o, 0.1f, 90.0f);
    engine::TweenWidth::Begin(o, 0.1f, 300.0f);
    engine::TweenColor::Begin(o, 0.1f, engine::Color::Black());
    engine::TweenAlpha::Begin(o, 0.1f, 0.0f);
    // This object has a panel and no sprite, so here the alpha tween must drive the panel.
    engine::TweenAlpha::Begin(fading, 0.1f, 0.5f);
    f.game.RunFrames(1);  // a fifth of the way

    // Each expected value is the start plus a fifth of the distance: x is 10 + 50/5 = 20, scale 1
    // + 1/5 = 1.2, width 100 + 200/5 = 140, and the panel's alpha 1 - 0.5/5 = 0.9.
    EXPECT_NEAR(o.transform().LocalPosition().x, 20.0f, 1e-3f);
    EXPECT_NEAR(o.transform().LocalScale().x, 1.2f, 1e-4f);
    EXPECT_NEAR(o.transform().LocalRotation(), 18.0f, 1e-3f);
    EXPECT_NEAR(sprite->Width(), 140.0f, 1e-3f);
    EXPECT_NEAR(sprite->Color().r, 0.8f, 1e-4f);
    EXPECT_NEAR(sprite->Alpha(), 0.8f, 1e-4f);
    EXPECT_NEAR(panel->Alpha(), 0.9f, 1e-4f);
}

TEST(UITween, TemplatesNameEachKindWithItsSettings) {
    ui_test::UIFixture f;
    // Must exist before the template is loaded, so that errors reported from there on are counted.
    engine::LogCapture log;
    ASSERT_TRUE(engine::TemplateLoader::Load(f.game.Engine(), "Test/Tweened", R"(
<Object name="Tweened">
  <TweenPosition from="0 0" to="10 0 1" duration="0.5" delay="0.1" style="PingPong"
                 method="EaseIn" ignoreTimeScale="false"/>
  <TweenScale from="1 1" to="2 3"/>
  <TweenRotation from="0" to="-360" style="Loop"/>
  <TweenAlpha from="1" to="0"/>
  <TweenColor from="#FF0000" to="#0000FF80"/>
  <TweenWidth from="10" to="20" style="Sideways" method="Wobbly"/>
</Object>)"));
    engine::GameObject* object = f.game.Engine().Instantiate("Test/Tweened");
    ASSERT_NE(object, nullptr);
    const auto* position = object->GetComponent<engine::TweenPosition>();
    EXPECT_EQ(position->To(), (engine::Vector3{10, 0, 1}));
    EXPECT_EQ(position->Duration(), 0.5f);
    EXPECT_EQ(position->Delay(), 0.1f);
    EXPECT_EQ(position->Style(), UITweenStyle::PingPong);
    EXPECT_EQ(position->Method(), engine::UITweenMethod::EaseIn);
    EXPECT_FALSE(position->IgnoreTimeScale());
    EXPECT_EQ(object->GetComponent<engine::TweenScale>()->To(), (engine::Vector2{2, 3}));
    EXPECT_EQ(object->GetComponent<engine::TweenRotation>()->To(), -360.0f);
    EXPECT_EQ(object->GetComponent<engine::TweenRotation>()->Style(), UITweenStyle::Loop);
    EXPECT_EQ(object->GetComponent<engine::TweenAlpha>()->To(), 0.0f);
    // A colour of six digits is opaque; the eight-digit one below ends in 80, which is 128 of 255.
    EXPECT_EQ(object->GetComponent<engine::TweenColor>()->From(), (engine::Color{1, 0, 0, 1}));
    EXPECT_NEAR(object->GetComponent<engine::TweenColor>()->To().a, 128.0f / 255.0f, 1e-6f);
    // Unknown names are reported and leave the defaults.
    const auto* width = object->GetComponent<engine::TweenWidth>();
    EXPECT_EQ(width->To(), 20.0f);
    EXPECT_EQ(width->Style(), UITweenStyle::Once);
    EXPECT_EQ(width->Method(), engine::UITweenMethod::Linear);
    // One error for the style and one for the method of the width tween; the rest of the template
    // must add none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("style = \"Sideways\" is not one of Once, Loop, PingPong"));
}
