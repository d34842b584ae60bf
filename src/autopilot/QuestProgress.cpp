/*
 * Takes a snapshot of a quest race from the quest manager, the quest scene and its objective.
 * AtStart fixes what the race begins with, Update refreshes the rest as it runs and ends, and
 * CountMap adds what the map offers. Reached then reduces the snapshot to the one number that
 * matters for the quest type, and ReachedText prints it. All but the last two need the quest scene
 * to exist; those work from the stored fields alone.
 */
#include "autopilot/QuestProgress.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "modes/QuestManager.h"
#include "modes/QuestScene.h"
#include "stage/QuestLetters.h"
#include "tables/TableManager.h"

QuestProgress QuestProgress::AtStart(int nRace, int nStreak) {
    QuestManager* quest = QuestManager::instance();
    QuestProgress progress;
    progress.nStep = quest->nQUEST_STEP();
    progress.eType = quest->eTYPE;
    progress.nTarget = quest->nQUEST_VALUE;
    progress.bTimed = !TableManager::instance()->IsTbQuestTypeFreeTime();
    progress.nRace = nRace;
    progress.nStreakAtStart = nStreak;
    progress.nLettersAtStart = QuestScene::instance()->Objective().LetterCount();
    // Fills the live fields for a race neither ended nor won, which leaves the streak at its
    // starting value.
    progress.Update(false, false);
    return progress;
}

void QuestProgress::CountMap() {
    const engine::Engine& engine = QuestScene::instance()->gameObject().GetEngine();
    nCoinsOnMap = static_cast<int>(engine.FindGameObjectsWithTag("Quest_Coin").size());
    // Marking letters by index means two copies of the same letter count once, and objects whose
    // name gives a negative index are passed over.
    QuestObjective::Letters offered{};
    for (const engine::GameObject* letter : engine.FindGameObjectsWithTag("Quest_Alphabet")) {
        const int nIndex = AlphabetIndexOf(letter->Name());
        if (nIndex >= 0) offered[static_cast<std::size_t>(nIndex)] = true;
    }
    // Only letters still missing are counted: with two different letters on the map and one of
    // them already held, the result is 1.
    const QuestObjective::Letters& held = QuestScene::instance()->Objective().HeldLetters();
    nLettersOnMap = 0;
    for (std::size_t i = 0; i < offered.size(); ++i) nLettersOnMap += offered[i] && !held[i];
}

// The streak is worked out from nStreakAtStart, not from its last value, so repeated calls do not
// add up. Starting from 2, it stays 2 while the race runs, becomes 3 at a goal and 0 when the race
// ends without one.
void QuestProgress::Update(bool bEnded, bool bGoal) {
    const QuestScene* scene = QuestScene::instance();
    const QuestObjective& objective = scene->Objective();
    const QuestManager* quest = QuestManager::instance();
    eStatus = objective.Status();
    // The scene's flag counts only together with a goal, so a race still running or lost is never
    // marked complete.
    bComplete = bGoal && scene->LAST_COMPLETE();
    // Short of the objective at the goal, the objective is flagged failed; a streak or
    // letters not finished yet are not.
    bMissed = bGoal && !bComplete && eStatus == QuestStatus::Fail;
    // Every goal counts toward a streak, whatever the quest; every loss starts it again.
    nStreak = bGoal ? nStreakAtStart + 1 : bEnded ? 0 : nStreakAtStart;
    nLetters = objective.LetterCount();
    nCoins = objective.Coins();
    nRopeShots = objective.RopeShots();
    nCollisions = objective.Collisions();
    fTopSpeed = objective.MaxSpeed();
    fMinSpeed = objective.MinSpeed();
    fRemain = objective.Remaining();
    fJumpDist = objective.JumpDistance();
    bPass = quest->IS_PASS;
    bTouched = quest->IS_FAIL;
}

float QuestProgress::Reached() const {
    switch (eType) {
        case QuestType::Success:
        case QuestType::Success_Chain:
            return static_cast<float>(nStreak);
        case QuestType::Alphabet:
            return static_cast<float>(nLetters);
        case QuestType::Speed_Over:
        case QuestType::Speed_JustMax:
            return fTopSpeed;
        case QuestType::Speed_Limit:
            // Never measured before the first seconds are past: nothing reached yet.
            return fMinSpeed > fTopSpeed ? 0.0f : fMinSpeed;
        case QuestType::Coin:
        case QuestType::Coin_Just:
            return static_cast<float>(nCoins);
        case QuestType::FastRun:
            // Time below zero is reported as nothing left.
            return std::max(fRemain, 0.0f);
        case QuestType::CollisionMin:
            return static_cast<float>(nCollisions);
        case QuestType::Rope_Over:
        case QuestType::Rope_Limit:
            return static_cast<float>(nRopeShots);
        case QuestType::Jump_Long:
            return fJumpDist;
        // These have no amount to measure, so the answer is 1 or 0: passed and never touched, or
        // not.
        case QuestType::Jump_High:
        case QuestType::Jump_Ring:
            return bPass && !bTouched ? 1.0f : 0.0f;
        default:
            return 0.0f;
    }
}

// Speeds, times and distances keep two decimals, as in 12.50. The other types hold whole numbers,
// so the cast to int loses nothing and 3.0 prints as 3.
std::string QuestProgress::ReachedText() const {
    switch (eType) {
        case QuestType::Speed_Over:
        case QuestType::Speed_JustMax:
        case QuestType::Speed_Limit:
        case QuestType::FastRun:
        case QuestType::Jump_Long:
            return fmt::format("{:.2f}", Reached());
        default:
            return fmt::format("{}", static_cast<int>(Reached()));
    }
}
