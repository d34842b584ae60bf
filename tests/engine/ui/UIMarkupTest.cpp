/*
 * Feeds marked-up strings to the parser and compares the runs of text, colour and boldness that
 * come out, then checks that stripping the same kind of markup leaves just the readable text. A
 * table drives the parsing test, and the printer below makes a mismatch in it readable.
 */
#include "engine/ui/UIMarkup.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::UIMarkup;
using engine::UITextRun;

namespace engine {
// It stands in the run's own namespace because GoogleTest finds it by argument-dependent lookup;
// elsewhere a failure would not use it.
void PrintTo(const UITextRun& run, std::ostream* os) {
    *os << '"' << run.text << "\" rgba(" << run.color.r << ',' << run.color.g << ',' << run.color.b
        << ',' << run.color.a << ')' << (run.bold ? " bold" : "");
}
}  // namespace engine

namespace {

constexpr Color kWhite = Color::White();
constexpr Color kRed = Color::Rgb(0xFF0000);
constexpr Color kGreen = Color::Rgb(0x00FF00);
constexpr Color kPink = Color::Rgb(0xFF9292);

}  // namespace

// In an eight-digit tag the last two digits are the alpha: 80 is 128, hence 128/255. In
// "[[ff0000]x]" the first bracket opens no valid tag, so it stays as white text, and the tag right
// after it still counts.
TEST(UIMarkup, ParsesColourRunsAndShowsMalformedTagsAsText) {
    struct Case {
        const char* text;
        std::vector<UITextRun> runs;
    };
    const Case cases[] = {
        {"", {}},
        {"plain", {{"plain", kWhite}}},
        {"[ff0000]red[-] white", {{"red", kRed}, {" white", kWhite}}},
        {"[FF9292FF]3.25[FFFFFFFF] (Lv7)", {{"3.25", kPink}, {" (Lv7)", kWhite}}},
        {"[ff000080]half", {{"half", kRed.WithAlpha(128 / 255.0f)}}},
        // Nesting: each [-] undoes the colour set last.
        {"a[ff0000]b[00ff00]c[-]d[-]e",
         {{"a", kWhite}, {"b", kRed}, {"c", kGreen}, {"d", kRed}, {"e", kWhite}}},
        // An unclosed colour lasts to the end; a [-] with nothing to undo is dropped.
        {"[ff0000]to the end", {{"to the end", kRed}}},
        {"[-]x[-]", {{"x", kWhite}}},
        {"[b]bold[/b] thin", {{"bold", kWhite, true}, {" thin", kWhite}}},
        // Not tags: wrong length, not hex, unknown words, no closing bracket.
        {"[ff00]x", {{"[ff00]x", kWhite}}},
        {"[gg0000]x", {{"[gg0000]x", kWhite}}},
        {"[i]x[u]", {{"[i]x[u]", kWhite}}},
        {"a [ff0000", {{"a [ff0000", kWhite}}},
        {"[[ff0000]x]", {{"[", kWhite}, {"x]", kRed}}},
        {"line\n[00ff00]two", {{"line\n", kWhite}, {"two", kGreen}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIMarkup::Parse(c.text), c.runs) << c.text;
    }
}

TEST(UIMarkup, StripLeavesThePrintedText) {
    EXPECT_EQ(UIMarkup::Strip("Speed [FF9292FF]12.50[FFFFFFFF] (Lv3)"), "Speed 12.50 (Lv3)");
    // Known tags vanish even when nested, while "[x]" is no tag and stays in the text.
    EXPECT_EQ(UIMarkup::Strip("[b][ff0000]![-][/b] [x]"), "! [x]");
}
