// One way of trying a rope plan on a stage: the autopilot asks, the trial plays the stage
// from its start with that plan and says how far the creature got.
#pragma once

#include <vector>

#include "autopilot/QuestProgress.h"
#include "autopilot/RaceAim.h"
#include "autopilot/RopePlan.h"

struct TrialResult {
    bool bFinished = false;  // reached the goal
    bool bDead = false;      // killed (and not spared), or timed out
    float fTime = 0.0f;      // race clock at the end, seconds
    int nFrames = 0;         // frames played
    float fX = 0.0f;         // creature position when the trial stopped
    float fY = 0.0f;
    float fSpeedX = 0.0f;  // its speed then
    float fSpeedY = 0.0f;
    QuestProgress quest;  // a quest race's objective as it stood
};

class StageTrial {
  public:
    virtual ~StageTrial() = default;
    // Plays the stage from the start with the plan until the run ends or nStopFrame.
    virtual TrialResult Run(const RopePlan& plan, int nStopFrame) = 0;
    // The plans the coming trials extend by one shot: a trial may keep the state each of
    // them reaches just after its last release and play only the new shot from there.
    virtual void Anchor(const std::vector<RopePlan>& /*parents*/) {}
    // The x the creature must reach (the finish line).
    virtual float GoalX() const = 0;
    // The frame by which the stage's time limit has surely run out.
    virtual int FrameLimit() const = 0;
    // What a win asks for besides the goal.
    virtual RaceAim Aim() const { return {}; }
};
