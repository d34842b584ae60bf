/*
 * Checks the grid of rhythms, the shots a plan makes of one rhythm, and the shares of a stage's
 * tally, including a merged tally and an empty one.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "autopilot/RhythmSweep.h"

namespace {

TEST(RhythmSweep, TheRhythmsAreTheWholeGridOnce) {
    const std::vector<Rhythm> rhythms = RhythmSweep::Rhythms();
    // 15 press lengths (10 to 80 by 5) times 12 release lengths (5 to 60 by 5) make 180, so 180
    // distinct pairs within those bounds can only be the full grid.
    ASSERT_EQ(rhythms.size(), 180u);
    std::set<std::pair<int, int>> seen;
    for (const Rhythm& r : rhythms) {
        EXPECT_TRUE(r.nPress >= 10 && r.nPress <= 80 && r.nPress % 5 == 0) << r.nPress;
        EXPECT_TRUE(r.nRelease >= 5 && r.nRelease <= 60 && r.nRelease % 5 == 0) << r.nRelease;
        seen.insert({r.nPress, r.nRelease});
    }
    EXPECT_EQ(seen.size(), rhythms.size());
}

TEST(RhythmSweep, APlanRepeatsItsRhythmFromFrameZeroUpToTheLastFrame) {
    struct Case {
        Rhythm rhythm;
        int nLastFrame;
        std::vector<RopeShot> shots;
    };
    // A 30/20 rhythm starts a press every 50 frames, and a press that begins in time keeps its
    // full length even past the last frame, as 100 to 130 does.
    const std::vector<Case> cases = {
        {{30, 20}, 120, {{0, 30}, {50, 80}, {100, 130}}},
        {{30, 20}, 100, {{0, 30}, {50, 80}, {100, 130}}},  // a press on the last frame counts
        {{30, 20}, 99, {{0, 30}, {50, 80}}},
        {{10, 5}, 0, {{0, 10}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RhythmSweep::Plan(c.rhythm, c.nLastFrame).Shots(), c.shots) << c.nLastFrame;
    }
}

TEST(StageSweep, SharesAreOfTheTriedAndOfTheFinished) {
    StageSweep sweep{.nLevel = 4, .nThema = 1, .nTried = 90, .nFinished = 45, .nFiveStar = 9};
    sweep.Add({.nLevel = 4, .nThema = 1, .nTried = 90, .nFinished = 27, .nFiveStar = 3});
    // Merged: 90 + 90 tried, 45 + 27 = 72 finished (72 / 180 = 0.4) and 9 + 3 = 12 with five
    // stars.
    EXPECT_EQ(sweep.nTried, 180);
    EXPECT_FLOAT_EQ(sweep.Share(), 0.4f);
    EXPECT_FLOAT_EQ(sweep.FiveStarShare(), 12.0f / 72.0f);
    // With nothing tried or finished both shares are 0, not the NaN of 0 / 0.
    EXPECT_EQ(StageSweep{}.Share(), 0.0f);
    EXPECT_EQ(StageSweep{}.FiveStarShare(), 0.0f);
}

}  // namespace
