// The autopilot's trials on a real stage: each one plays the stage headless from its start.
#pragma once

#include <cstdint>
#include <string>

#include "autopilot/HeadlessLevel.h"
#include "autopilot/StageTrial.h"

class LevelTrial : public StageTrial {
  public:
    LevelTrial(int nLevel, std::uint32_t nSeed, const std::string& resourceRoot);

    // Whether the stage exists and its attempt gets ready to play.
    bool Playable() const { return m_level.Ready().bReady; }
    int TimeMax() const { return m_level.Ready().nTimeMax; }

    TrialResult Run(const RopePlan& plan, int nStopFrame) override;
    float GoalX() const override { return m_level.Ready().fFinishX; }
    int FrameLimit() const override;

    // The plan played to its end, the way the play tool plays it.
    LevelOutcome Replay(const RopePlan& plan);

  private:
    // Every trial plays a copy of this attempt.
    HeadlessLevel m_level;
};
