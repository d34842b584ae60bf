// One step of the quest ladder.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "modes/QuestType.h"
#include "tables/tbQuestType.h"

class tbQuest {
  public:
    int nStep = 0;
    QuestType eType = QuestType::None;
    int nValue = 0;  // the objective's target
    int nGrade = 0;  // map difficulty
    bool bElectric = false;
    float fWindForce = 0.0f;
    std::optional<std::vector<int>> nThemaList;
    // Linked when the ladder is read; kept even when the quest types are read again.
    std::shared_ptr<tbQuestType> pType;
    int nMapNo = 0;  // level number of a fixed map; 0 = random map

    // Reads the "szThema" value against the linked type: the type's fixed map wins, then
    // the listed themes the type allows, else the type's own list. False when the value is
    // not one the table may hold or leaves no theme to draw from.
    bool SplitMap(std::string_view szValue);
};
