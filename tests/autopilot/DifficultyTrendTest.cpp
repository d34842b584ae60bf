/*
 * Checks how finish counts per stage are turned into one verdict per theme. The tests build sweeps
 * by hand, pass them to DifficultyTrend::Judge and read back the trend: its first and last share,
 * its rank correlation, and the level that rises too far together with the harder level it is
 * measured against. Judge is called without any set-up, so each case stands alone.
 */
#include <gtest/gtest.h>

#include "autopilot/DifficultyTrend.h"

namespace {

// Stages of one theme at levels 1, 2, ... with these finished counts out of 100.
std::vector<StageSweep> ThemeRun(int nThema, const std::vector<int>& finished) {
    std::vector<StageSweep> run;
    for (std::size_t i = 0; i < finished.size(); ++i) {
        // With 100 tries the finished count reads as a percentage: 70 is a share of 0.70.
        run.push_back({.nLevel = static_cast<int>(i) + 1,
                       .nThema = nThema,
                       .nTried = 100,
                       .nFinished = finished[i],
                       .nFiveStar = 0});
    }
    return run;
}

TEST(DifficultyTrend, ARunPassesWhenItFallsAndNoStageRisesPastTheTolerance) {
    struct Case {
        const char* what;
        std::vector<int> finished;
        bool bSteady;
        int nRiseLevel;
        int nBelowLevel;
    };
    // Each row gives the counts, whether the run is steady, then the level that rises and the
    // level it is compared with, 0 and 0 if there is none. A rise of 4 points passes and one of 6
    // doesn't: in the slow climb, 24 is within reach of the low of 20, but 26 at level 5 is not. A
    // run can also fail with no rise to name, when it is level or climbs overall.
    const std::vector<Case> cases = {
        {"falling", {90, 70, 50, 30, 10}, true, 0, 0},
        {"noise within the tolerance", {90, 70, 74, 50, 54, 30}, true, 0, 0},
        {"ties at the bottom", {80, 40, 0, 0, 0}, true, 0, 0},
        // The first rise past the tolerance is named, against the hardest stage before it.
        {"an easy stage late", {90, 40, 60, 30, 80}, false, 3, 2},
        // Measured against the hardest stage before it, not the one just before.
        {"a slow climb past an earlier low", {90, 20, 24, 24, 26, 10}, false, 5, 2},
        {"level", {50, 50, 50, 50}, false, 0, 0},
        {"rising by steps within the tolerance", {50, 54, 50, 54, 50, 54}, false, 0, 0},
        {"two stages say nothing of a trend", {60, 64}, true, 0, 0},
        {"one stage", {60}, true, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<ThemeTrend> trends = DifficultyTrend::Judge(ThemeRun(2, c.finished));
        ASSERT_EQ(trends.size(), 1u) << c.what;
        const ThemeTrend& trend = trends[0];
        EXPECT_EQ(trend.nThema, 2) << c.what;
        EXPECT_EQ(trend.nStages, static_cast<int>(c.finished.size())) << c.what;
        EXPECT_EQ(trend.Steady(), c.bSteady) << c.what;
        EXPECT_EQ(trend.nRiseLevel, c.nRiseLevel) << c.what;
        EXPECT_EQ(trend.nBelowLevel, c.nBelowLevel) << c.what;
        // These are the shares of the first and last level, not the highest and lowest.
        EXPECT_FLOAT_EQ(trend.fFirst, c.finished.front() / 100.0f) << c.what;
        EXPECT_FLOAT_EQ(trend.fLast, c.finished.back() / 100.0f) << c.what;
    }
}

TEST(DifficultyTrend, RankCorrelationOfShareAgainstLevel) {
    // Only the order of the shares counts, not the size of the steps: 90, 80, 10 falls unevenly
    // and still gives a full -1.
    EXPECT_FLOAT_EQ(DifficultyTrend::Judge(ThemeRun(1, {90, 80, 10}))[0].fRankCorrelation, -1.0f);
    EXPECT_FLOAT_EQ(DifficultyTrend::Judge(ThemeRun(1, {10, 20, 30}))[0].fRankCorrelation, 1.0f);
    // Tied shares share their rank: ranks 2, 0.5, 0.5 against 0, 1, 2.
    EXPECT_NEAR(DifficultyTrend::Judge(ThemeRun(1, {30, 0, 0}))[0].fRankCorrelation, -0.866f,
                1e-3f);
    // With all shares tied the ranks have no spread, so a correlation would divide by zero; the
    // result must be 0 instead.
    EXPECT_EQ(DifficultyTrend::Judge(ThemeRun(1, {30, 30, 30}))[0].fRankCorrelation, 0.0f);
}

TEST(DifficultyTrend, EachThemeIsJudgedOnItsOwnStagesInLevelOrder) {
    // Interleaved themes, given out of order: theme 1 at levels 1, 3, 5 falls; theme 3 at
    // levels 2, 4, 6 has an easy stage last.
    std::vector<StageSweep> stages;
    // Level 5 comes first in the list, so a first share of 0.9 for theme 1 proves that the stages
    // were sorted by level.
    for (const auto& [nLevel, nThema, nFinished] :
         {std::tuple{5, 1, 20}, {2, 3, 60}, {1, 1, 90}, {6, 3, 90}, {3, 1, 50}, {4, 3, 30}}) {
        stages.push_back({.nLevel = nLevel,
                          .nThema = nThema,
                          .nTried = 100,
                          .nFinished = nFinished,
                          .nFiveStar = 0});
    }
    const std::vector<ThemeTrend> trends = DifficultyTrend::Judge(stages);
    ASSERT_EQ(trends.size(), 2u);
    EXPECT_EQ(trends[0].nThema, 1);
    EXPECT_TRUE(trends[0].Steady());
    EXPECT_FLOAT_EQ(trends[0].fFirst, 0.9f);
    EXPECT_FLOAT_EQ(trends[0].fLast, 0.2f);
    EXPECT_EQ(trends[1].nThema, 3);
    EXPECT_FALSE(trends[1].Steady());
    // The stage's real level is reported, not its place within the theme: theme 3 has shares 0.6,
    // 0.3, 0.9, and its third stage is level 6.
    EXPECT_EQ(trends[1].nRiseLevel, 6);
    EXPECT_EQ(trends[1].nBelowLevel, 4);
    EXPECT_TRUE(DifficultyTrend::Judge({}).empty());
}

}  // namespace
