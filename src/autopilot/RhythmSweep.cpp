/*
 * Scores a stage by playing fixed rope rhythms through it and counting how the runs end. Measure
 * makes one level ready, stretches each rhythm into a plan over the level's frame limit and hands
 * its events to PlayCopy. Only counts are kept, and the shares are worked out from them when
 * asked.
 */
#include "autopilot/RhythmSweep.h"

#include <limits>

#include "autopilot/HeadlessLevel.h"
#include "modes/GameSettings.h"
#include "tables/StarScale.h"
#include "tables/tbStage.h"

namespace {

constexpr int kPressFirst = 10, kPressLast = 80;
constexpr int kReleaseFirst = 5, kReleaseLast = 60;
constexpr int kRhythmStep = 5;

// A stage no rhythm finished has a five-star share of 0 instead of a division by zero.
float Ratio(int nPart, int nWhole) {
    return nWhole == 0 ? 0.0f : static_cast<float>(nPart) / static_cast<float>(nWhole);
}

}  // namespace

float StageSweep::Share() const {
    return Ratio(nFinished, nTried);
}

float StageSweep::FiveStarShare() const {
    return Ratio(nFiveStar, nFinished);
}

// Summed counts weigh every run alike: 1 of 2 and 1 of 8 give 2 of 10, a share of 0.2.
void StageSweep::Add(const StageSweep& other) {
    nTried += other.nTried;
    nFinished += other.nFinished;
    nFiveStar += other.nFiveStar;
}

std::vector<Rhythm> RhythmSweep::Rhythms() {
    std::vector<Rhythm> rhythms;
    for (int nPress = kPressFirst; nPress <= kPressLast; nPress += kRhythmStep) {
        for (int nRelease = kReleaseFirst; nRelease <= kReleaseLast; nRelease += kRhythmStep) {
            rhythms.push_back({nPress, nRelease});
        }
    }
    return rhythms;
}

// The two lengths must add up to more than zero, or the loop never ends. Held 10 and free 5 with
// nLastFrame 30, the shots are 0-10, 15-25 and 30-40, the last release falling past nLastFrame.
RopePlan RhythmSweep::Plan(Rhythm rhythm, int nLastFrame) {
    std::vector<RopeShot> shots;
    for (int nPress = 0; nPress <= nLastFrame; nPress += rhythm.nPress + rhythm.nRelease) {
        shots.push_back({nPress, nPress + rhythm.nPress});
    }
    return RopePlan(std::move(shots));
}

std::optional<StageSweep> RhythmSweep::Measure(int nLevel, const std::vector<Rhythm>& rhythms,
                                               const std::string& resourceRoot) {
    // The play tool's seed, so that a rhythm's input file replays the same run there.
    HeadlessLevel level(PlayTarget::Level(nLevel), 0, resourceRoot);
    if (!level.Ready().bReady) return std::nullopt;
    StageSweep sweep;
    sweep.nLevel = nLevel;
    sweep.nThema = GameSettings::instance()->pSTAGE()->nThema;
    for (const Rhythm& rhythm : rhythms) {
        // Only how the run ends counts: the result panels after it are not played out.
        const LevelOutcome outcome = level.PlayCopy(Plan(rhythm, level.FrameLimit()).Events(),
                                                    std::numeric_limits<int>::max());
        // Counted before the outcome is looked at, so that nFiveStar <= nFinished <= nTried holds.
        ++sweep.nTried;
        if (!outcome.bFinished) continue;
        ++sweep.nFinished;
        if (outcome.nStars >= StarScale::MAX_STARS) ++sweep.nFiveStar;
    }
    return sweep;
}
