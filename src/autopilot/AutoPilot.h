// Finds a rope plan that finishes a stage: a beam search over the next shot's timing. Each
// candidate is tried by playing the stage again from its start, so the search needs nothing
// from the game but its trials, and the plan it returns replays exactly.
#pragma once

#include <vector>

#include "autopilot/RopePlan.h"
#include "autopilot/StageTrial.h"

struct AutoPilotSettings {
    int nFirstPress = 5;                            // the scene takes a few frames to get ready
    std::vector<int> gaps = {1, 4, 8, 14, 22, 32};  // frames from a release to the next press
    std::vector<int> holds = {6, 10, 15, 21, 28, 36, 46, 60};  // frames the rope is held
    int nLookAhead = 30;  // frames watched after a release before a candidate is judged
    int nBeamWidth = 3;
    int nMaxTrials = 20000;
};

struct AutoPilotResult {
    bool bFinished = false;
    RopePlan plan;
    TrialResult result;  // of the plan played to its end; unfinished, the furthest trial
    int nTrials = 0;
};

class AutoPilot {
  public:
    explicit AutoPilot(AutoPilotSettings settings = {}) : m_settings(std::move(settings)) {}

    AutoPilotResult Solve(StageTrial& trial) const;

  private:
    struct Candidate {
        RopePlan plan;
        TrialResult result;
        float fScore = 0.0f;
    };

    // Progress, with a little credit for speed so that of two equal places the one still
    // moving forward wins.
    static float Score(const TrialResult& result);
    // Keeps the best nBeamWidth candidates that do not end in the same place.
    std::vector<Candidate> Prune(std::vector<Candidate> candidates) const;

    AutoPilotSettings m_settings;
};
