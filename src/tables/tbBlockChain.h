// The blocks that must follow a chain's main block, in order.
#pragma once

#include <array>

class tbBlockChain {
  public:
    static constexpr int SUB_SLOTS = 4;

    int nId = 0;
    int nThema = 0;
    int nMainBlock = 0;
    std::array<int, SUB_SLOTS> nSubBlocks{};  // 0 = no block in that slot
};
