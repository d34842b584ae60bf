/*
 * Checks which analytics events AnalyticsHelper sends and how they are written to disk. The first
 * test runs a table of stored version numbers against the level and quest events, and the second
 * reads the event file back line by line.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "data/PrefsManager.h"
#include "services/AnalyticsHelper.h"
#include "services/ServicesFixture.h"

using services_test::ServicesGame;

// With 0 stored, a first stage or step of 1 stores 20304, while 5 leaves the 0. Events go out only
// for 20301, 20302 and 20303, and their names carry the stored number: 20301 gives Level_20301 and
// Quest_20301. The neighbours 20300 and 20304 send nothing.
TEST(AnalyticsHelper, VersionNamedEventsOnlyForTheCountedBuilds) {
    struct Case {
        int stored;  // DB_APK_VERSION_* before
        int first;   // stage or step
        const char* level;
        const char* quest;
        int storedAfter;
    };
    for (const Case c : {Case{0, 1, nullptr, nullptr, 20304}, Case{0, 5, nullptr, nullptr, 0},
                         Case{20300, 3, nullptr, nullptr, 20300},
                         Case{20301, 3, "Level_20301", "Quest_20301", 20301},
                         Case{20302, 1, "Level_20302", "Quest_20302", 20302},
                         Case{20303, 9, "Level_20303", "Quest_20303", 20303},
                         Case{20304, 2, nullptr, nullptr, 20304}}) {
        // A new game for each case, so the event list holds only what this case sent.
        ServicesGame g;
        PrefsManager::APK_VERSION_LEVEL(c.stored);
        PrefsManager::APK_VERSION_QUEST(c.stored);
        AnalyticsHelper::Level_LevelUp(c.first);
        AnalyticsHelper::Quest_StepUp(c.first, 4);
        const auto& events = g.Analytics().Events();
        ASSERT_EQ(events.size(), c.level ? 2u : 0u) << c.stored << " " << c.first;
        EXPECT_EQ(PrefsManager::APK_VERSION_LEVEL(), c.storedAfter);
        EXPECT_EQ(PrefsManager::APK_VERSION_QUEST(), c.storedAfter);
        // With no events expected, the indexing below would run past the end of an empty list.
        if (!c.level) continue;
        EXPECT_EQ(events[0].name, c.level);
        EXPECT_EQ(events[1].name, c.quest);
        EXPECT_EQ(events[1].parameters,
                  (platform::AnalyticsParameters{{"Step", std::int64_t{c.first}},
                                                 {"Thema", std::int64_t{4}}}));
    }
}

TEST(AnalyticsHelper, EventsAreJsonLinesInTheDataFolder) {
    ServicesGame g;
    AnalyticsHelper::Weekly_Reward(10000, "Kim \"K\"");
    AnalyticsHelper::Play_Multi_Start("KR", "US");
    // The file is read while the game is still running, so each event must be on disk by the time
    // its call returns.
    std::ifstream in(g.Analytics().File());
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_NE(first.find(R"("event":"Weekly_Reward")"), std::string::npos) << first;
    EXPECT_NE(first.find(R"("Gold":10000)"), std::string::npos) << first;
    // The quotes in the name have to be escaped, or the line would no longer be valid JSON.
    EXPECT_NE(first.find(R"("Name":"Kim \"K\"")"), std::string::npos) << first;
    EXPECT_NE(second.find(R"("parameters":{"Country1":"KR","Country2":"US"})"), std::string::npos)
        << second;
}
