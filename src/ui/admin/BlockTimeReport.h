// The makers' report of block crossing times: for every block of the first MAX_THEMA themes,
// its table time beside the time measured in admin play, how far apart they are and how many
// crossings were measured, in columns of LINES lines.
#pragma once

#include <string>

class BlockTimeReport {
  public:
    static constexpr int MAX_THEMA = 4;
    static constexpr int LINES = 34;

    // Also stores each block's measured count as its admin count.
    static std::string Build();
};
