// One numbered stage of the stage table: its theme, blocks, wind and time bounds.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

class tbStage {
  public:
    static constexpr int BLOCK_SLOTS = 6;

    int nLevel = 0;    // play order
    int nStageId = 0;  // identity of the stored best records
    int nThema = 0;
    bool bElectric = false;
    float fWindForce = 0.0f;  // signed; 0 means no wind
    int nTimeMax = 0;         // finish time rated 0
    int nTimeMin = 0;         // finish time rated 1
    int nRankNo = 0;
    // Template slot numbers (1-based within the theme); 0 is an empty slot.
    std::array<int, BLOCK_SLOTS> nBlocks{};
    std::array<std::optional<std::string>, BLOCK_SLOTS> szTraps{};

    // Reads one "szBlock" value, "1207_A" or empty, into a slot. False when the value is
    // not one the table may hold; the slot is then left as it was.
    bool SplitBlock(int nSlot, std::string_view szValue);
};
