// One leaderboard entry, as the leaderboards hand it to the rank panel.
#pragma once

#include <cstdint>
#include <string>

class cUser {
  public:
    int nRank = 0;            // position on the board, from 1
    std::string strName;      // display name
    std::int64_t nScore = 0;  // the score without its country part
    std::string strCountry;   // two-letter region code
    std::string strPlayerId;  // the game-services player id; nothing fills it yet
};
