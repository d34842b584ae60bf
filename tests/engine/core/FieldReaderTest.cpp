/*
 * Checks how text fields are turned into numbers, flags, vectors, point lists and colours, and
 * what happens when the text is bad. A field is parsed when it is asked for, so errors are logged
 * by the reading call and not by the constructor. A refused field costs one error line and yields
 * the caller's default, or an empty result for lists and colours.
 */
#include <gtest/gtest.h>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"

using engine::FieldReader;

TEST(FieldReader, ReadsValuesAndKeepsDefaultsOnBadText) {
    engine::LogCapture log;
    FieldReader f({{"n", "42"},
                   {"x", "-1.5"},
                   {"flag", "true"},
                   {"pos", "1, 2"},
                   {"pos3", "1 2 3"},
                   {"path", "0 0; 1 0 ;1 1;"},
                   {"tint", "#FF800080"},
                   {"badInt", "4x"},
                   {"badPos", "1"},
                   {"badPath", "0 0; 1"},
                   {"badTint", "orange"}},
                  "Prefabs/Test:Root");
    EXPECT_EQ(f.Int("n"), 42);
    EXPECT_FLOAT_EQ(f.Float("x"), -1.5f);
    EXPECT_TRUE(f.Bool("flag"));
    EXPECT_EQ(f.Vec2("pos"), (engine::Vector2{1, 2}));
    // The same two numbers serve as a Vec3, with z filled in as 0.
    EXPECT_EQ(f.Vec3("pos"), (engine::Vector3{1, 2, 0}));
    EXPECT_EQ(f.Vec3("pos3"), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(f.Points("path"), (std::vector<engine::Vector2>{{0, 0}, {1, 0}, {1, 1}}));
    const auto tint = f.Rgba("tint");
    ASSERT_TRUE(tint);
    EXPECT_FLOAT_EQ((*tint)[0], 1.0f);
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR((*tint)[3], 128 / 255.0f, 1e-6);
    EXPECT_EQ(f.Int("missing", 7), 7);
    // Everything so far, the missing field included, must have logged nothing. The four bad fields
    // below then account for the whole count of 4.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    EXPECT_EQ(f.Int("badInt", 3), 3);
    EXPECT_EQ(f.Vec2("badPos", {9, 9}), (engine::Vector2{9, 9}));
    // One bad point spoils the list: the good point 0 0 is dropped along with the lone 1.
    EXPECT_TRUE(f.Points("badPath").empty());
    EXPECT_FALSE(f.Rgba("badTint"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains("Prefabs/Test:Root : field badInt = \"4x\" is not a whole number"));
}

// Numbers past what physics and drawing can take are refused like unreadable ones: one line
// naming the field, and the default kept.
TEST(FieldReader, NumbersMustBeFiniteAndWithinRange) {
    struct Case {
        const char* text;
        bool usable;
        const char* line;
    };
    const Case cases[] = {
        {"10000", true, ""},
        {"-10000", true, ""},
        {"10000.5", false, "field v: 10000.5 is out of range [-10000, 10000]"},
        {"1e39", false, "field v: 1e+39 is out of range"},  // beyond a float as well
        {"-3.4e38", false, "field v: -3.4e+38 is out of range"},
        {"inf", false, "field v: inf is not finite"},
        {"nan", false, "field v: nan is not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        const FieldReader f({{"v", c.text}, {"pair", std::string("1 ") + c.text}}, "T:Root");
        // The default 7 is not among the texts, so a result other than 7 means that the text was
        // accepted.
        EXPECT_EQ(f.Float("v", 7.0f) != 7.0f, c.usable);
        EXPECT_EQ(f.Vec2("pair", {7, 7}) != (engine::Vector2{7, 7}), c.usable);
        EXPECT_EQ(f.Points("pair").size(), c.usable ? 1u : 0u);
        EXPECT_EQ(f.Floats("pair").size(), c.usable ? 2u : 0u);
        // Four reads were made, Float, Vec2, Points and Floats, and each refuses the bad number
        // with a line of its own.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.usable ? 0 : 4);
        if (!c.usable) {
            EXPECT_TRUE(log.Contains(c.line)) << log.Lines()[0].text;
        }
    }
    engine::LogCapture log;
    const FieldReader f({{"n", "10001"}, {"m", "-10000"}}, "T:Root");
    EXPECT_EQ(f.Int("n", 3), 3);
    // The limits themselves are allowed, for whole numbers as for the others.
    EXPECT_EQ(f.Int("m", 3), -10000);
    EXPECT_TRUE(log.Contains("field n: 10001 is out of range [-10000, 10000]"));
}

// A shape's outline is triangulated in time growing with the square of its points: a list
// past the limit is refused whole instead of hanging the game.
TEST(FieldReader, PointListsHaveAMostLength) {
    // Makes "0 0;1 0;2 0;" and so on. The largest x is 1024, well inside the allowed range, so
    // only the length of the list can get it refused.
    auto list = [](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += std::to_string(i) + " 0;";
        return text;
    };
    engine::LogCapture log;
    const FieldReader f(
        {{"most", list(FieldReader::kMaxPoints)}, {"more", list(FieldReader::kMaxPoints + 1)}},
        "T:Root");
    EXPECT_EQ(f.Points("most").size(), FieldReader::kMaxPoints);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(f.Points("more").empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("T:Root : field more holds 1025 points, more than 1024"));
}
