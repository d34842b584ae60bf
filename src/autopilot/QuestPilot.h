// Plays a quest step race after race until its quest is complete: the autopilot finds a plan
// for each race on the map the game draws for it, the race is played out with that plan, and
// the next race (goals in a row, letters still missing) follows on the next map. Where those
// quests meet a map no plan wins, that race is given up and retried on a new map, a few
// times.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "autopilot/AutoPilot.h"
#include "autopilot/HeadlessLevel.h"

struct QuestPilotResult {
    bool bPlayable = false;  // the ladder has the step and its race got ready
    bool bComplete = false;
    QuestProgress quest;          // the step's quest, as its first race began
    std::vector<RopePlan> races;  // the plan of each race played
    LevelOutcome outcome;         // of the last race played
    bool bStuck = false;          // stopped at a race no plan won, after the races played
    AutoPilotResult stuck;        // the search of the last race no plan won
    int nLostRaces = 0;           // races given up and retried, their plans among the races
    int nTimeMax = 0;             // the time of the last race's map
    int nTrials = 0;
};

class QuestPilot {
  public:
    // No step takes more races than this: a quest that does is not winnable as the table has it.
    static constexpr int MAX_RACES = 12;
    static constexpr int MAX_LOST_RACES = 3;

    explicit QuestPilot(AutoPilotSettings settings = {}) : m_settings(std::move(settings)) {}

    QuestPilotResult Solve(int nStep, std::uint32_t nSeed, const std::string& resourceRoot) const;

  private:
    AutoPilotSettings m_settings;
};
