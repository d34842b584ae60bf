// The shipped stages are the designs the stage generator measured, and by those measures each
// theme's stages get harder with the level. ("tekko-tool difficulty" measures them afresh.)
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <string>

#include "autopilot/DifficultyTrend.h"
#include "support/PhysicsGame.h"
#include "tables/TableManager.h"
#include "tables/tbStage.h"

namespace {

constexpr int kLevels = 96;
constexpr int kRhythms = 180;

// Design key -> finished count, as tools/stages/make_stages.py --measure writes them.
std::map<std::string, int> MeasuredDesigns() {
    std::ifstream in(TEKKO_RESOURCE_DIR "/../tools/stages/stage_shares.txt");
    std::map<std::string, int> designs;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t space = line.rfind(' ');
        designs[line.substr(0, space)] = std::stoi(line.substr(space + 1));
    }
    return designs;
}

// The generator's key of a row: theme, the blocks after the start block with their trap codes,
// the wind and the live rails.
std::string DesignKey(const tbStage& stage) {
    std::string blocks;
    for (std::size_t k = 1; k < stage.nBlocks.size(); ++k) {
        if (stage.nBlocks[k] == 0) continue;
        if (!blocks.empty()) blocks += ",";
        blocks += std::to_string(stage.nThema * 100 + stage.nBlocks[k]);
        if (stage.szTraps[k]) blocks += "_" + *stage.szTraps[k];
    }
    return fmt::format("{} {} {} {}", stage.nThema, blocks, stage.fWindForce,
                       stage.bElectric ? 1 : 0);
}

TEST(ShippedDifficulty, EveryLevelIsAMeasuredDesignAndEachThemeGetsHarder) {
    testing_support::PhysicsGame game({.registerGame = true});
    TableManager::instance()->LoadDataAll();
    const std::map<std::string, int> measured = MeasuredDesigns();
    ASSERT_FALSE(measured.empty());
    std::vector<StageSweep> sweeps;
    for (int nLevel = 1; nLevel <= kLevels; ++nLevel) {
        const auto stage = TableManager::instance()->GetTbStage(nLevel);
        ASSERT_TRUE(stage) << nLevel;
        const auto found = measured.find(DesignKey(*stage));
        ASSERT_NE(found, measured.end()) << "level " << nLevel << ": " << DesignKey(*stage);
        sweeps.push_back({.nLevel = nLevel,
                          .nThema = stage->nThema,
                          .nTried = kRhythms,
                          .nFinished = found->second,
                          .nFiveStar = 0});
    }
    const std::vector<ThemeTrend> trends = DifficultyTrend::Judge(sweeps);
    EXPECT_EQ(trends.size(), 4u);
    for (const ThemeTrend& trend : trends) {
        EXPECT_TRUE(trend.Steady()) << "theme " << trend.nThema << ": level " << trend.nRiseLevel
                                    << ", rank correlation " << trend.fRankCorrelation;
    }
    testing_support::ResetGameStatics();
}

}  // namespace
