// One leaderboard as the game keeps it: its id on the game services, how its scores read,
// the player's own entry and the entries downloaded so far.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "data/cUser.h"

// How a board's scores are shown.
enum class RankType { Point = 0, Star = 1, Distance = 2, Score = 3, Tilex = 4 };
enum class eLoadStatus { None = 0, Request = 1, Loaded = 2 };

class cRank {
  public:
    std::string szId;
    RankType eType = RankType::Point;
    std::int64_t nInitValue = 0;  // no score yet
    cUser myInfo;
    std::map<int, cUser> Ranks;  // by rank, from 1
    bool bMaxDowned = false;     // the last page came back short: nothing more to load
};
