#include "autopilot/QuestPilot.h"

#include "autopilot/LevelTrial.h"

namespace {

// Goals in a row and letters are gathered over races: a race lost on the way costs the streak
// or that race's letters, not the quest.
bool LostRaceCanBeRetried(QuestType eType) {
    return eType == QuestType::Success || eType == QuestType::Success_Chain ||
           eType == QuestType::Alphabet;
}

}  // namespace

QuestPilotResult QuestPilot::Solve(int nStep, std::uint32_t nSeed,
                                   const std::string& resourceRoot) const {
    QuestPilotResult result;
    LevelTrial trial(PlayTarget::Quest(nStep), nSeed, resourceRoot);
    result.bPlayable = trial.Playable();
    if (!result.bPlayable) return result;
    result.quest = trial.Quest();
    for (int nRace = 1; nRace <= MAX_RACES; ++nRace) {
        if (nRace > 1 && !trial.NextRace()) break;
        result.nTimeMax = trial.TimeMax();
        const AutoPilotResult found = AutoPilot(m_settings).Solve(trial);
        result.nTrials += found.nTrials;
        RopePlan plan = found.plan;
        if (!found.bFinished) {
            result.stuck = found;
            if (!LostRaceCanBeRetried(result.quest.eType) || result.nLostRaces >= MAX_LOST_RACES) {
                result.bStuck = true;
                break;
            }
            // Given up as a player gives up a map no one could finish: one shot to start the
            // race, and the clock runs out.
            ++result.nLostRaces;
            const int nPress = m_settings.nFirstPress;
            plan = RopePlan({{nPress, nPress + 1}});
        }
        result.races.push_back(plan);
        result.outcome = trial.PlayOut(plan);
        result.bComplete = result.outcome.quest.bComplete;
        if (result.bComplete) break;
    }
    return result;
}
