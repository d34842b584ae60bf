// A player's progress as the game keeps it in a data folder, written and read the game's own
// way (protected values with their check), for tests that run the game itself on the folder.
// No engine may run meanwhile: each call runs one of its own on the folder for its time.
#pragma once

#include <string>

namespace testing_support {

struct SavedPlayer {
    int nLevel = 0;
    int nGold = 0;
    // The online race record of a grade against one other player.
    int nRaces = 0;
    int nWins = 0;
    int nDraws = 0;

    // Stores the level and the gold of a player in folder's store; the folder is free for a
    // game again afterwards.
    static void Write(const std::string& folder, int nLevel, int nGold);
    // What the game would read from folder; the record is the one of nGrade.
    static SavedPlayer Read(const std::string& folder, int nGrade);
};

}  // namespace testing_support
