#include <gtest/gtest.h>

#include "autopilot/AutoPilot.h"

namespace {

// A stage that only counts rope holds: a shot held between nMinHold and nMaxHold frames
// carries the creature forward by its length, any other shot kills it.
class HoldStage : public StageTrial {
  public:
    HoldStage(int nMinHold, int nMaxHold, float fGoalX)
        : m_nMinHold(nMinHold), m_nMaxHold(nMaxHold), m_fGoalX(fGoalX) {}

    TrialResult Run(const RopePlan& plan, int nStopFrame) override {
        ++m_nRuns;
        TrialResult result;
        for (const RopeShot& shot : plan.Shots()) {
            const int nHold = shot.nRelease - shot.nPress;
            // Comparing addresses tells the first shot from later ones of equal length. The first
            // shot itself still scores its distance; any shot after it kills. The default of -1
            // matches no shot released after its press.
            const bool bAfterDeadEnd =
                &shot != &plan.Shots().front() &&
                plan.Shots().front().nRelease - plan.Shots().front().nPress == m_nDeadEndHold;
            if (nHold < m_nMinHold || nHold > m_nMaxHold || bAfterDeadEnd) {
                result.bDead = true;
                break;
            }
            result.fX += static_cast<float>(nHold);
            if (result.fX >= m_fGoalX) {
                result.bFinished = true;
                result.nFrames = shot.nRelease;
                break;
            }
        }
        // A death takes the stop frame too; the release frame of the last shot is reported just
        // for a finish.
        if (!result.bFinished) result.nFrames = nStopFrame;
        result.fTime = static_cast<float>(result.nFrames) / 50.0f;
        return result;
    }
    float GoalX() const override { return m_fGoalX; }
    int FrameLimit() const override { return 3000; }
    int Runs() const { return m_nRuns; }
    // A first shot held this long looks best but leaves no shot that does not kill.
    void DeadEnd(int nHold) { m_nDeadEndHold = nHold; }

  private:
    int m_nMinHold;
    int m_nMaxHold;
    float m_fGoalX;
    int m_nRuns = 0;
    int m_nDeadEndHold = -1;
};

TEST(AutoPilotTest, FindsAPlanThatOnlyUsesSafeHolds) {
    // No three safe holds can reach the goal, since 3 * 30 = 90, so four shots are the least
    // possible. With holds of 28, three give 84 and the fourth 112.
    HoldStage stage(15, 30, 100.0f);
    const AutoPilotResult result = AutoPilot().Solve(stage);
    ASSERT_TRUE(result.bFinished);
    EXPECT_EQ(result.nTrials, stage.Runs());
    for (const RopeShot& shot : result.plan.Shots()) {
        const int nHold = shot.nRelease - shot.nPress;
        EXPECT_GE(nHold, 15);
        EXPECT_LE(nHold, 30);
    }
    // Four of the longest safe holds (28) reach 100 sooner than any other way.
    EXPECT_EQ(result.plan.Shots().size(), 4u);
}

TEST(AutoPilotTest, ABeamThatDiesOutGoesOnFromWhatItLeftOut) {
    HoldStage stage(8, 60, 100.0f);
    stage.DeadEnd(50);
    AutoPilotSettings settings;
    // With a single place in the beam, the 50-frame opening can crowd out all other openings, so
    // the search has to return to one it had set aside.
    settings.nBeamWidth = 1;
    const AutoPilotResult result = AutoPilot(settings).Solve(stage);
    ASSERT_TRUE(result.bFinished);
    // The longest safe hold is 60 and the goal is 100, so a finished plan has at least two shots
    // and front() is valid.
    const RopeShot first = result.plan.Shots().front();
    EXPECT_NE(first.nRelease - first.nPress, 50);
}

TEST(AutoPilotTest, SameStageSamePlan) {
    HoldStage first(15, 30, 100.0f);
    HoldStage second(15, 30, 100.0f);
    EXPECT_EQ(AutoPilot().Solve(first).plan.ToInputText(),
              AutoPilot().Solve(second).plan.ToInputText());
}

TEST(AutoPilotTest, GivesUpWhenEveryShotKills) {
    // A hold of 200 would pass the goal in one shot, so this relies on the search trying no hold
    // from 200 to 300 frames.
    HoldStage stage(200, 300, 100.0f);
    const AutoPilotResult result = AutoPilot().Solve(stage);
    EXPECT_FALSE(result.bFinished);
    EXPECT_TRUE(result.plan.Empty());
}

TEST(AutoPilotTest, InputTextListsPressesAndReleases) {
    const RopePlan plan({{5, 20}, {24, 50}});
    EXPECT_EQ(plan.ToInputText(), "5 press\n20 release\n24 press\n50 release\n");
}

}  // namespace
