#include "autopilot/LevelTrial.h"

#include <algorithm>

namespace {

TrialResult ToResult(const LevelOutcome& outcome) {
    TrialResult result;
    result.bFinished = outcome.bFinished;
    result.bDead = outcome.bEnded && !outcome.bFinished;
    result.fTime = outcome.fTime;
    result.nFrames = outcome.nFrames;
    result.fX = outcome.vTekko.x;
    result.fY = outcome.vTekko.y;
    result.fSpeedX = outcome.vSpeed.x;
    result.fSpeedY = outcome.vSpeed.y;
    result.quest = outcome.quest;
    return result;
}

// A save point after a plan has played every frame up to its last release, that one
// included; input for later frames still reaches it as if given from the start.
int PauseFrame(const RopePlan& plan) {
    return plan.Empty() ? 0 : plan.LastRelease() + 1;
}

}  // namespace

LevelTrial::LevelTrial(PlayTarget target, std::uint32_t nSeed, const std::string& resourceRoot)
    : m_level(target, nSeed, resourceRoot) {}

RaceAim LevelTrial::Aim() const {
    return Quest().nStep != 0 ? RaceAim(Quest(), GoalX()) : RaceAim();
}

TrialResult LevelTrial::Run(const RopePlan& plan, int nStopFrame) {
    const auto anchor = std::find_if(m_anchors.begin(), m_anchors.end(), [&](const Anchored& a) {
        return plan.Extends(a.plan) && plan.Shots().back().nPress >= PauseFrame(a.plan);
    });
    if (anchor == m_anchors.end()) return ToResult(m_level.PlayCopy(plan.Events(), nStopFrame));
    const RopePlan shot({plan.Shots().back()});
    return ToResult(anchor->point->Try(shot.Events(), nStopFrame));
}

void LevelTrial::Anchor(const std::vector<RopePlan>& parents) {
    std::vector<Anchored> next;
    for (const RopePlan& parent : parents) {
        const auto same = std::find_if(m_anchors.begin(), m_anchors.end(), [&](const Anchored& a) {
            return a.point && a.plan.Shots() == parent.Shots();
        });
        if (same != m_anchors.end()) {
            next.push_back(std::move(*same));
            continue;
        }
        // Without a save point its trials play from the start: slower, the same result.
        if (auto point = SavePoint::Fork(m_level, parent.Events(), PauseFrame(parent))) {
            next.push_back({parent, std::move(point)});
        }
    }
    m_anchors = std::move(next);
}

LevelOutcome LevelTrial::Replay(const RopePlan& plan) {
    return m_level.PlayCopy(plan.Events());
}

LevelOutcome LevelTrial::PlayOut(const RopePlan& plan) {
    // The save points hold this race; the next one starts from where this one leaves.
    m_anchors.clear();
    return m_level.Play(plan.Events());
}
