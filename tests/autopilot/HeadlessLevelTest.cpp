// The attempt the play tool and the autopilot play: broken physics never passes for a finish,
// and inputs beyond the stage's time limit neither wrap round nor keep it waiting.
#include <gtest/gtest.h>

#include <limits>

#include "autopilot/HeadlessLevel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/render/Camera.h"
#include "modes/GameScene.h"

namespace {

engine::ScriptedInputEvent Press(int nFrame) {
    return {.frame = nFrame, .bDown = true, .pointer = {}};
}
engine::ScriptedInputEvent Release(int nFrame) {
    return {.frame = nFrame, .bDown = false, .pointer = {}};
}

TEST(HeadlessLevel, ARunWhosePhysicsBreaksDownEndsUnfinished) {
    HeadlessLevel level(1, 0, TEKKO_RESOURCE_DIR);
    ASSERT_TRUE(level.Ready().bReady);
    // The stage's wind, set past anything the stage table may hold.
    engine::GameObject* wind = GameScene::instance()->cameraMain->gameObject().Find("StageWind");
    ASSERT_NE(wind, nullptr);
    wind->SetActive(true);
    wind->GetComponent<engine::AreaEffector2D>()->ForceMagnitude(-3.4e38f);
    engine::LogCapture log;
    const LevelOutcome outcome = level.Play({Press(5), Release(30)});
    EXPECT_TRUE(log.Contains("# the stage's physics broke down; the run ends failed"));
    EXPECT_TRUE(outcome.bEnded);
    EXPECT_FALSE(outcome.bFinished);
    EXPECT_EQ(outcome.nStars, 0);
    EXPECT_EQ(outcome.nGold, 0);
}

TEST(HeadlessLevel, InputsPastTheFrameLimitAreLeftOut) {
    HeadlessLevel level(1, 0, TEKKO_RESOURCE_DIR);
    ASSERT_TRUE(level.Ready().bReady);
    // Stage 1 allows 28 s, and a run gets a second to end.
    EXPECT_EQ(level.FrameLimit(), 29 * HeadlessLevel::FRAMES_PER_SECOND);
    const LevelOutcome idle = level.PlayCopy({});
    ASSERT_FALSE(idle.bEnded);
    for (const int nFrame : {level.FrameLimit() + 1, std::numeric_limits<int>::max() - 100}) {
        SCOPED_TRACE(nFrame);
        const LevelOutcome late = level.PlayCopy({Press(nFrame)});
        EXPECT_FALSE(late.bEnded);
        EXPECT_EQ(late.fTime, 0.0f);
        EXPECT_EQ(late.nFrames, idle.nFrames);
    }
    const LevelOutcome last = level.PlayCopy({Press(level.FrameLimit())});
    EXPECT_GT(last.fTime, 0.0f);
    EXPECT_GT(last.nFrames, level.FrameLimit());
}

}  // namespace
