// One stage block design of the block table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class tbBlock {
  public:
    // The block's part in a chain: a JoinSub block may only follow its chain's main block.
    enum class eJOIN { None = 0, JoinMain = 1, JoinSub = 2 };

    static constexpr int START_GRADE = 9;  // the grade of a theme's start block

    int nId = 0;
    float fTimeSec = 0.0f;  // expected crossing time
    int nGrade = 0;
    int nThema = 0;
    bool bMulti = false;  // usable in online races
    // Modulo 100 the template slot within the theme; chains compare the full number.
    int nBlockNo = 0;
    std::optional<std::string> szTraps;
    eJOIN eJoin = eJOIN::None;
    int nAdminCount = 0;  // crossing times recorded by the admin tools

    // Reads the "szBlock" value, "12_R2" or empty. False when the value is not one the
    // table may hold; the record is then left as it was.
    bool SplitBlock(std::string_view szValue);
};
