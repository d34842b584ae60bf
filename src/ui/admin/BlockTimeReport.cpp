#include "ui/admin/BlockTimeReport.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "data/PrefsManager.h"
#include "tables/TableManager.h"
#include "tables/TableNumbers.h"
#include "tables/tbBlock.h"

namespace {

// A block's times differ by more than chance beyond this many seconds.
constexpr float kSameTime = 0.1f;
// Past this many crossings a measurement is trusted.
constexpr int kManyCrossings = 10;
// The table writes some times ten seconds up; the report compares the crossing time itself.
constexpr float kTimeShift = 10.0f;
constexpr float kShiftedAbove = 9.9f;

int TrapNumber(const tbBlock& block) {
    int nTrap = 0;
    if (!block.szTraps || !ParseTableInt(*block.szTraps, nTrap)) return 0;
    return nTrap;
}

std::string Entry(tbBlock& block) {
    const float fTable =
        block.fTimeSec > kShiftedAbove ? block.fTimeSec - kTimeShift : block.fTimeSec;
    std::string entry = fmt::format("{:02d} : {:02d}_{:02d} {:.1f}", block.nId,
                                    block.nBlockNo % 100, TrapNumber(block), fTable);
    int nCnt = 0;
    const float fMeasured = PrefsManager::Admin_GetBlockTime(block.nId, nCnt);
    block.nAdminCount = nCnt;
    if (nCnt == 0) return entry + std::string(25, ' ');

    const float fDiff = fMeasured - fTable;
    const char* diffColor = std::fabs(fDiff) <= kSameTime ? "9f9f9f"
                            : nCnt > kManyCrossings       ? (fDiff > 0 ? "00ff00" : "ff0000")
                                                          : (fDiff > 0 ? "007f00" : "9f0000");
    const char* countColor = nCnt < kManyCrossings ? "afafaf" : "ffffff";
    entry += fmt::format(" {:.1f}  ", fMeasured);
    entry += fmt::format("[{}]{:>4.1f}[-] ", diffColor, std::fabs(fDiff));
    entry += fmt::format("[{}]{:d}[-]     ", countColor, nCnt % 10);
    return entry;
}

}  // namespace

std::string BlockTimeReport::Build() {
    std::array<std::string, LINES> lines;
    int nLine = 0;
    for (int nThema = 1; nThema <= MAX_THEMA; ++nThema) {
        // The second theme goes on below the first; the others start columns of their own.
        if (nThema != 2) nLine = 0;
        for (const auto& block : TableManager::instance()->GetTbBlocksByThema(nThema)) {
            lines[nLine++ % LINES] += Entry(*block);
        }
        if (nThema == 1) {
            for (int i = 0; i < 3; ++i) {
                lines[nLine++ % LINES] += std::string(13, ' ') + "..." + std::string(38, ' ');
            }
        }
    }
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}
