/*
 * Plays the daily wheel through a whole lobby. One test reads the amounts on the labels, spins,
 * waits out the turn and then checks the gold, the wheel's angle, the reward text and the logged
 * event against one another. The reward index is drawn by the wheel, so expectations are worked
 * out from m_nRewardIndex after the spin. The other tests cover the sum of the amounts and a day
 * whose first start is already used up.
 */
#include "data/Attend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "data/DataManager.h"
#include "engine/core/Random.h"
#include "engine/ui/TweenRotation.h"
#include "ui/LobbyFixture.h"

using ui_test::LobbyGame;
using ui_test::Shown;
using ui_test::TextOf;

namespace {

// The wheel's direction from its centre to a segment's label, in degrees (90: straight up).
float DirectionOf(const Attend& attend, int nIndex) {
    const engine::Vector2 centre = attend.twRotate->transform().Position().XY();
    const engine::Vector2 label =
        attend.labelGolds[static_cast<std::size_t>(nIndex)]->transform().Position().XY();
    const float degrees =
        std::atan2(label.y - centre.y, label.x - centre.x) * engine::math::kRad2Deg;
    // atan2 answers between -180 and 180, so a label straight below the centre gives -90 and is
    // returned as 270.
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

}  // namespace

TEST(Attend, TheWheelHoldsTenAmounts) {
    EXPECT_EQ(std::accumulate(Attend::AttendGold.begin(), Attend::AttendGold.end(), 0), 3330);
}

TEST(Attend, TheFirstStartOfADayPaysTheAmountUnderThePointerOnce) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // Seeding comes before the lobby is built, so every pass can be repeated exactly.
        engine::Random::Seed(seed);
        LobbyGame g({.firstStartOfDay = true});
        Attend& attend = *g.Lobby().m_Attend;
        ASSERT_TRUE(attend.IsOpen());
        for (int i = 0; i < Attend::SEGMENTS; ++i) {
            EXPECT_EQ(TextOf(attend.labelGolds[static_cast<std::size_t>(i)].Get()),
                      std::to_string(Attend::AttendGold[static_cast<std::size_t>(i)]));
        }
        EXPECT_NEAR(DirectionOf(attend, 0), 90.0f, 0.01f);
        EXPECT_FALSE(Shown(attend.objCloseBtn.Get()));

        g.Click(*attend.objSpinBtn);
        EXPECT_FALSE(Shown(attend.objSpinBtn.Get()));
        // The turn is waited out in two halves: gold must still be 0 at the middle, and the extra
        // 0.1 s carries the clock past the end.
        g.Seconds(Attend::SPIN_SECONDS * 0.5f);
        EXPECT_EQ(DataManager::instance()->GOLD(), 0);  // still turning
        g.Seconds(Attend::SPIN_SECONDS * 0.5f + 0.1f);

        const int nIndex = attend.m_nRewardIndex;
        const int nGold = Attend::AttendGold[static_cast<std::size_t>(nIndex)];
        EXPECT_EQ(DataManager::instance()->GOLD(), nGold);
        EXPECT_NEAR(DirectionOf(attend, nIndex), 90.0f, 0.01f);
        EXPECT_FLOAT_EQ(attend.twRotate->transform().LocalRotation(), Attend::SpinTarget(nIndex));
        // to_string writes no thousands comma, so 1200 has its text spelled out.
        EXPECT_EQ(TextOf(attend.labelRewardGold.Get()),
                  nGold == 1200 ? "+1,200" : "+" + std::to_string(nGold));
        EXPECT_EQ(g.Events("Attendance", "Gold"), std::vector<std::int64_t>{nGold});

        g.Click(*attend.objCloseBtn);
        EXPECT_FALSE(attend.IsOpen());

        // Back in the lobby the same day: no wheel. A day later: the wheel again.
        CommonManager::instance()->ChangeScene("Lobby");
        g.game.RunFrames(3);
        EXPECT_FALSE(g.Lobby().m_Attend->IsOpen());
        g.game.Clock().Advance(24 * 3600.0);
        CommonManager::instance()->ChangeScene("Lobby");
        g.game.RunFrames(3);
        EXPECT_TRUE(g.Lobby().m_Attend->IsOpen());
    }
}

TEST(Attend, NoWheelWhenTheDaysFirstStartWasTakenBefore) {
    // The start-of-day cross-promotion asked first.
    LobbyGame g({.firstStartOfDay = false});
    EXPECT_FALSE(g.Lobby().m_Attend->IsOpen());
}
