#include "autopilot/RaceAim.h"

#include <algorithm>

#include "autopilot/StageTrial.h"

namespace {

// What each step toward an objective is worth against progress to the goal: a pickup the
// length of a few swings, so that the beam turns aside for it; a unit of top speed or a
// rope shot less than a swing, so that it still moves on.
constexpr float kPickup = 12.0f;
constexpr float kSpeed = 4.0f;
constexpr float kRopeShot = 2.0f;
constexpr float kCollision = 6.0f;
constexpr float kPass = 20.0f;
// An exact top speed is aimed at the middle of its whole unit, away from the next one.
constexpr float kJustMargin = 0.5f;
// Each unit a candidate is ahead of its rope shots' share of the way, counted against it:
// a plan that gets near the goal on few shots has to finish with too few.
constexpr float kAheadOfShots = 2.0f;
constexpr float kRopePace = 0.25f;

int NewLetters(const QuestProgress& quest) {
    return quest.nLetters - quest.nLettersAtStart;
}

}  // namespace

bool RaceAim::Lost(const TrialResult& result) const {
    return m_eType != QuestType::None &&
           (result.quest.eStatus == QuestStatus::Fail || result.quest.bMissed);
}

bool RaceAim::Hopeless(const TrialResult& result) const {
    const bool bCoins = m_eType == QuestType::Coin || m_eType == QuestType::Coin_Just;
    return bCoins && result.quest.nCoinsOnMap < m_nTarget;
}

bool RaceAim::Won(const TrialResult& result) const {
    return result.bFinished && !Lost(result);
}

bool RaceAim::Enough(const TrialResult& result) const {
    if (!Won(result)) return false;
    if (m_eType != QuestType::Alphabet || result.quest.bComplete) return true;
    return NewLetters(result.quest) >= result.quest.nLettersOnMap;
}

bool RaceAim::Better(const TrialResult& a, const TrialResult& b) const {
    if (m_eType == QuestType::Alphabet && NewLetters(a.quest) != NewLetters(b.quest)) {
        return NewLetters(a.quest) > NewLetters(b.quest);
    }
    return a.fTime < b.fTime;
}

float RaceAim::Credit(const TrialResult& result) const {
    const QuestProgress& quest = result.quest;
    const float fTarget = static_cast<float>(m_nTarget);
    switch (m_eType) {
        case QuestType::Alphabet:
            return kPickup * static_cast<float>(NewLetters(quest));
        case QuestType::Coin:
        case QuestType::Coin_Just:
            return kPickup * static_cast<float>(std::min(quest.nCoins, m_nTarget));
        case QuestType::Speed_Over:
            return kSpeed * std::min(quest.fTopSpeed, fTarget + 1.0f);
        case QuestType::Speed_JustMax:
            return kSpeed * std::min(quest.fTopSpeed, fTarget + kJustMargin);
        case QuestType::Rope_Over: {
            const int nShots = std::min(quest.nRopeShots, m_nTarget);
            const float fShare = m_fGoalX * static_cast<float>(nShots) / std::max(fTarget, 1.0f);
            return kRopeShot * static_cast<float>(nShots) -
                   kAheadOfShots * std::max(0.0f, result.fX - fShare);
        }
        case QuestType::CollisionMin:
            return -kCollision * static_cast<float>(quest.nCollisions);
        case QuestType::Jump_High:
        case QuestType::Jump_Ring:
            return quest.bPass ? kPass : 0.0f;
        default:
            return 0.0f;
    }
}

float RaceAim::PaceWeight() const {
    return m_eType == QuestType::Rope_Over || m_eType == QuestType::Rope_Limit ? kRopePace : 1.0f;
}
