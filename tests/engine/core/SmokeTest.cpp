/*
 * Checks that running three frames moves the engine's frame counter to three.
 */
#include <gtest/gtest.h>

#include "support/HeadlessGame.h"

TEST(EngineSmoke, RunsFrames) {
    testing_support::HeadlessGame game;
    game.RunFrames(3);
    EXPECT_EQ(game.Engine().TimeNow().frameCount, 3);
}
