// How a quest race stands against its objective: what the step asks, what the race has
// reached so far, and what its end meant for the quest. Plain values, so that a copy of an
// attempt can report it through a pipe.
#pragma once

#include <string>

#include "modes/QuestObjective.h"
#include "modes/QuestType.h"

struct QuestProgress {
    int nStep = 0;  // 0: not a quest race
    QuestType eType = QuestType::None;
    int nTarget = 0;
    bool bTimed = false;                        // the race has a time limit
    int nRace = 0;                              // from 1, within the step
    QuestStatus eStatus = QuestStatus::Normal;  // as the objective is flagged so far
    bool bComplete = false;                     // reached the goal and completed the quest there
    bool bMissed = false;    // reached the goal short of the objective: the quest is lost
    int nStreakAtStart = 0;  // goals in a row before the race
    int nStreak = 0;         // with this race's, once it has reached the goal or been lost
    int nLetters = 0;        // held, those stored before the race among them
    int nLettersAtStart = 0;
    int nLettersOnMap = 0;  // the map's letters that were not held at the start
    int nCoinsOnMap = 0;
    int nCoins = 0;
    int nRopeShots = 0;
    int nCollisions = 0;
    float fTopSpeed = 0.0f;
    float fMinSpeed = 0.0f;
    float fRemain = 0.0f;  // seconds left on a timed race's clock
    float fJumpDist = 0.0f;
    bool bPass = false;     // a jump quest's ring or bar was passed
    bool bTouched = false;  // an obstacle or pole of a jump quest was hit

    // The current step's quest as a new race of it begins: nStreak goals in a row before it.
    static QuestProgress AtStart(int nRace, int nStreak);
    // The letters and coins the map's pickups offer; they are placed a frame after the map.
    void CountMap();
    // The trackers and flags as they are now: the race has ended, at the goal or not.
    void Update(bool bEnded, bool bGoal);

    // The objective's own measure: the streak, the letters held, the top or lowest speed, the
    // coins, the seconds left, the collisions, the rope shots, the jump's distance, or 1 for
    // a passed jump.
    float Reached() const;
    // Reached as the tools print it: a whole number for a count, two decimals for a measure.
    std::string ReachedText() const;
};
