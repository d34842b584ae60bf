/*
 * Checks TwoDecimals against fmt's "{:.2f}", first over a table of literal results and then over
 * 100000 random floats from a fixed seed. The table pins the text for signed zero, ties,
 * infinities and NaN, so a change in both formatters at once would still show.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "app/NumberText.h"

TEST(NumberText, TwoDecimalsPrintsWhatTheGeneralFormatterPrints) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float fValue;
        const char* expected;
    } cases[] = {
        {0.0f, "0.00"},         {-0.0f, "-0.00"},
        {12.34f, "12.34"},      {0.125f, "0.12"},
        {0.375f, "0.38"},       {2.625f, "2.62"},  // exact ties: to even
        {-0.004f, "-0.00"},     {-1.5f, "-1.50"},
        {59.999f, "60.00"},     {1e20f, "100000002004087734272.00"},
        {kInf, "inf"},          {-kInf, "-inf"},
        {std::nanf(""), "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TwoDecimals(c.fValue), c.expected) << c.fValue;
        EXPECT_EQ(TwoDecimals(c.fValue), fmt::format("{:.2f}", c.fValue)) << c.fValue;
    }
    // A race clock's and a speed's worth of values.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> values(-100.0f, 100.0f);
    for (int i = 0; i < 100000; ++i) {
        const float f = values(random);
        // ASSERT stops at the first mismatch, so a broken formatter does not report thousands of
        // failures.
        ASSERT_EQ(TwoDecimals(f), fmt::format("{:.2f}", f)) << f;
    }
}
