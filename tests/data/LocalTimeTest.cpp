/*
 * Checks the text form in which moments are stored. Moments are written and read back, and other
 * accepted forms are parsed and then written again, so expectations are plain texts that hold in
 * any time zone. Refused input must come back as an empty optional.
 */
#include <gtest/gtest.h>

#include <optional>

#include "data/LocalTime.h"

TEST(LocalTime, MomentTextReadsBackAsWritten) {
    for (double tMoment : {1'522'577'291.0, 1'800'000'000.0, 1'800'043'199.0, 1'800'000'000.75}) {
        const std::string text = LocalTime::DateTimeText(tMoment);
        // Every field has a fixed width: 10 for the date, 8 for the time, 2 for AM or PM and two
        // spaces make 22.
        EXPECT_EQ(text.size(), 22u) << text;
        const std::optional<double> back = LocalTime::Parse(text);
        ASSERT_TRUE(back) << text;
        // Fractions of a second are not written, so 1,800,000,000.75 reads back as 1,800,000,000.
        EXPECT_EQ(*back, static_cast<double>(static_cast<long long>(tMoment))) << text;
    }
}

TEST(LocalTime, ReadsTheUsualFormsAndRefusesTheRest) {
    const std::optional<double> t = LocalTime::Parse("04/01/2018 10:08:11 AM");
    ASSERT_TRUE(t);
    EXPECT_EQ(LocalTime::DateTimeText(*t), "04/01/2018 10:08:11 AM");
    EXPECT_EQ(LocalTime::DateText(*t), "2018-04-01");

    struct Case {
        const char* text;
        const char* asWritten;  // nullptr: refused
    };
    // Without AM or PM the hour runs on 24 hours, so 22 is accepted; with PM, 13 is refused. A
    // date alone means midnight, and anything left over after a valid form refuses the whole text.
    const Case cases[] = {
        {"4/1/2018 10:08:11 pm", "04/01/2018 10:08:11 PM"},
        {"04/01/2018 12:00:00 AM", "04/01/2018 12:00:00 AM"},
        {"04/01/2018 22:08:11", "04/01/2018 10:08:11 PM"},
        {"2018-04-01", "04/01/2018 12:00:00 AM"},
        {"2018-04-01T22:08:11", "04/01/2018 10:08:11 PM"},
        {"02/29/2020 01:00:00 AM", "02/29/2020 01:00:00 AM"},
        {"02/29/2019 01:00:00 AM", nullptr},
        {"13/01/2018 10:08:11 AM", nullptr},
        {"04/01/2018 13:08:11 PM", nullptr},
        {"04/01/2018 10:08:61 AM", nullptr},
        {"04/01/2018 10:08:11 AMX", nullptr},
        {"2018-04-01 extra", nullptr},
        {"", nullptr},
        {"yesterday", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<double> parsed = LocalTime::Parse(c.text);
        if (c.asWritten == nullptr) {
            EXPECT_FALSE(parsed) << c.text;
        } else {
            ASSERT_TRUE(parsed) << c.text;
            EXPECT_EQ(LocalTime::DateTimeText(*parsed), c.asWritten) << c.text;
        }
    }
}
