/*
 * Judges whether stages get harder within each theme. Judge sorts the stages by level and splits
 * them by theme, and JudgeRun walks one theme's run, looking for a stage easier than the hardest
 * before it and correlating share with level. Steady then combines both findings into a verdict.
 */
#include "autopilot/DifficultyTrend.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The rank of each value, ties sharing the mean of their ranks.
std::vector<double> Ranks(const std::vector<double>& values) {
    // Sorts indices instead of values, so each rank can be written back to its value's own
    // position.
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
        // Ranks count from 0. Values 0.5, 0.2, 0.5 get ranks 1.5, 0, 1.5, as the tied pair shares
        // places 1 and 2.
        const double mean = (static_cast<double>(i) + static_cast<double>(j)) / 2.0;
        for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = mean;
        i = j + 1;
    }
    return ranks;
}

double RankCorrelation(const std::vector<double>& xs, const std::vector<double>& ys) {
    const std::vector<double> rx = Ranks(xs), ry = Ranks(ys);
    const double n = static_cast<double>(xs.size());
    double mx = 0.0, my = 0.0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        mx += rx[i] / n;
        my += ry[i] / n;
    }
    double sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        sxy += (rx[i] - mx) * (ry[i] - my);
        sxx += (rx[i] - mx) * (rx[i] - mx);
        syy += (ry[i] - my) * (ry[i] - my);
    }
    // A side without variation would divide by zero. The 0 returned instead is above
    // MAX_RANK_CORRELATION, so a long enough flat run is not steady.
    return sxx == 0.0 || syy == 0.0 ? 0.0 : sxy / std::sqrt(sxx * syy);
}

// Needs a run that is not empty and is in level order.
ThemeTrend JudgeRun(int nThema, const std::vector<StageSweep>& run) {
    ThemeTrend trend;
    trend.nThema = nThema;
    trend.nStages = static_cast<int>(run.size());
    trend.fFirst = run.front().Share();
    trend.fLast = run.back().Share();
    std::vector<double> levels, shares;
    const StageSweep* hardest = nullptr;
    for (const StageSweep& stage : run) {
        levels.push_back(stage.nLevel);
        shares.push_back(stage.Share());
        // Tested before hardest is updated, so a stage is compared only with earlier ones. Shares
        // 0.40, 0.30, 0.36 mark the third stage, since 0.36 exceeds 0.30 + 0.05.
        if (hardest && trend.nRiseLevel == 0 &&
            stage.Share() > hardest->Share() + DifficultyTrend::TOLERANCE) {
            trend.nRiseLevel = stage.nLevel;
            trend.nBelowLevel = hardest->nLevel;
        }
        if (!hardest || stage.Share() < hardest->Share()) hardest = &stage;
    }
    trend.fRankCorrelation = static_cast<float>(RankCorrelation(levels, shares));
    return trend;
}

}  // namespace

bool ThemeTrend::Steady() const {
    // A theme with one or two stages is judged by the rise test alone.
    const bool bFalls = nStages < DifficultyTrend::MIN_STAGES_FOR_CORRELATION ||
                        fRankCorrelation <= DifficultyTrend::MAX_RANK_CORRELATION;
    return nRiseLevel == 0 && bFalls;
}

std::vector<ThemeTrend> DifficultyTrend::Judge(std::vector<StageSweep> stages) {
    std::sort(stages.begin(), stages.end(),
              [](const StageSweep& a, const StageSweep& b) { return a.nLevel < b.nLevel; });
    std::map<int, std::vector<StageSweep>> runs;
    // Appending in sorted order keeps each theme's run in level order, and a theme gets an entry
    // only with its first stage, so no run is empty.
    for (const StageSweep& stage : stages) runs[stage.nThema].push_back(stage);
    std::vector<ThemeTrend> trends;
    for (const auto& [nThema, run] : runs) trends.push_back(JudgeRun(nThema, run));
    return trends;
}
