// The autopilot's trials on a real stage: each one plays a copy of a ready attempt, from a
// save point of the plan it extends when there is one, else from the stage's start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "autopilot/HeadlessLevel.h"
#include "autopilot/SavePoint.h"
#include "autopilot/StageTrial.h"

class LevelTrial : public StageTrial {
  public:
    LevelTrial(int nLevel, std::uint32_t nSeed, const std::string& resourceRoot);

    // Whether the stage exists and its attempt gets ready to play.
    bool Playable() const { return m_level.Ready().bReady; }
    int TimeMax() const { return m_level.Ready().nTimeMax; }

    TrialResult Run(const RopePlan& plan, int nStopFrame) override;
    void Anchor(const std::vector<RopePlan>& parents) override;
    float GoalX() const override { return m_level.Ready().fFinishX; }
    int FrameLimit() const override { return m_level.FrameLimit(); }

    // The plan played to its end, the way the play tool plays it.
    LevelOutcome Replay(const RopePlan& plan);

  private:
    struct Anchored {
        RopePlan plan;
        std::unique_ptr<SavePoint> point;  // just after the plan's last release
    };

    // Every trial plays a copy of this attempt.
    HeadlessLevel m_level;
    std::vector<Anchored> m_anchors;
};
