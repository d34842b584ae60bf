// Which stage rows are quests' fixed maps: the quest mode plays them on the quest blocks, and
// never as a level.
#pragma once

#include "tables/TableManager.h"
#include "tables/tbQuestType.h"
#include "tables/tbStage.h"

inline bool IsQuestMap(const tbStage& stage) {
    for (const auto& type : TableManager::instance()->GetTbQuestTypes()) {
        if (type->nMapNo == stage.nLevel) return true;
    }
    return false;
}
