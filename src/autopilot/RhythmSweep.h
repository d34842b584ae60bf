// A blind player's measure of how hard a stage is: a fixed set of rope rhythms (hold the
// button so many frames, let it go so many, over and over from the attempt's first frame),
// each played through the stage the way "tekko-tool play" plays it. The more a stage asks for
// timing of its own, the fewer rhythms reach its goal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "autopilot/RopePlan.h"

struct Rhythm {
    int nPress = 0;    // frames the button is held
    int nRelease = 0;  // frames it is free before the next press
};

struct StageSweep {
    int nLevel = 0;
    int nThema = 0;
    int nTried = 0;
    int nFinished = 0;  // reached the goal within the time limit
    int nFiveStar = 0;  // of those, with every star

    // The finishing share: finished over tried.
    float Share() const;
    // The five-star share of the finished runs.
    float FiveStarShare() const;
    // The counts of another sweep of the same stage added in.
    void Add(const StageSweep& other);
};

class RhythmSweep {
  public:
    // Held 10, 15, ..., 80 frames and free 5, 10, ..., 60 frames: 15 x 12 = 180 rhythms,
    // from a quick tapping to slow, long swings.
    static std::vector<Rhythm> Rhythms();
    // The rhythm from frame 0, with presses up to nLastFrame.
    static RopePlan Plan(Rhythm rhythm, int nLastFrame);
    // The rhythms played on stage nLevel of the tables under resourceRoot, as a new player;
    // none when the stage cannot be played.
    static std::optional<StageSweep> Measure(int nLevel, const std::vector<Rhythm>& rhythms,
                                             const std::string& resourceRoot);
};
