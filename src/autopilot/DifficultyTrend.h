// Whether stages get harder as they come: within each theme, taken in level order, the
// finishing share of the rhythm sweep falls steadily. Steadily means two things: no stage
// finishes more than a small tolerance above the hardest stage of its theme before it (so
// that a player never meets a stage clearly easier than one already behind), and the shares
// fall with the level as a whole (a rank correlation of at most MAX_RANK_CORRELATION; a run
// that stays level does not pass).
#pragma once

#include <vector>

#include "autopilot/RhythmSweep.h"

struct ThemeTrend {
    int nThema = 0;
    int nStages = 0;
    float fFirst = 0.0f;  // shares of the theme's first and last stage
    float fLast = 0.0f;
    // Spearman's rank correlation of share against level; 0 when either does not vary.
    float fRankCorrelation = 0.0f;
    // The first stage that finishes clearly more often than one before it, 0 if none, with
    // that earlier stage.
    int nRiseLevel = 0;
    int nBelowLevel = 0;

    bool Steady() const;
};

class DifficultyTrend {
  public:
    // A rise of at most this share over an earlier stage is noise, not an easier stage: nine
    // of the 180 rhythms.
    static constexpr float TOLERANCE = 0.05f;
    static constexpr float MAX_RANK_CORRELATION = -0.8f;
    // Fewer stages than this in a theme say nothing about a trend.
    static constexpr int MIN_STAGES_FOR_CORRELATION = 3;

    // One trend per theme measured, themes in ascending order; stages in any order.
    static std::vector<ThemeTrend> Judge(std::vector<StageSweep> stages);
};
