// The rope's aim line: where it is shown, and that it ends where the next shot fastens.
#include <gtest/gtest.h>

#include "creature/AimPreview.h"
#include "creature/Tekko.h"
#include "data/PrefsManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "support/LevelGame.h"
#include "support/ScriptedPlayer.h"

namespace {

struct ShownCase {
    int nChoice;
    GameMode eMode;
    int nStageNo;
    bool bShown;
};

TEST(AimPreview, ShownOnTheFirstLevelStagesUntilThePlayerChooses) {
    // On the automatic choice the line shows in Level mode only, up to and including stage
    // AUTO_LEVELS, so both sides of that limit are tried. The choices 1 and 0 overrule mode and
    // stage: 1 shows it even on level 96 and in a quest, 0 hides it even on level 1.
    const ShownCase cases[] = {
        {PrefsManager::AIM_LINE_AUTO, GameMode::Level, 1, true},
        {PrefsManager::AIM_LINE_AUTO, GameMode::Level, AimPreview::AUTO_LEVELS, true},
        {PrefsManager::AIM_LINE_AUTO, GameMode::Level, AimPreview::AUTO_LEVELS + 1, false},
        {PrefsManager::AIM_LINE_AUTO, GameMode::Quest, 1, false},
        {PrefsManager::AIM_LINE_AUTO, GameMode::Weekly, 1, false},
        {1, GameMode::Level, 96, true},
        {1, GameMode::Quest, 40, true},
        {0, GameMode::Level, 1, false},
    };
    for (const ShownCase& c : cases) {
        EXPECT_EQ(AimPreview::IsShown(c.nChoice, c.eMode, c.nStageNo), c.bShown)
            << c.nChoice << " " << static_cast<int>(c.eMode) << " " << c.nStageNo;
    }
}

TEST(AimPreview, EndsWhereTheNextShotFastensAndHidesWhileTheRopeHolds) {
    testing_support::LevelGame g({.nStageNo = 1});
    engine::GameObject* creature = g.Scene().TEKKO();
    ASSERT_NE(creature, nullptr);
    const Tekko& tekko = *creature->GetComponent<Tekko>();
    const engine::LineRenderer& line = *creature->GetComponent<AimPreview>()->lineAim;

    // One press is played out and a few frames follow, so that the creature is active with its
    // rope loose, the state in which the line is drawn.
    g.PressRhythm(25, 0, 1);
    g.RunOutPresses();
    g.Game().RunFrames(3);
    ASSERT_TRUE(tekko.IS_ACTIVE());
    ASSERT_FALSE(tekko.IsGrappling());
    ASSERT_TRUE(line.Enabled());
    // Kept as a copy before the next press, because the line is hidden once the rope holds.
    const engine::Vector3 aimed = line.GetPosition(1);

    g.PressRhythm(10, 0, 1);
    // A single frame, so that the shot leaves from almost the place where the aim was read. More
    // frames would carry the creature on and make the two points differ.
    g.Game().RunFrames(1);
    ASSERT_TRUE(tekko.IsGrappling());
    EXPECT_FALSE(line.Enabled());
    // The creature moved one step between the two frames, and the aim with it.
    const engine::Vector3 fastened = tekko.GrapMark()->transform().Position();
    // 0.6 is the room left on each axis for that one step.
    EXPECT_NEAR(fastened.x, aimed.x, 0.6f);
    EXPECT_NEAR(fastened.y, aimed.y, 0.6f);
}

}  // namespace
