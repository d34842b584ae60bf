// Finds a rope plan that finishes a stage: a beam search over the next shot's timing. Each
// candidate is a whole plan that the trial plays as from the stage's start (it may begin at a
// save point of the plan the candidate extends), so the search needs nothing from the game
// but its trials, and the plan it returns replays exactly. Candidates are ranked by progress
// for the time taken, and by what they did for the trial's aim (a quest's objective); when
// every candidate of a depth dies, the search goes on from the best ones an earlier depth
// left out.
#pragma once

#include <vector>

#include "autopilot/RopePlan.h"
#include "autopilot/StageTrial.h"

struct AutoPilotSettings {
    int nFirstPress = 5;                               // the scene takes a few frames to get ready
    std::vector<int> gaps = {2, 6, 12, 20, 32};        // frames from a release to the next press
    std::vector<int> holds = {8, 13, 20, 28, 38, 50};  // frames the rope is held
    // Held as well when the aim wants few shots: a long swing goes furthest on one.
    std::vector<int> longHolds = {65, 80, 100};
    int nLookAhead = 30;  // frames watched after a release before a candidate is judged
    // The score of a candidate: where it is, plus fLead seconds of its forward speed, less
    // fPace units per second it took, less the height it is under fLowY.
    float fLead = 0.4f;
    float fPace = 4.0f;
    float fLowY = 1.0f;
    int nBeamWidth = 3;
    int nSpareWidth = 6;  // candidates of each depth kept in reserve, for a beam that dies out
    // Depths searched on after the first win that is not all the aim would like.
    int nPatience = 4;
    int nMaxTrials = 8000;
};

struct AutoPilotResult {
    bool bFinished = false;  // reached the goal as the aim asks
    RopePlan plan;
    TrialResult result;   // of the plan played to its end; unfinished, the furthest trial
    TrialResult closest;  // the trial that did most for the aim, won or not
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

    // Progress for the time taken, with a little credit for speed so that of two equal
    // places the one still moving forward wins, and the aim's credit.
    float Score(const TrialResult& result, float fGoalX, const RaceAim& aim) const;
    // Keeps the best nBeamWidth candidates that do not end in the same place, and the next
    // nSpareWidth as spare.
    std::vector<Candidate> Prune(std::vector<Candidate> candidates,
                                 std::vector<Candidate>& spare) const;

    AutoPilotSettings m_settings;
};
