// The star scale: stars from a rate, and the time each star asks for on a stage.
#include <gtest/gtest.h>

#include "tables/StarScale.h"
#include "tables/tbStage.h"

namespace {

// The other fields of tbStage keep their defaults, since the star scale is checked here through
// the two time bounds alone.
tbStage Rated(int nTimeMax, int nTimeMin) {
    tbStage stage;
    stage.nTimeMax = nTimeMax;
    stage.nTimeMin = nTimeMin;
    return stage;
}

// Turns a finish time into a rate that is 0 at nTimeMax and 1 at nTimeMin: with bounds 28 and 12,
// 20 seconds gives 8 / 16 = 0.5. The bounds must differ, because their span is the divisor.
int StarsOfTime(const tbStage& stage, float fTime) {
    const float fSpan = static_cast<float>(stage.nTimeMax - stage.nTimeMin);
    return StarScale::StarOfRate((static_cast<float>(stage.nTimeMax) - fTime) / fSpan);
}

}  // namespace

TEST(StarScale, StarsAreQuartersOfTheRateAndTheFifthBeatsTheShortestTime) {
    struct Case {
        float fRate;
        int nStars;
    };
    for (const Case c :
         {Case{0.0f, 1}, Case{0.2f, 1}, Case{0.26f, 2}, Case{0.5f, 2}, Case{0.75f, 3},
          Case{0.8f, 4}, Case{1.0f, 4}, Case{1.01f, 5}, Case{3.0f, 5}}) {
        EXPECT_EQ(StarScale::StarOfRate(c.fRate), c.nStars) << c.fRate;
    }
}

TEST(StarScale, EachStarTimeIsWhereThatStarIsWon) {
    for (const tbStage& stage : {Rated(28, 12), Rated(30, 10), Rated(61, 17)}) {
        for (int k = 2; k <= StarScale::MAX_STARS; ++k) {
            const auto fTime = StarScale::StarTime(stage, k);
            ASSERT_TRUE(fTime.has_value()) << k;
            // Probes a hundredth of a second to either side of the limit, as the limit itself
            // still rates one star lower: for 28 and 12, star 3 starts just under 20 seconds.
            EXPECT_GE(StarsOfTime(stage, *fTime - 0.01f), k) << stage.nTimeMax << " " << k;
            EXPECT_LT(StarsOfTime(stage, *fTime + 0.01f), k) << stage.nTimeMax << " " << k;
        }
    }
    const tbStage stage = Rated(28, 12);
    EXPECT_EQ(StarScale::StarTime(stage, 1), 28.0f);  // any finish within the limit
    EXPECT_EQ(StarScale::StarTime(stage, 3), 20.0f);
    EXPECT_EQ(StarScale::StarTime(stage, 5), 12.0f);
    EXPECT_FALSE(StarScale::StarTime(stage, 0).has_value());
    EXPECT_FALSE(StarScale::StarTime(stage, 6).has_value());
}

TEST(StarScale, EqualBoundsLeaveNoFifthStar) {
    // With a span of 0, star 4 falls on the shared bound and star 5 has no time to offer.
    const tbStage stage = Rated(20, 20);
    EXPECT_EQ(StarScale::StarTime(stage, 4), 20.0f);
    EXPECT_FALSE(StarScale::StarTime(stage, 5).has_value());
}
