#include "autopilot/AutoPilot.h"

#include <algorithm>
#include <cmath>

namespace {

// Two candidates ending closer than this are the same place for the beam.
constexpr float kSamePlace = 0.3f;

bool SamePlace(const TrialResult& a, const TrialResult& b) {
    return std::fabs(a.fX - b.fX) < kSamePlace && std::fabs(a.fY - b.fY) < kSamePlace;
}

}  // namespace

float AutoPilot::Score(const TrialResult& result) {
    return result.fX + 0.4f * result.fSpeedX;
}

std::vector<AutoPilot::Candidate> AutoPilot::Prune(std::vector<Candidate> candidates) const {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.fScore > b.fScore; });
    std::vector<Candidate> beam;
    for (Candidate& candidate : candidates) {
        if (static_cast<int>(beam.size()) >= m_settings.nBeamWidth) break;
        const bool bKnown = std::any_of(beam.begin(), beam.end(), [&](const Candidate& kept) {
            return SamePlace(kept.result, candidate.result);
        });
        if (!bKnown) beam.push_back(std::move(candidate));
    }
    return beam;
}

AutoPilotResult AutoPilot::Solve(StageTrial& trial) const {
    AutoPilotResult best;
    std::vector<Candidate> beam = {Candidate{}};
    const int nFrameLimit = trial.FrameLimit();
    while (!beam.empty() && best.nTrials < m_settings.nMaxTrials) {
        std::vector<RopePlan> parents;
        for (const Candidate& parent : beam) parents.push_back(parent.plan);
        trial.Anchor(parents);
        std::vector<Candidate> next;
        for (const Candidate& parent : beam) {
            const int nBase =
                parent.plan.Empty() ? m_settings.nFirstPress : parent.plan.LastRelease();
            for (int nGap : m_settings.gaps) {
                for (int nHold : m_settings.holds) {
                    const RopeShot shot{nBase + nGap, nBase + nGap + nHold};
                    if (shot.nRelease >= nFrameLimit) continue;
                    Candidate child{parent.plan.With(shot), {}, 0.0f};
                    child.result = trial.Run(child.plan, shot.nRelease + m_settings.nLookAhead);
                    ++best.nTrials;
                    if (child.result.bFinished) {
                        if (!best.bFinished || child.result.fTime < best.result.fTime) {
                            best.bFinished = true;
                            best.plan = child.plan;
                            best.result = child.result;
                        }
                    } else if (!child.result.bDead) {
                        if (!best.bFinished && child.result.fX > best.result.fX) {
                            best.result = child.result;
                        }
                        child.fScore = Score(child.result);
                        next.push_back(std::move(child));
                    }
                }
            }
        }
        if (best.bFinished) return best;
        beam = Prune(std::move(next));
    }
    return best;
}
