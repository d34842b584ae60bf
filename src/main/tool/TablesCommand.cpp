// "tekko-tool tables check": reads every data table the way the game does and checks that
// they fit together, so that a broken row is found before anyone plays it.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "main/tool/ResourceCheckArgs.h"
#include "main/tool/ToolCommand.h"
#include "modes/GameSettings.h"
#include "tables/TableManager.h"
#include "tables/Thema.h"

namespace {

// Handed to the command object at the end of the file; RunTables does not print it itself.
constexpr const char* kUsage =
    "usage: tekko-tool tables check [--resources DIR]\n"
    "\n"
    "Loads every data table from DIR/Table (the game's resources by default), prints one\n"
    "line per table with its record count, then one line per problem: a row the game would\n"
    "refuse or stop at, or rows that do not fit together (chains naming missing blocks,\n"
    "quest steps or stages missing, themes outside 1..5, stage time bounds that rate\n"
    "nothing, clashing leaderboard numbers, block numbers without a template in\n"
    "DIR/Prefabs/Block). Exits 0 when clean, 1 with problems, 2 on bad usage.\n";

// The quest ladder's length; the quest scene plays steps 1 to this one.
constexpr int kQuestSteps = 79;
// Leaderboard numbers a stage may not use: quest, stars, and the weekly boards.
constexpr int kQuestRankNo = 98;
constexpr int kStarRankNo = 99;
// The last number is itself taken, so the range test in CheckStages includes both ends.
constexpr int kWeeklyRankLast = GameSettings::WEEKLY_RANKNO_OFFSET + GameSettings::WEEKS_PER_YEAR;

int BadUsage(const std::string& message) {
    std::fprintf(stderr, "tekko-tool: tables: %s\n", message.c_str());
    return kToolBadUsage;
}

// Looks at the rows themselves first, then at the level numbers that have to exist. Problems are
// appended and nothing stops at the first, so one run can show several for the same row.
void CheckStages(const TableManager& tables, std::vector<std::string>& problems) {
    const auto& stages = tables.GetTbStages();
    // Without rows, the loops at the end would report each required level as missing.
    if (stages.empty()) return;
    std::set<int> rankNos;
    for (const auto& stage : stages) {
        if (!IsThema(stage->nThema)) {
            problems.push_back(fmt::format("tb_stage: level {} has theme {}, not {}..{}",
                                           stage->nLevel, stage->nThema, THEMA_FIRST, THEMA_LAST));
        }
        // Equal bounds are a problem too, since they leave no span between them.
        if (stage->nTimeMax <= stage->nTimeMin) {
            problems.push_back(fmt::format(
                "tb_stage: level {} has nMaxTIme {} not above nMinTIme {}, so no time rates",
                stage->nLevel, stage->nTimeMax, stage->nTimeMin));
        }
        const int nRankNo = stage->nRankNo;
        // Zero is exempt from the checks below, so several stages may have it.
        if (nRankNo == 0) continue;
        // Reserved numbers are refused before they reach the set, so two stages on the same
        // reserved number are each told about the reservation and not about a repeat.
        if (nRankNo == kQuestRankNo || nRankNo == kStarRankNo ||
            (nRankNo >= GameSettings::WEEKLY_RANKNO_OFFSET && nRankNo <= kWeeklyRankLast)) {
            problems.push_back(
                fmt::format("tb_stage: level {} has nRankNo {}, which another leaderboard uses",
                            stage->nLevel, nRankNo));
        } else if (!rankNos.insert(nRankNo).second) {
            // The insert fails when an earlier row has the number, so the first holder is not
            // mentioned and each later one is.
            problems.push_back(
                fmt::format("tb_stage: level {} repeats nRankNo {}", stage->nLevel, nRankNo));
        }
    }
    for (int nLevel = 1; nLevel <= GameSettings::MAX_LEVEL; ++nLevel) {
        if (!tables.GetTbStage(nLevel)) {
            problems.push_back(fmt::format("tb_stage: level {} is missing", nLevel));
        }
    }
    for (int i = 0; i < GameSettings::WEEKLY_STAGE_COUNT; ++i) {
        // The offset of the weekly board numbers also serves as the level number of the first
        // weekly stage; the others follow it without a gap.
        const int nLevel = GameSettings::WEEKLY_RANKNO_OFFSET + i;
        if (!tables.GetTbStage(nLevel)) {
            problems.push_back(fmt::format("tb_stage: weekly stage {} is missing", nLevel));
        }
    }
}

void CheckBlocks(const TableManager& tables, std::vector<std::string>& problems) {
    // Holds the valid themes that have at least one block. A theme without blocks is therefore not
    // asked for a start block, and a row with a bad theme does not cause a second problem.
    std::set<int> themes;
    for (const auto& block : tables.GetTbBlocks()) {
        if (!IsThema(block->nThema)) {
            problems.push_back(fmt::format("tb_block: block {} has theme {}, not {}..{}",
                                           block->nId, block->nThema, THEMA_FIRST, THEMA_LAST));
        } else {
            themes.insert(block->nThema);
        }
    }
    for (const int nThema : themes) {
        if (!tables.GetTbStartBlock(nThema)) {
            problems.push_back(fmt::format("tb_block: theme {} has no start block (grade {})",
                                           nThema, tbBlock::START_GRADE));
        }
    }
    constexpr int kEveryGrade = 10;
    for (const auto& chain : tables.GetTbBlockChains()) {
        if (!IsThema(chain->nThema)) {
            problems.push_back(fmt::format("tb_block_chain: chain {} has theme {}, not {}..{}",
                                           chain->nId, chain->nThema, THEMA_FIRST, THEMA_LAST));
            // Looking up the blocks under a theme that does not exist would add a line for each of
            // them and hide the real cause.
            continue;
        }
        // The main block is looked up whatever its number, while a sub block of 0 is an empty
        // place and is left out.
        std::vector<int> numbers = {chain->nMainBlock};
        for (const int nSub : chain->nSubBlocks) {
            if (nSub != 0) numbers.push_back(nSub);
        }
        for (const int nBlockNo : numbers) {
            if (tables.GetTbBlocksByNo(chain->nThema, nBlockNo, kEveryGrade).empty()) {
                problems.push_back(
                    fmt::format("tb_block_chain: chain {} names block number {}, which theme "
                                "{} does not have",
                                chain->nId, nBlockNo, chain->nThema));
            }
        }
    }
}

// Block numbers against the theme's template list, "Prefabs/Block/Block_<theme><nn>"; theme 5
// plays theme 1's blocks. Only checked when the resources hold block templates at all.
void CheckBlockTemplates(const std::string& root, const TableManager& tables,
                         std::vector<std::string>& problems) {
    const std::filesystem::path dir = std::filesystem::path(root) / "Prefabs" / "Block";
    std::error_code ec;
    // Stops the quest block checks further down as well, since they come after this return.
    if (!std::filesystem::is_directory(dir, ec)) return;
    auto has = [&](int nThema, int nIndex) {
        // Themes 2 to 4 have their own lists and the rest fall back to list 1. Theme 3 with index
        // 7 looks for Block_307.xml, theme 5 with index 4 for Block_104.xml. An index of 0 or less
        // counts as having no template.
        const int nList = nThema >= 2 && nThema <= 4 ? nThema : 1;
        return nIndex > 0 && std::filesystem::is_regular_file(
                                 dir / fmt::format("Block_{}{:02}.xml", nList, nIndex), ec);
    };
    for (const auto& block : tables.GetTbBlocks()) {
        // The last two digits of the block number are the template index, so number 307 gives 7; a
        // number ending in 00 gives 0 and is reported.
        if (!has(block->nThema, block->nBlockNo % 100)) {
            problems.push_back(
                fmt::format("tb_block: block {} has number {}, which theme {} "
                            "has no template for",
                            block->nId, block->nBlockNo, block->nThema));
        }
    }
    // A quest's fixed map plays the quest blocks, "Prefabs/QuestBlock/Block_Q<nn>".
    std::set<int> questMaps;
    for (const auto& type : tables.GetTbQuestTypes()) questMaps.insert(type->nMapNo);
    for (const auto& quest : tables.GetTbQuests()) questMaps.insert(quest->nMapNo);
    const std::filesystem::path questDir = std::filesystem::path(root) / "Prefabs" / "QuestBlock";
    auto hasQuestBlock = [&](int nIndex) {
        // The error code keeps a failed file test from throwing; it then counts as no template.
        return nIndex > 0 && std::filesystem::is_regular_file(
                                 questDir / fmt::format("Block_Q{:02}.xml", nIndex), ec);
    };
    for (const auto& stage : tables.GetTbStages()) {
        // A stage is a quest map when its level is named as a map number. Its slots are then
        // looked up in the quest blocks and its theme plays no part: slot 12 means Block_Q12.xml
        // there, but Block_212.xml on an ordinary level of theme 2.
        const bool bQuestMap = questMaps.contains(stage->nLevel);
        for (int k = 0; k < tbStage::BLOCK_SLOTS; ++k) {
            const int nSlot = stage->nBlocks[k];
            // Zero is an empty slot. The others hold the template index as it is, without the
            // remainder taken for the block table.
            if (nSlot == 0 || (bQuestMap ? hasQuestBlock(nSlot) : has(stage->nThema, nSlot))) {
                continue;
            }
            // Slots are counted from 1 in the messages, hence k + 1.
            problems.push_back(
                bQuestMap
                    ? fmt::format("tb_stage: quest map {} block {} is quest block {}, which has "
                                  "no template",
                                  stage->nLevel, k + 1, nSlot)
                    : fmt::format("tb_stage: level {} block {} is slot {} of theme {}, which "
                                  "has no template",
                                  stage->nLevel, k + 1, nSlot, stage->nThema));
        }
    }
}

void CheckQuests(const TableManager& tables, std::vector<std::string>& problems) {
    // An empty table was already reported as such.
    if (tables.GetTbQuests().empty()) return;
    // Goes by step number and not by row, so a gap in the middle is found even when the table has
    // enough rows.
    for (int nStep = 1; nStep <= kQuestSteps; ++nStep) {
        if (!tables.GetTbQuest(nStep)) {
            problems.push_back(fmt::format("tb_quest: step {} is missing", nStep));
        }
    }
}

void CheckChars(const TableManager& tables, std::vector<std::string>& problems) {
    // Every player owns the first character from the start.
    if (!tables.GetTbChars().empty() && !tables.GetTbChar(1))
        problems.push_back("tb_char: character 1 is missing");
}

// Loads the tables, prints their sizes, then runs the checks. They share one list of problems,
// whose order is the order of the output and which decides the exit code.
int RunTables(const std::vector<std::string>& args) {
    const ResourceCheckArgs line = ResourceCheckArgs::Read("tables", args);
    if (!line.problem.empty()) return BadUsage(line.problem);
    const std::string& root = line.root;

    engine::Engine engine;
    // Has to come before LoadDataAll so that the tables are read from the chosen folder.
    engine::Resources::Root(root);
    std::vector<std::string> problems;
    TableManager* tables = TableManager::instance();
    {
        // The capture covers the loading alone. Errors logged there become the first problems;
        // warnings do not count against the tables.
        engine::LogCapture capture;
        tables->LoadDataAll();
        for (const engine::LogLine& line : capture.Lines()) {
            if (line.level == engine::LogLevel::Error) problems.push_back(line.text);
        }
    }

    // Sizes are taken after loading, so a table that could not be read still gets its line, with
    // the records it ended up with.
    const std::pair<TableManager::eType_Xml, std::size_t> counts[] = {
        {TableManager::eType_Xml::eChar, tables->GetTbChars().size()},
        {TableManager::eType_Xml::eStage, tables->GetTbStages().size()},
        {TableManager::eType_Xml::eBlock, tables->GetTbBlocks().size()},
        {TableManager::eType_Xml::eBlockChain, tables->GetTbBlockChains().size()},
        {TableManager::eType_Xml::eQuestType, tables->GetTbQuestTypes().size()},
        {TableManager::eType_Xml::eQuest, tables->GetTbQuests().size()},
    };
    for (const auto& [xml_type, count] : counts) {
        std::printf("%s: %zu records\n", std::string(TableManager::TableName(xml_type)).c_str(),
                    count);
    }

    CheckChars(*tables, problems);
    CheckStages(*tables, problems);
    CheckBlocks(*tables, problems);
    // Needs the folder besides the tables, because it compares block numbers with template files
    // on disk.
    CheckBlockTemplates(root, *tables, problems);
    CheckQuests(*tables, problems);
    for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
    return problems.empty() ? kToolOk : kToolCheckFailed;
}

// Ties the name, summary and usage to RunTables, which is not called directly here.
const ToolCommand kTablesCommand("tables", "check the data tables", kUsage, RunTables);

}  // namespace
