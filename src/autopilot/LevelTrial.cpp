#include "autopilot/LevelTrial.h"

namespace {

constexpr int kFramesPerSecond = 50;

}  // namespace

LevelTrial::LevelTrial(int nLevel, std::uint32_t nSeed, const std::string& resourceRoot)
    : m_level(nLevel, nSeed, resourceRoot) {}

TrialResult LevelTrial::Run(const RopePlan& plan, int nStopFrame) {
    const LevelOutcome outcome = m_level.PlayCopy(plan.Events(), nStopFrame);
    TrialResult result;
    result.bFinished = outcome.bFinished;
    result.bDead = outcome.bEnded && !outcome.bFinished;
    result.fTime = outcome.fTime;
    result.nFrames = outcome.nFrames;
    result.fX = outcome.vTekko.x;
    result.fY = outcome.vTekko.y;
    result.fSpeedX = outcome.fSpeedX;
    return result;
}

int LevelTrial::FrameLimit() const {
    return (m_level.Ready().nTimeMax + 1) * kFramesPerSecond;
}

LevelOutcome LevelTrial::Replay(const RopePlan& plan) {
    return m_level.PlayCopy(plan.Events());
}
