#include "tables/StarScale.h"

#include <algorithm>
#include <cmath>

#include "tables/tbStage.h"

namespace {
// Each star from the second to the fourth takes this share of the stage's time span.
constexpr float kStarShare = 0.25f;
}  // namespace

int StarScale::StarOfRate(float fRate) {
    return std::clamp(static_cast<int>(std::ceil(fRate / kStarShare)), 1, MAX_STARS);
}

std::optional<float> StarScale::StarTime(const tbStage& stage, int nStars) {
    if (nStars < 1 || nStars > MAX_STARS) return std::nullopt;
    const float fMax = static_cast<float>(stage.nTimeMax);
    const float fMin = static_cast<float>(stage.nTimeMin);
    if (nStars == 1) return fMax;
    if (fMax <= fMin) {
        // No span to rate within: at the bound is full marks short of the fifth star.
        if (nStars == MAX_STARS) return std::nullopt;
        return fMin;
    }
    return fMax - static_cast<float>(nStars - 1) * kStarShare * (fMax - fMin);
}
