// One kind of quest objective: how its races run and where their maps come from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modes/QuestType.h"

class tbQuestType {
  public:
    QuestType eType = QuestType::None;
    std::optional<std::string> szName;  // in the current language, when the table has it
    bool bFreeTime = false;             // no time limit
    bool bBlockValue = false;           // the target counts per block of the map
    bool bNoTimeItem = false;           // time items do not save a run at the limit
    int nSuccess = 0;                   // > 0 a target to exceed, < 0 one to stay under
    bool bNoChain = false;              // random maps without block chains
    std::optional<std::vector<int>> nThemaList;
    int nMapNo = 0;  // level number of a fixed map; 0 = random map

    // Reads the "szMap" value: "T24" allows themes 2 and 4, "S105" fixes map 105, empty
    // sets nothing. False when the value is not one the table may hold.
    bool SplitMap(std::string_view szValue);
};
