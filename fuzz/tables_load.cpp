// libFuzzer target for the table loaders. The first byte picks the table (characters,
// stages, blocks, chains, quest types, quests, game strings) and the rest is its text, read
// as the game reads "Table/..." into a manager of its own. Quest types are read beside the
// shipped stages, and quests beside the shipped quest types, so that their records get past
// the links to those. Whatever the text, reading must end without a crash, a hang or a leak,
// and every record kept must hold finite numbers. Built and run by scripts/fuzz.sh.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/GameString.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tables/TableManager.h"

namespace {

using X = TableManager::eType_Xml;

void Check(bool condition) {
    if (!condition) std::abort();
}

struct Shipped {
    engine::Engine engine;
    engine::LogCapture quiet;
    std::string stages;
    std::string questTypes;

    Shipped() {
        engine::Resources::Root(TEKKO_RESOURCE_DIR);
        stages = engine::Resources::LoadText("Table/tb_stage").value_or("");
        questTypes = engine::Resources::LoadText("Table/tb_quest_type").value_or("");
        Check(!stages.empty() && !questTypes.empty());
    }
};

Shipped& Game() {
    static Shipped shipped;
    return shipped;
}

void CheckRecords(const TableManager& tables) {
    for (const auto& stage : tables.GetTbStages()) Check(std::isfinite(stage->fWindForce));
    for (const auto& block : tables.GetTbBlocks()) Check(std::isfinite(block->fTimeSec));
    for (const auto& quest : tables.GetTbQuests()) Check(std::isfinite(quest->fWindForce));
    for (const auto& ch : tables.GetTbChars()) Check(std::isfinite(ch->fHeight));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Shipped& game = Game();
    game.quiet.Clear();
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    constexpr int kTables = 7;
    const int pick = data[0] % kTables;

    engine::GameObject& holder = engine::NewObject("Tables");
    if (pick == kTables - 1) {
        holder.AddComponent<GameString>()->ParseXml(text);
    } else {
        TableManager& tables = *holder.AddComponent<TableManager>();
        const X xml_type = static_cast<X>(pick);
        if (xml_type == X::eQuestType || xml_type == X::eQuest) {
            tables.ParseXml(game.stages, X::eStage);
        }
        if (xml_type == X::eQuest) tables.ParseXml(game.questTypes, X::eQuestType);
        tables.ParseXml(text, xml_type);
        if (xml_type == X::eBlock || xml_type == X::eBlockChain) tables.InitSetBlock();
        CheckRecords(tables);
    }
    engine::Destroy(&holder);
    game.engine.RunFrames(1);
    return 0;
}
