/*
 * Exercises the loading of the XML data tables: field by field, from faulty and cut files and on a
 * second load, along with the small parsers that split block and map values. The loading tests
 * build a headless game, point the resource root at a fixture folder, load through TableManager
 * and compare the records, often with the captured log. The manager and the root are shared state,
 * so the game comes first, then the FixtureRoot, then the load. Where a LogCapture is created
 * decides which load's errors a test counts. The parser tests call SplitBlock and SplitMap on
 * records built on the spot and need no game.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/core/Log.h"
#include "support/HeadlessGame.h"
#include "tables/TableFixtures.h"
#include "tables/TableManager.h"

using table_fixtures::FixtureRoot;
using table_fixtures::Keys;
using X = TableManager::eType_Xml;

namespace {

// Keeps the Error lines in the order they were logged and drops the other levels, so tests can
// compare the whole list without depending on informational output.
std::vector<std::string> Errors(const engine::LogCapture& capture) {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : capture.Lines()) {
        if (line.level == engine::LogLevel::Error) lines.push_back(line.text);
    }
    return lines;
}

}  // namespace

TEST(TableLoad, ReadsEveryFieldOfEachTable) {
    testing_support::HeadlessGame game;
    FixtureRoot root("basic");
    engine::LogCapture capture;
    TableManager& tables = *TableManager::instance();
    tables.LoadDataAll();
    // Comparing with an empty list, not just a count, makes a failure print the messages that
    // explain the missing records below.
    EXPECT_EQ(Errors(capture), std::vector<std::string>{});

    const auto ch = tables.GetTbChar(2);
    ASSERT_TRUE(ch);
    EXPECT_EQ(ch->szName, "Bo");
    EXPECT_EQ(ch->nForce, 101);
    EXPECT_EQ(ch->nAngle, 28);
    EXPECT_FLOAT_EQ(ch->fHeight, 0.25f);
    EXPECT_EQ(ch->szImage, "Char_02");
    EXPECT_EQ(ch->nPrice, 500);
    EXPECT_FALSE(ch->bSell);
    EXPECT_FLOAT_EQ(tables.GetTbChar(4)->fHeight, 0.15f);

    const auto stage = tables.GetTbStage(1);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->nStageId, 5001);
    EXPECT_EQ(stage->nThema, 1);
    EXPECT_FLOAT_EQ(stage->fWindForce, -1.5f);
    EXPECT_EQ(stage->nTimeMax, 60);
    EXPECT_EQ(stage->nTimeMin, 30);
    EXPECT_EQ(stage->nRankNo, 1);
    // Slots hold the block number within the theme, and 0 marks an empty slot. The trap letters
    // sit in szTraps under the same index, so slot 2 is block 7 with trap "A".
    EXPECT_EQ(stage->nBlocks, (std::array<int, 6>{1, 2, 7, 5, 0, 0}));
    EXPECT_EQ(stage->szTraps[2], "A");
    EXPECT_EQ(stage->szTraps[3], std::nullopt);
    EXPECT_TRUE(tables.GetTbStage(96)->bElectric);

    const auto block = tables.GetTbBlock(3);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->nGrade, 1);
    EXPECT_EQ(block->nThema, 1);
    EXPECT_EQ(block->nBlockNo, 105);
    EXPECT_FLOAT_EQ(block->fTimeSec, 5.25f);
    EXPECT_FALSE(block->bMulti);
    EXPECT_EQ(block->szTraps, std::nullopt);

    // The draw needs no seed here: the test relies on a single chain of the fixture starting with
    // 107, so the result is fixed.
    const auto chain = tables.GetTbRandomSubBlock(107);
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->nId, 3);
    EXPECT_EQ(chain->nSubBlocks, (std::array<int, 4>{103, 0, 0, 0}));

    const auto type = tables.GetTbQuestType(QuestType::Speed_Over);
    ASSERT_TRUE(type);
    EXPECT_EQ(type->szName, "Top Speed");
    EXPECT_TRUE(type->bFreeTime);
    EXPECT_TRUE(type->bBlockValue);
    EXPECT_TRUE(type->bNoTimeItem);
    EXPECT_FALSE(type->bNoChain);
    EXPECT_EQ(type->nSuccess, 1);

    const auto quest = tables.GetTbQuest(2);
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->eType, QuestType::Speed_Over);
    // Compares pointers, not contents: the quest shares the very record that the quest type table
    // hands out.
    EXPECT_EQ(quest->pType, type);
    EXPECT_EQ(quest->nValue, 14);
    EXPECT_EQ(quest->nGrade, 1);
    EXPECT_TRUE(quest->bElectric);
    EXPECT_FLOAT_EQ(quest->fWindForce, 2.5f);
}

TEST(TableLoad, RecordsAreObjectElementsAtAnyDepth) {
    testing_support::HeadlessGame game;
    FixtureRoot root("nested");
    TableManager& tables = *TableManager::instance();
    // LoadData fills one table by file name and type, without the other tables that LoadDataAll
    // brings in.
    tables.LoadData("tb_char", X::eChar);
    EXPECT_EQ(Keys(tables, X::eChar), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(TableLoad, QuestTypeNamesFollowTheLanguage) {
    struct Case {
        const char* lang;
        std::optional<std::string> name;
    };
    // The fixture has no German name, so szName stays unset, while GetTbQuestTypeName turns the
    // unset name into an empty string.
    const Case cases[] = {{"English", "Top Speed"}, {"Korean", "최고 속도"}, {"German", {}}};
    for (const Case& c : cases) {
        testing_support::HeadlessGame game;
        FixtureRoot root("basic");
        // Set before the load, so that the quest types are read with this language in force. A new
        // game for each case keeps one language's tables from reaching the next.
        Global::LANG_CODE = c.lang;
        TableManager& tables = *TableManager::instance();
        tables.LoadDataAll();
        EXPECT_EQ(tables.GetTbQuestType(QuestType::Speed_Over)->szName, c.name) << c.lang;
        EXPECT_EQ(tables.GetTbQuestTypeName(QuestType::Speed_Over), c.name.value_or(""));
    }
}

TEST(TableLoad, BlockValuesSplitIntoNumberAndTrap) {
    struct Case {
        const char* value;
        bool valid;
        int nBlockNo;
        std::optional<std::string> trap;
    };
    // Every record starts from "nBlock" 5.
    const Case cases[] = {
        {"", true, 5, {}},           {"12_R2", true, 12, "R2"}, {"12", true, 12, {}},
        {"12_R2_x", true, 12, "R2"}, {"12_", true, 12, {}},     {"12 _R2", false, 5, {}},
        {" ", false, 5, {}},         {"R2_12", false, 5, {}},   {"-3_R2", false, 5, {}},
    };
    // An empty value is valid and changes nothing, and a refused value leaves the record as it
    // was, so both end with 5. In "12_R2_x" the part after the second underscore is dropped, and
    // "12_" counts as a number without a trap.
    for (const Case& c : cases) {
        tbBlock block;
        // A start value that none of the cases contains shows whether SplitBlock wrote the number
        // or left it alone.
        block.nBlockNo = 5;
        EXPECT_EQ(block.SplitBlock(c.value), c.valid) << c.value;
        EXPECT_EQ(block.nBlockNo, c.nBlockNo) << c.value;
        EXPECT_EQ(block.szTraps, c.trap) << c.value;
    }
}

TEST(TableLoad, StageBlockValuesFillTheirSlot) {
    struct Case {
        int slot;
        const char* value;
        bool valid;
        int nBlockNo;
        std::optional<std::string> trap;
    };
    // The last two digits of the value are the block number: 1207 gives 7, 105 gives 5 and 300
    // gives 0. Unlike tbBlock, an empty value yields 0 here, since the slot is then empty. Slots
    // run from 0 to 5, so 6 and -1 are refused.
    const Case cases[] = {
        {2, "1207_A", true, 7, "A"}, {4, "", true, 0, {}},       {0, "105", true, 5, {}},
        {1, "300_B", true, 0, "B"},  {3, "12 07", false, 0, {}}, {5, "x_A", false, 0, {}},
        {6, "101", false, 0, {}},    {-1, "101", false, 0, {}},
    };
    for (const Case& c : cases) {
        tbStage stage;
        EXPECT_EQ(stage.SplitBlock(c.slot, c.value), c.valid) << c.value;
        // The refused slots have no element in nBlocks or szTraps, so reading them back would run
        // outside the arrays.
        if (c.slot < 0 || c.slot >= tbStage::BLOCK_SLOTS) continue;
        EXPECT_EQ(stage.nBlocks[c.slot], c.nBlockNo) << c.value;
        EXPECT_EQ(stage.szTraps[c.slot], c.trap) << c.value;
    }
}

TEST(TableLoad, QuestTypeMapsGiveThemesOrAFixedMap) {
    struct Case {
        const char* value;
        bool valid;
        std::optional<std::vector<int>> themes;
        int nMapNo;
    };
    // "T" is followed by one digit per theme, so "T24" means themes 2 and 4, while "S" is followed
    // by one whole map number. Theme 5 is accepted but 0 and 6 are not. Another leading letter
    // such as "Q" is valid and sets nothing. A refused value leaves both results at their
    // defaults, even when its first digit was good, as in "T26".
    const Case cases[] = {
        {"", true, {}, 0},
        {"T24", true, std::vector<int>{2, 4}, 0},
        {"T5", true, std::vector<int>{5}, 0},
        {"S105", true, {}, 105},
        {"Q7", true, {}, 0},
        {"T2 4", false, {}, 0},
        {"T", false, {}, 0},
        {"T26", false, {}, 0},
        {"T0", false, {}, 0},
        {"S", false, {}, 0},
        {"S1x", false, {}, 0},
        {"S-4", false, {}, 0},
    };
    for (const Case& c : cases) {
        tbQuestType type;
        EXPECT_EQ(type.SplitMap(c.value), c.valid) << c.value;
        EXPECT_EQ(type.nThemaList, c.themes) << c.value;
        EXPECT_EQ(type.nMapNo, c.nMapNo) << c.value;
    }
}

TEST(TableLoad, QuestThemesAreThoseTheirTypeAllows) {
    // Builds a type that has been through SplitMap alone, which is all that tbQuest::SplitMap
    // needs from it here.
    auto typeWith = [](const char* szMap) {
        auto type = std::make_shared<tbQuestType>();
        // ASSERT_TRUE returns without a value, so it cannot stand in a helper that returns one.
        EXPECT_TRUE(type->SplitMap(szMap));
        return type;
    };
    const auto themes24 = typeWith("T24");
    const auto map105 = typeWith("S105");
    const auto open = typeWith("");
    struct Case {
        std::shared_ptr<tbQuestType> type;
        const char* value;
        bool valid;
        std::optional<std::vector<int>> themes;
        int nMapNo;
    };
    // A quest's digits are cut down to the themes its type allows, in the quest's own order:
    // "1234" against 2 and 4 leaves {2, 4}, and "42" leaves {4, 2}. An empty value takes over the
    // type's list. A fixed map on the type overrides the digits and leaves the theme list unset.
    // Without a list on the type, the digits stand as they are.
    const Case cases[] = {
        {themes24, "1234", true, std::vector<int>{2, 4}, 0},
        {themes24, "", true, std::vector<int>{2, 4}, 0},
        {themes24, "42", true, std::vector<int>{4, 2}, 0},
        {map105, "1234", true, {}, 105},
        {map105, "", true, {}, 105},
        {open, "31", true, std::vector<int>{3, 1}, 0},
        {open, "", true, {}, 0},
        {themes24, "13", false, {}, 0},  // leaves nothing to draw from
        {themes24, "2 4", false, {}, 0},
        {open, "17", false, {}, 0},
        {open, "1a", false, {}, 0},
    };
    for (const Case& c : cases) {
        tbQuest quest;
        // The type has to be set before SplitMap, which reads the allowed themes and the fixed map
        // from it.
        quest.pType = c.type;
        EXPECT_EQ(quest.SplitMap(c.value), c.valid) << c.value;
        EXPECT_EQ(quest.nThemaList, c.themes) << c.value;
        EXPECT_EQ(quest.nMapNo, c.nMapNo) << c.value;
    }
}

// Each fixture file has a sound record, a faulty one, and a sound one after it that must
// not be read.
TEST(TableLoad, AFaultyRecordStopsItsTableAndKeepsTheRecordsBefore) {
    // The logged text is a part of the expected message, which lets a case leave out details such
    // as the offset at which the XML broke.
    struct Case {
        const char* file;
        X xml_type;
        std::vector<int> kept;
        const char* logged;
    };
    // A record counts as soon as its own element is complete, which is why the truncated file
    // still keeps 1 and 2. The error names the record by its position, counted from 1, and not by
    // its id: "record 2" is the second element. Some limits are shown with their range, and the
    // quoted text is the value as it stands in the file.
    const Case cases[] = {
        {"char_not_number",
         X::eChar,
         {1},
         "tb_char record 2 : \"nForce\" is not a whole number: \"8x5\""},
        {"char_comma_float", X::eChar, {1}, "\"fHeight\" is not a number: \"0,5\""},
        {"char_out_of_range", X::eChar, {1}, "\"nID\" is not a whole number"},
        {"char_missing_name", X::eChar, {1}, "tb_char record 2 : \"szName\" is missing"},
        {"char_duplicate_id", X::eChar, {1}, "tb_char record 2 : nID 1 is given twice"},
        {"char_duplicate_attribute", X::eChar, {1}, "\"nForce\" is given twice"},
        {"char_malformed_xml", X::eChar, {1}, "tb_char : malformed XML at offset"},
        {"char_truncated", X::eChar, {1, 2}, "tb_char : malformed XML at offset"},
        {"char_empty", X::eChar, {}, "tb_char : malformed XML at offset 0"},
        {"block_space",
         X::eBlock,
         {1},
         "tb_block record 2 : Invalid Stage Block Id(2), \"szBlock\" = \"12 _R2\""},
        {"block_not_number", X::eBlock, {1}, "Invalid Stage Block Id(2)"},
        {"stage_space",
         X::eStage,
         {1},
         "tb_stage record 2 : Invalid Stage Block Level(2), Block(3), \"szBlock3\" = \"1207 _A\""},
        {"stage_negative_block", X::eStage, {1}, "Invalid Stage Block Level(2), Block(1)"},
        {"stage_missing_block", X::eStage, {1}, "tb_stage record 2 : \"szBlock5\" is missing"},
        {"chain_not_number", X::eBlockChain, {1}, "\"nSub2\" is not a whole number: \"x\""},
        {"quest_type_space",
         X::eQuestType,
         {11},
         "tb_quest_type record 2 : Invalid Quest Type Id(21), \"szMap\" = \"T2 4\""},
        {"quest_type_bad_theme", X::eQuestType, {11}, "Invalid Quest Type Id(21)"},
        {"quest_type_no_theme", X::eQuestType, {11}, "Invalid Quest Type Id(21)"},
        {"quest_type_map_missing", X::eQuestType, {11}, "the fixed map 300 is not in tb_stage"},
        {"quest_type_unknown", X::eQuestType, {11}, "eType 99 is not a quest objective"},
        {"quest_unknown_type",
         X::eQuest,
         {1},
         "tb_quest record 2 : eType 31 is not in tb_quest_type"},
        {"quest_space",
         X::eQuest,
         {1},
         "tb_quest record 2 : Invalid Quest Id(21), step 2, \"szThema\" = \"2 4\""},
        {"quest_no_theme_left", X::eQuest, {1}, "Invalid Quest Id(21)"},
        {"quest_wind_not_number", X::eQuest, {1}, "\"fWind\" is not a number: \"nan\""},
        {"quest_wind_infinite", X::eQuest, {1}, "\"fWind\" is not finite: \"-inf\""},
        {"stage_wind_out_of_range",
         X::eStage,
         {1},
         "tb_stage record 2 : \"fWind\" is out of range [-30, 30]: \"-3.4e38\""},
        {"stage_time_out_of_range",
         X::eStage,
         {1},
         "\"nMaxTIme\" is out of range [0, 3600]: \"2000000000\""},
        {"char_height_not_finite", X::eChar, {1}, "\"fHeight\" is not finite: \"1e39\""},
        {"char_angle_out_of_range", X::eChar, {1}, "\"nAngle\" is out of range [0, 80]: \"90\""},
        {"char_price_negative", X::eChar, {1}, "\"nPrice\" is out of range [0, 100000000]"},
        {"block_time_out_of_range",
         X::eBlock,
         {1},
         "tb_block record 2 : \"fTIme\" is out of range [0, 600]: \"-1\""},
    };
    for (const Case& c : cases) {
        // Adds the file name to failures inside this pass, including the ASSERT below, which
        // carries no name of its own.
        SCOPED_TRACE(c.file);
        testing_support::HeadlessGame game;
        FixtureRoot root("malformed");
        TableManager& tables = *TableManager::instance();
        // A quest type with a fixed map is checked against the stages, and a quest against the
        // quest types, so the table referred to has to be loaded first. Otherwise the case would
        // fail on the missing reference and not on its own fault.
        if (c.xml_type == X::eQuestType) tables.LoadData("tb_stage", X::eStage);
        if (c.xml_type == X::eQuest) tables.LoadData("tb_quest_type", X::eQuestType);

        // Created after the supporting table is loaded, so that the count below covers the faulty
        // file alone.
        engine::LogCapture capture;
        tables.LoadData(c.file, c.xml_type);
        EXPECT_EQ(Keys(tables, c.xml_type), c.kept);
        const auto errors = Errors(capture);
        // Must stop the test on a wrong count, because the next line reads errors[0], which does
        // not exist in an empty list.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
    }
}

TEST(TableLoad, AMissingTableIsLoggedAndTheOthersStillLoad) {
    testing_support::HeadlessGame game;
    FixtureRoot root("malformed");  // holds only tb_stage and tb_quest_type
    engine::LogCapture capture;
    TableManager& tables = *TableManager::instance();
    tables.LoadDataAll();
    // The list is compared in order, so it also pins the order in which LoadDataAll reaches the
    // four missing tables.
    EXPECT_EQ(Errors(capture),
              (std::vector<std::string>{"Load Fail : tb_char", "Load Fail : tb_block",
                                        "Load Fail : tb_block_chain", "Load Fail : tb_quest"}));
    EXPECT_EQ(Keys(tables, X::eStage), (std::vector<int>{1, 105}));
    EXPECT_EQ(Keys(tables, X::eQuestType), (std::vector<int>{11, 21}));
}

TEST(TableLoad, LoadingAgainReplacesTheTables) {
    testing_support::HeadlessGame game;
    FixtureRoot root("basic");
    TableManager& tables = *TableManager::instance();
    tables.LoadDataAll();
    const auto firstStage = tables.GetTbStage(1);
    // Starts after the first load, so the error count speaks for the second one alone.
    engine::LogCapture capture;
    tables.LoadDataAll();
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    // The same sizes as after one load: if the second load added to the tables, there would be 20
    // stages and 10 quests.
    EXPECT_EQ(tables.GetTbStages().size(), 10u);
    EXPECT_EQ(tables.GetTbQuests().size(), 5u);
    EXPECT_NE(tables.GetTbStage(1), firstStage);
}

TEST(TableLoad, ReloadedQuestTypesLeaveQuestsWithTheirOwnTypes) {
    testing_support::HeadlessGame game;
    FixtureRoot root("basic");
    TableManager& tables = *TableManager::instance();
    tables.LoadDataAll();
    // Holding this pointer keeps the old record alive across the reload, so the new record cannot
    // take its address and the comparison below means what it says.
    const auto before = tables.GetTbQuestType(QuestType::Speed_Over);
    tables.ReloadQuestType();
    const auto after = tables.GetTbQuestType(QuestType::Speed_Over);
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(tables.GetTbQuestTypes().size(), 4u);
    // Reloading the types does not touch the quests: quest 1 still shares the old record and can
    // read its name. Code that compares pType with a freshly fetched type has to allow for this.
    EXPECT_EQ(tables.GetTbQuest(1)->pType, before);
    EXPECT_EQ(tables.GetTbQuest(1)->pType->szName, "Top Speed");
}

TEST(TableLoad, EveryCutOfATableKeepsTheRecordsBeforeTheCut) {
    testing_support::HeadlessGame game;
    const std::string path = table_fixtures::FixtureDir("basic") + "/Table/tb_stage.xml";
    std::ifstream in(path);
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());

    // The length at which the closing tag is complete. Bytes after it, such as a final line break,
    // may be cut off and the table is still whole.
    const std::size_t closed = text.find("</Table>") + std::string_view("</Table>").size();
    engine::LogCapture quiet;
    std::size_t previous = 0;
    // Runs up to and including the full length, so the first pass parses nothing and the last one
    // the whole file.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        // A manager of its own for each cut, beside the game's.
        TableManager& tables = *engine::NewObject("Tables").AddComponent<TableManager>();
        // ParseXml takes the text directly, past the resource root. It returns false for a cut
        // table yet leaves the records read so far in place, so the result and the record count
        // are checked separately.
        const bool whole = tables.ParseXml(std::string_view(text).substr(0, cut), X::eStage);
        const std::size_t kept = tables.GetTbStages().size();
        // One more byte can complete a record but must not lose one, so the count never falls from
        // cut to cut.
        EXPECT_GE(kept, previous) << cut;
        EXPECT_EQ(whole, cut >= closed) << cut;
        previous = kept;
        engine::Destroy(&tables.gameObject());
        // Frames run at cuts 0, 256, 512 and so on, since a frame for each byte of the file would
        // slow the loop.
        if (cut % 256 == 0) game.RunFrames(1);
    }
    // Guards against a loop that passes with no records at all: the full text has to give all ten
    // stages.
    EXPECT_EQ(previous, 10u);
}
