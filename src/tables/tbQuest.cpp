/*
 * Settles where a quest's map comes from by combining its own value with its linked type, so pType
 * has to be set before the call.
 */
#include "tables/tbQuest.h"

#include <algorithm>

#include "tables/Thema.h"

bool tbQuest::SplitMap(std::string_view szValue) {
    if (szValue.find(' ') != std::string_view::npos) return false;
    if (!pType) return false;

    if (pType->nMapNo != 0) {
        nMapNo = pType->nMapNo;
        return true;
    }
    if (szValue.empty()) {
        nThemaList = pType->nThemaList;
        return true;
    }
    std::vector<int> themes;
    for (const char c : szValue) {
        const int nThema = c - '0';
        if (!IsThema(nThema)) return false;
        // A theme the type does not allow is dropped, not refused: "245" against {2, 4} gives {2,
        // 4}, while "5" alone leaves nothing and fails.
        const auto& allowed = pType->nThemaList;
        if (!allowed || std::find(allowed->begin(), allowed->end(), nThema) != allowed->end()) {
            themes.push_back(nThema);
        }
    }
    if (themes.empty()) return false;
    nThemaList = std::move(themes);
    return true;
}
