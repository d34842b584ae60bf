// The board list the game services keep (resources/Data/boards.json, which tekko-server reads
// at start): every board any install of the game opens, those of older first installs
// included, with its order and the values the game reports to it.
#pragma once

#include <nlohmann/json.hpp>

// [{"id", "higherIsBetter", "min", "max"}, ...] by id, from the stage table loaded now.
// Builds gRankManager's list for each first-install build that gives other ids; the list of
// the newest is left in place.
nlohmann::json ServiceBoardList();
