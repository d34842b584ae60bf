/*
 * Searches depth by depth for a plan of rope shots that finishes a stage. Each depth extends every
 * plan in the beam by one shot for each gap and hold, has the trial play it, and sorts the outcome
 * into a win, a dead end or a candidate for the next depth. Score ranks the candidates and Prune
 * splits them into the new beam and a reserve. The reserves stack up by depth, so a beam that
 * comes out empty is refilled from the latest one that still holds something.
 */
#include "autopilot/AutoPilot.h"

#include <algorithm>
#include <cmath>

#include "autopilot/HeadlessLevel.h"

namespace {

// Two candidates ending closer than this are the same place for the beam.
constexpr float kSamePlace = 0.3f;

bool SamePlace(const TrialResult& a, const TrialResult& b) {
    return std::fabs(a.fX - b.fX) < kSamePlace && std::fabs(a.fY - b.fY) < kSamePlace;
}

}  // namespace

float AutoPilot::Score(const TrialResult& result, float fGoalX, const RaceAim& aim) const {
    const float fSeconds = static_cast<float>(result.nFrames) / HeadlessLevel::FRAMES_PER_SECOND;
    // Low and falling is where pits and spikes are; the look-ahead is too short to see the end
    // of such a fall.
    const float fLow = std::max(0.0f, m_settings.fLowY - result.fY);
    // Falling only multiplies the height missing below fLowY, so above that line it costs nothing.
    // With fLowY 1, a creature at y 0 falling at 5 loses 1 * (1 + 0.2 * 5) = 2.
    const float fFalling = std::max(0.0f, -result.fSpeedY);
    // Past the finish line and still not finished is over it or under it: no better there.
    return std::min(result.fX, fGoalX) + m_settings.fLead * result.fSpeedX -
           m_settings.fPace * aim.PaceWeight() * fSeconds - fLow * (1.0f + 0.2f * fFalling) +
           aim.Credit(result);
}

std::vector<AutoPilot::Candidate> AutoPilot::Prune(std::vector<Candidate> candidates,
                                                   std::vector<Candidate>& spare) const {
    // Best first, so the loop below keeps the highest scorer of each place. Being stable, the sort
    // leaves equal scores in the order they were tried, which keeps the search repeatable.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.fScore > b.fScore; });
    std::vector<Candidate> distinct;
    const std::size_t nKept = static_cast<std::size_t>(m_settings.nBeamWidth);
    const std::size_t nSpare = static_cast<std::size_t>(m_settings.nSpareWidth);
    for (Candidate& candidate : candidates) {
        if (distinct.size() >= nKept + nSpare) break;
        const bool bKnown = std::any_of(
            distinct.begin(), distinct.end(),
            [&](const Candidate& kept) { return SamePlace(kept.result, candidate.result); });
        if (!bKnown) distinct.push_back(std::move(candidate));
    }
    const std::size_t nBeam = std::min(nKept, distinct.size());
    // The tail is moved out before the resize drops those emptied elements.
    spare.assign(std::make_move_iterator(distinct.begin() + static_cast<std::ptrdiff_t>(nBeam)),
                 std::make_move_iterator(distinct.end()));
    distinct.resize(nBeam);
    return distinct;
}

AutoPilotResult AutoPilot::Solve(StageTrial& trial) const {
    AutoPilotResult best;
    std::vector<Candidate> beam = {Candidate{}};
    // What each depth's pruning left out, deepest last.
    std::vector<std::vector<Candidate>> spares;
    const int nFrameLimit = trial.FrameLimit();
    const RaceAim aim = trial.Aim();
    std::vector<int> holds = m_settings.holds;
    if (aim.FewShots())
        holds.insert(holds.end(), m_settings.longHolds.begin(), m_settings.longHolds.end());
    int nDepthsSinceWin = 0;
    // The trial budget is checked only between depths, so the last depth may run past it: a beam
    // of 3 with 5 gaps and 6 holds adds up to 90 trials.
    while (!beam.empty() && best.nTrials < m_settings.nMaxTrials) {
        std::vector<RopePlan> parents;
        for (const Candidate& parent : beam) parents.push_back(parent.plan);
        trial.Anchor(parents);
        std::vector<Candidate> next;
        for (const Candidate& parent : beam) {
            // Gaps count from the last release, or from nFirstPress for the first shot: 5 with gap
            // 2 and hold 8 presses at frame 7 and releases at 15.
            const int nBase =
                parent.plan.Empty() ? m_settings.nFirstPress : parent.plan.LastRelease();
            for (int nGap : m_settings.gaps) {
                for (int nHold : holds) {
                    const RopeShot shot{nBase + nGap, nBase + nGap + nHold};
                    if (shot.nRelease >= nFrameLimit) continue;
                    Candidate child{parent.plan.With(shot), {}, 0.0f};
                    child.result = trial.Run(child.plan, shot.nRelease + m_settings.nLookAhead);
                    ++best.nTrials;
                    if (aim.Credit(child.result) > aim.Credit(best.closest)) {
                        best.closest = child.result;
                    }
                    if (aim.Hopeless(child.result)) {
                        best.result = child.result;
                        return best;
                    }
                    // A finished run is never extended. One that does not meet the aim is dropped
                    // here.
                    if (child.result.bFinished) {
                        if (aim.Won(child.result) &&
                            (!best.bFinished || aim.Better(child.result, best.result))) {
                            best.bFinished = true;
                            best.plan = child.plan;
                            best.result = child.result;
                        }
                    } else if (!child.result.bDead && !aim.Lost(child.result)) {
                        // Until there is a win, the result follows the furthest surviving trial
                        // while the plan stays empty.
                        if (!best.bFinished && child.result.fX > best.result.fX) {
                            best.result = child.result;
                        }
                        child.fScore = Score(child.result, trial.GoalX(), aim);
                        next.push_back(std::move(child));
                    }
                }
            }
        }
        // The counter rises only when a win exists that is not yet enough, and the winning depth
        // itself counts as 1. With nPatience 4 the search therefore returns after four more
        // depths.
        if (best.bFinished &&
            (aim.Enough(best.result) || ++nDepthsSinceWin > m_settings.nPatience)) {
            return best;
        }
        spares.emplace_back();
        beam = Prune(std::move(next), spares.back());
        // A beam that dies out goes on from the best places the deepest depth left out.
        while (beam.empty() && !spares.empty()) {
            std::vector<Candidate>& spare = spares.back();
            const auto nTaken = static_cast<std::ptrdiff_t>(
                std::min(spare.size(), static_cast<std::size_t>(m_settings.nBeamWidth)));
            // Spares are still in score order, so the front holds the best. Taken ones are erased
            // and cannot come back; an empty list leaves the beam empty and is popped, which moves
            // the loop to the depth before.
            beam.assign(std::make_move_iterator(spare.begin()),
                        std::make_move_iterator(spare.begin() + nTaken));
            spare.erase(spare.begin(), spare.begin() + nTaken);
            if (beam.empty()) spares.pop_back();
        }
    }
    return best;
}
