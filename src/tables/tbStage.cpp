/*
 * Splits a stage's block value into a template slot number and an optional trap code for one of
 * the stage's slots.
 */
#include "tables/tbStage.h"

#include "tables/TableNumbers.h"

bool tbStage::SplitBlock(int nSlot, std::string_view szValue) {
    if (nSlot < 0 || nSlot >= BLOCK_SLOTS) return false;
    if (szValue.find(' ') != std::string_view::npos) return false;
    if (szValue.empty()) return true;

    const auto cut = szValue.find('_');
    int nBlockNo = 0;
    if (!ParseTableInt(szValue.substr(0, cut), nBlockNo)) return false;
    // A negative number would name no template slot at all.
    if (nBlockNo < 0) return false;
    // "1207_A" stores 1207 % 100 = 7 and trap "A"; unlike tbBlock, the full number is not kept.
    nBlocks[nSlot] = nBlockNo % 100;
    if (cut != std::string_view::npos) {
        const std::string_view trap = szValue.substr(cut + 1);
        const std::string_view code = trap.substr(0, trap.find('_'));
        if (!code.empty()) szTraps[nSlot] = std::string(code);
    }
    return true;
}
