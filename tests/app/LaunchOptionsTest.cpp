/*
 * Tests ParseLaunchOptions with accepted command lines and with a table of rejected ones. On
 * success it returns the options; on failure it returns nothing and puts a message in the error
 * string, which each case shares and which the second half therefore clears before every call.
 */
#include <gtest/gtest.h>

#include "app/LaunchOptions.h"

TEST(LaunchOptions, ParsesOptionsAndRejectsBadUsage) {
    std::string error;
    const auto ok = ParseLaunchOptions({"--headless", "--frames", "12", "--seed", "7"}, error);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->headless);
    EXPECT_EQ(ok->frames, 12);
    EXPECT_EQ(ok->seed, 7u);
    EXPECT_EQ(ParseLaunchOptions({"--profile", "bob_2"}, error)->profile, "bob_2");
    EXPECT_EQ(ParseLaunchOptions({"--level", "96"}, error)->level, 96);
    EXPECT_TRUE(ParseLaunchOptions({"--weekly"}, error)->weekly);
    EXPECT_TRUE(ParseLaunchOptions({"--level", "5", "--autoplay"}, error)->autoplay);
    EXPECT_TRUE(ParseLaunchOptions({"--weekly", "--autoplay"}, error)->autoplay);
    EXPECT_EQ(ParseLaunchOptions({"--panel", "characters"}, error)->panel, "characters");
    // --multi chooses the online race panel by itself. Naming that same panel as well is allowed,
    // while another one is refused in the table below.
    for (const auto& args : {std::vector<std::string>{"--multi"},
                             std::vector<std::string>{"--multi", "--panel", "multi"}}) {
        const auto multi = ParseLaunchOptions(args, error);
        ASSERT_TRUE(multi);
        EXPECT_TRUE(multi->multi);
        EXPECT_EQ(multi->panel, "multi");
    }
    // The address is kept as written, including the port and the closing slash.
    EXPECT_EQ(
        ParseLaunchOptions({"--matchmaker", "http://games.example:80/"}, error)->matchmakerUrl,
        "http://games.example:80/");
    EXPECT_EQ(ParseLaunchOptions({"--services", "http://127.0.0.1:7781"}, error)->servicesUrl,
              "http://127.0.0.1:7781");

    // Each message is a fragment that must occur in the error, so the full wording may grow around
    // it. Numbers must fill the whole argument, as "5x" and "3rd" show, and 99999999999 exceeds 32
    // bits. Options that each pick a stage or mode exclude one another.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "whole number"},
        {{"--frames", "5x"}, "whole number"},
        {{"--seed", "99999999999"}, "--seed takes"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"--profile", "../elsewhere"}, "--profile takes"},
        {{"--profile", ""}, "--profile takes"},
        {{"--level", "0"}, "--level takes a stage number from 1 to 96"},
        {{"--level", "97"}, "--level takes"},
        {{"--level", "3rd"}, "--level takes"},
        {{"--level", "3", "--weekly"}, "give one of them"},
        {{"--multi", "--level", "3"}, "give one of them"},
        {{"--multi", "--panel", "level"}, "--multi opens the online race panel; leave out --panel"},
        {{"--autoplay"}, "--autoplay needs --level N, --weekly or --multi"},
        {{"--panel", "shop"},
         "--panel takes level, characters, options, multi, weekly, stars or quests, not 'shop'"},
        {{"--matchmaker", "127.0.0.1:7780"}, "--matchmaker: the URL starts with http://"},
        {{"--matchmaker", "http://host:99999"}, "no port from 1 to 65535"},
        {{"--matchmaker", "http://a b"}, "has no host name or address"},
        {{"--services", "https://boards.example"}, "--services: the URL starts with http://"},
    };
    for (const auto& [args, message] : bad) {
        // Otherwise the text from the previous row could satisfy the search when this call set
        // none.
        error.clear();
        EXPECT_FALSE(ParseLaunchOptions(args, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}
