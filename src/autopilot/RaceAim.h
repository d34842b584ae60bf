// What the autopilot pursues in a race besides the goal: nothing more on a stage, the
// objective on a quest race (its coins and letters, a speed, many or few rope shots, few
// collisions, time to spare, a jump). It judges the trials for the search: which are lost
// already, which reached the goal as the objective asks, which of those need no bettering,
// and what the objective adds to the score of a candidate still on its way.
#pragma once

#include "autopilot/QuestProgress.h"

struct TrialResult;

class RaceAim {
  public:
    // A stage's: the goal, as soon as may be.
    RaceAim() = default;
    // A quest race's, from the quest as the race begins and the x of its goal.
    RaceAim(const QuestProgress& quest, float fGoalX)
        : m_eType(quest.eType), m_nTarget(quest.nTarget), m_fGoalX(fGoalX) {}

    // The objective is broken: no later shot can mend it.
    bool Lost(const TrialResult& result) const;
    // No plan can meet the objective on this map: it has fewer coins than the target.
    bool Hopeless(const TrialResult& result) const;
    // At the goal with the quest complete, or, for goals in a row and letters, going on.
    bool Won(const TrialResult& result) const;
    // A win the search need not try to better: letters are gathered over several races, and
    // a race ought to take every new one its map offers.
    bool Enough(const TrialResult& result) const;
    // Of two wins, whether a is the better: more new letters, else the sooner.
    bool Better(const TrialResult& a, const TrialResult& b) const;
    // What a candidate on its way has done for the objective, in the units of the search's
    // score (a unit of progress to the goal).
    float Credit(const TrialResult& result) const;
    // How much the seconds a candidate took count against it: less where the objective asks
    // for rope shots rather than haste.
    float PaceWeight() const;
    // The objective limits the rope shots: each must carry the creature far.
    bool FewShots() const { return m_eType == QuestType::Rope_Limit; }

  private:
    QuestType m_eType = QuestType::None;
    int m_nTarget = 0;
    float m_fGoalX = 0.0f;
};
