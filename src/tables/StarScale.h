// The one star scale of the level mode: a finish earns one to five stars by its rate on the
// stage, and each star has a time to beat. The result screen, the race screen and the level
// list all count stars this way.
#pragma once

#include <optional>

class tbStage;

class StarScale {
  public:
    static constexpr int MAX_STARS = 5;

    // Stars for a rate (0 at the stage's longest time, 1 at its shortest): a quarter of the
    // span per star from the first, and the fifth for beating the shortest time.
    static int StarOfRate(float fRate);
    // The time a finish must stay under for at least nStars (the first star: at most the
    // time limit); none when no finish on this stage earns that many.
    static std::optional<float> StarTime(const tbStage& stage, int nStars);
};
