/*
 * Checks how a label measures, wraps and draws its text, using the text renderer's own
 * measurements as the yardstick. Tests build a fixture with one label, set its properties, then
 * read its size or draw a frame and look at its texture. Sizes are read straight after a setter,
 * with no frame run in between, so the label's measurements have to be current as soon as they are
 * asked for.
 */
#include "engine/ui/UILabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "UIFixture.h"

using engine::UILabel;
using engine::Vector2;

namespace {

struct LabelFixture : ui_test::UIFixture {
    UILabel* label = Child("Label").AddComponent<UILabel>();
    engine::TextRenderer& text = engine::RenderWorld::Get().Text();

    // Draws a whole frame before reading the id, so two calls returning the same id mean that the
    // second frame kept the texture.
    int Draw() {
        engine::RenderWorld::Get().DrawFrame();
        return label->Texture().id;
    }
};

}  // namespace

TEST(UILabel, PrintedSizeIsTheMeasuredTextWithoutItsMarkup) {
    LabelFixture f;
    ASSERT_TRUE(f.text.Available());
    EXPECT_EQ(f.label->PrintedSize(), Vector2(0, 0));

    f.label->FontSize(30);
    f.label->Text("Not enough gold");
    EXPECT_EQ(f.label->PrintedSize(), f.text.Measure("Not enough gold", 30));
    EXPECT_EQ(f.label->Width(), f.label->PrintedSize().x);

    // Runs are measured one by one, so kerning across a colour change may shift a pixel.
    f.label->Text("Speed [FF9292FF]12.50[FFFFFFFF] (Lv3)");
    // The same string with its tags taken out by hand: the width may differ by 2 px, the height
    // not at all.
    const Vector2 plain = f.text.Measure("Speed 12.50 (Lv3)", 30);
    EXPECT_NEAR(f.label->PrintedSize().x, plain.x, 2.0f);
    EXPECT_EQ(f.label->PrintedSize().y, plain.y);

    f.label->Text("two\nlines");
    EXPECT_EQ(f.label->PrintedSize().y, 2 * plain.y);
}

TEST(UILabel, WrapsBetweenWordsToItsMaxWidth) {
    LabelFixture f;
    const std::string words = "A newer version of the game is available in the store";
    f.label->Text(words);
    const Vector2 oneLine = f.label->PrintedSize();
    f.label->MaxWidth(200.0f);
    const Vector2 wrapped = f.label->PrintedSize();
    EXPECT_LE(wrapped.x, 200.0f);
    EXPECT_GE(wrapped.y, 3 * oneLine.y);

    // A word longer than the width stands alone instead of being cut.
    f.label->Text("Incomprehensibilities");
    // The maximum width of 200 is still set from above; a wider result on a single line shows that
    // the word was neither cut nor broken.
    EXPECT_GT(f.label->PrintedSize().x, 200.0f);
    EXPECT_EQ(f.label->PrintedSize().y, oneLine.y);
}

TEST(UILabel, RendersItsTextureOnlyWhenTextSizeOrStyleChange) {
    LabelFixture f;
    f.label->Text("0.00");
    const int first = f.Draw();
    ASSERT_GE(first, 0);
    const Vector2 size = f.label->PrintedSize();

    f.label->Text("0.00");
    f.label->Color(engine::Color::Rgb(0x00FFFF));  // colour tints when drawn
    f.label->Alpha(0.5f);
    f.game.RunFrames(3);
    EXPECT_EQ(f.Draw(), first);
    EXPECT_EQ(f.label->PrintedSize(), size);

    int last = first;
    const std::function<void()> changes[] = {
        [&] { f.label->Text("1.25"); },
        [&] { f.label->FontSize(40); },
        [&] { f.label->Bold(true); },
        [&] { f.label->Alignment(engine::UITextAlignment::Left); },
    };
    // Each change is compared with the texture just before it. The second draw, with nothing
    // changed, must keep the new id, which a label that rendered anew every frame would fail.
    for (const auto& change : changes) {
        change();
        const int now = f.Draw();
        EXPECT_NE(now, last);
        EXPECT_EQ(f.Draw(), now);
        last = now;
    }
}

TEST(UILabel, ASizeSetAfterItsTextHoldsUntilTheTextChanges) {
    LabelFixture f;
    f.label->Text("Not enough gold");
    f.label->Width(500.0f);
    EXPECT_EQ(f.label->Width(), 500.0f);
    // This test sets no font size, so 24 is the label's default. Setting only the width leaves the
    // height as measured.
    EXPECT_EQ(f.label->Height(), f.text.Measure("Not enough gold", 24).y);
    f.label->Text("Gold");
    EXPECT_EQ(f.label->PrintedSize(), f.text.Measure("Gold", 24));
}

TEST(UILabel, WithoutAWindowItsTextureHasThePrintedSize) {
    LabelFixture f;
    f.label->FontSize(30);
    f.label->Text("Not [b]enough[/b] gold\n12.34");
    ASSERT_GE(f.Draw(), 0);
    // A measured width may be fractional, so the texture is rounded up to a whole pixel.
    EXPECT_EQ(f.label->Texture().width, static_cast<int>(std::ceil(f.label->Width())));
    EXPECT_EQ(f.label->Texture().height, static_cast<int>(f.label->Height()));
}
