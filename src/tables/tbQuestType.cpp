/*
 * Turns a quest type's map value into either a list of themes or one fixed map number.
 */
#include "tables/tbQuestType.h"

#include "tables/TableNumbers.h"
#include "tables/Thema.h"

bool tbQuestType::SplitMap(std::string_view szValue) {
    if (szValue.find(' ') != std::string_view::npos) return false;
    if (szValue.empty()) return true;

    if (szValue.find('T') != std::string_view::npos) {
        std::vector<int> themes;
        // "T24" becomes {2, 4}. A 'T' further along is no theme digit, so it is refused here. The
        // list is built apart, which leaves nThemaList untouched on failure.
        for (const char c : szValue.substr(1)) {
            const int nThema = c - '0';
            if (!IsThema(nThema)) return false;
            themes.push_back(nThema);
        }
        // A list with nothing in it would leave a quest no theme to draw.
        if (themes.empty()) return false;
        nThemaList = std::move(themes);
        return true;
    }
    if (szValue.find('S') != std::string_view::npos) {
        int nMap = 0;
        // "S105" gives 105; 0 is refused because it stands for a random map.
        if (!ParseTableInt(szValue.substr(1), nMap) || nMap <= 0) return false;
        nMapNo = nMap;
        return true;
    }
    return true;
}
