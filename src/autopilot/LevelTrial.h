// The autopilot's trials on a real stage or quest race: each one plays a copy of a ready
// attempt, from a save point of the plan it extends when there is one, else from the race's
// start. A quest step's races come one after another: once a race's plan is found it is
// played out here, and the trials go on to the next race.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "autopilot/HeadlessLevel.h"
#include "autopilot/SavePoint.h"
#include "autopilot/StageTrial.h"

class LevelTrial : public StageTrial {
  public:
    LevelTrial(PlayTarget target, std::uint32_t nSeed, const std::string& resourceRoot);
    LevelTrial(int nLevel, std::uint32_t nSeed, const std::string& resourceRoot)
        : LevelTrial(PlayTarget::Level(nLevel), nSeed, resourceRoot) {}

    // Whether the stage exists and its attempt gets ready to play.
    bool Playable() const { return m_level.Ready().bReady; }
    int TimeMax() const { return m_level.Ready().nTimeMax; }
    // The quest of the race ready to play, as it begins; none on a stage.
    const QuestProgress& Quest() const { return m_level.Ready().quest; }

    TrialResult Run(const RopePlan& plan, int nStopFrame) override;
    void Anchor(const std::vector<RopePlan>& parents) override;
    float GoalX() const override { return m_level.Ready().fFinishX; }
    int FrameLimit() const override { return m_level.FrameLimit(); }
    RaceAim Aim() const override;

    // The plan played to its end, the way the play tool plays it.
    LevelOutcome Replay(const RopePlan& plan);
    // The same, on the attempt itself: the race is over, and the next may follow.
    LevelOutcome PlayOut(const RopePlan& plan);
    // The quest's next race, as HeadlessLevel::NextRace.
    bool NextRace() { return m_level.NextRace(); }

  private:
    struct Anchored {
        RopePlan plan;
        std::unique_ptr<SavePoint> point;  // just after the plan's last release
    };

    // Every trial plays a copy of this attempt.
    HeadlessLevel m_level;
    std::vector<Anchored> m_anchors;
};
