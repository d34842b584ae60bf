/*
 * Splits a block value into its number and an optional trap code, setting fields only once the
 * number has passed.
 */
#include "tables/tbBlock.h"

#include "tables/TableNumbers.h"

bool tbBlock::SplitBlock(std::string_view szValue) {
    if (szValue.find(' ') != std::string_view::npos) return false;
    if (szValue.empty()) return true;

    const auto cut = szValue.find('_');
    int nNumber = 0;
    if (!ParseTableInt(szValue.substr(0, cut), nNumber)) return false;
    if (nNumber < 0) return false;
    nBlockNo = nNumber;
    if (cut != std::string_view::npos) {
        const std::string_view trap = szValue.substr(cut + 1);
        // "12_R2" gives 12 and "R2"; "12_R2_x" gives the same, and "12_" leaves szTraps alone.
        const std::string_view code = trap.substr(0, trap.find('_'));
        if (!code.empty()) szTraps = std::string(code);
    }
    return true;
}
