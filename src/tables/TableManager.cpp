/*
 * Loads the game's XML tables into keyed containers that keep file order, and answers queries on
 * them. For each table LoadData reads the text, ParseXml picks the visitor for the table's type,
 * and the visitor checks a whole record before adding it. The first bad record ends its table, and
 * those already added stay. Single lookups return shared records, with null, zero or a default for
 * an unknown key. A few queries also depend on the current mode, stage or quest, which they take
 * from GameSettings and QuestManager.
 */
#include "tables/TableManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <pugixml.hpp>
#include <unordered_set>

#include "app/Global.h"
#include "app/MsgBox.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "modes/GameSettings.h"
#include "modes/QuestManager.h"
#include "tables/TableRecordReader.h"
#include "tables/Thema.h"
#include "tables/XmlRecords.h"

namespace {

// The ranges of the fields that mean something in play. The shipped tables stay well inside
// them (wind within 3 either way, rope pulls of 78..130 at 28..45 degrees, heights up to 0.4,
// prices up to 50000, blocks crossed in up to 7 s, stages rated within 67 s); far past them
// the physics, the rope or the clocks break down, and a negative price would pay the buyer.
constexpr float kWindMax = 30.0f;  // either way
constexpr int kForceMax = 1000;
constexpr int kAngleMax = 80;       // degrees from the vertical; the rope's slope is its tangent
constexpr float kHeightMax = 2.0f;  // either way
constexpr int kPriceMax = 100000000;
constexpr float kBlockTimeMax = 600.0f;
constexpr int kStageTimeMax = 3600;

// Copies the pointers of matching records in their given order. The records themselves stay shared
// with the table, and no match gives an empty list.
template <class Record, class Pred>
std::vector<std::shared_ptr<Record>> Filtered(const std::vector<std::shared_ptr<Record>>& items,
                                              Pred&& keep) {
    std::vector<std::shared_ptr<Record>> found;
    for (const auto& item : items) {
        if (keep(*item)) found.push_back(item);
    }
    return found;
}

}  // namespace

std::string_view TableManager::TableName(eType_Xml xml_type) {
    switch (xml_type) {
        case eType_Xml::eChar:
            return "tb_char";
        case eType_Xml::eBlock:
            return "tb_block";
        case eType_Xml::eBlockChain:
            return "tb_block_chain";
        case eType_Xml::eQuestType:
            return "tb_quest_type";
        case eType_Xml::eQuest:
            return "tb_quest";
        case eType_Xml::eStage:
            return "tb_stage";
    }
    // A type without a case above still gets a printable name for the log.
    return "tb_?";
}

// Every table is emptied first: Add refuses a key that is still present, so a second load over old
// records would stop at the first repeated one. A table that then fails to load stays empty or
// partly filled, and the following ones are still tried.
void TableManager::LoadDataAll() {
    m_mapTbChar.Clear();
    m_mapTbStage.Clear();
    m_mapTbBlock.Clear();
    m_mapTbBlockChain.Clear();
    m_mapTbQuestType.Clear();
    m_mapTbQuest.Clear();

    LoadData("tb_char", eType_Xml::eChar);
    LoadData("tb_stage", eType_Xml::eStage);
    LoadData("tb_block", eType_Xml::eBlock);
    LoadData("tb_block_chain", eType_Xml::eBlockChain);
    // Needs both the blocks and the chains in place, as it marks the former by what the latter
    // say.
    InitSetBlock();
    // Quest types may name a stage as their map, and every quest links to its type.
    LoadData("tb_quest_type", eType_Xml::eQuestType);
    LoadData("tb_quest", eType_Xml::eQuest);
}

// Reports a file that cannot be read and leaves its table as it was. The result of ParseXml is
// dropped here, because the failure has been logged by then and loading goes on with the next
// table.
void TableManager::LoadData(const std::string& szName, eType_Xml xml_type) {
    const engine::Resources::Text file = engine::Resources::ReadText("Table/" + szName);
    if (!file.text) {
        if (file.problem.empty()) {
            engine::Log::Error("Load Fail : {}", szName);
        } else {
            engine::Log::Error("Load Fail : {} {}", szName, file.problem);
        }
        return;
    }
    ParseXml(*file.text, xml_type);
}

// Visits the records that could be read even when the XML breaks off later, so a damaged file
// still yields its leading part. True means that the document was well formed and every record was
// accepted.
bool TableManager::ParseXml(std::string_view text, eType_Xml xml_type) {
    const XmlRecords records(text);
    const pugi::xml_parse_result& result = records.Result();
    const std::vector<pugi::xml_node>& objects = records.Objects();

    ObjectVisitor visit = nullptr;
    switch (xml_type) {
        case eType_Xml::eChar:
            visit = &TableManager::ParseXmlChar;
            break;
        case eType_Xml::eBlock:
            visit = &TableManager::ParseXmlBlock;
            break;
        case eType_Xml::eBlockChain:
            visit = &TableManager::ParseXmlBlockChain;
            break;
        case eType_Xml::eQuestType:
            visit = &TableManager::ParseXmlQuestType;
            break;
        case eType_Xml::eQuest:
            visit = &TableManager::ParseXmlQuest;
            break;
        case eType_Xml::eStage:
            visit = &TableManager::ParseXmlStage;
            break;
    }
    // A type that matched no case has no visitor, and calling through the null member pointer
    // would be undefined.
    if (visit == nullptr) return false;

    int nRecord = 0;
    for (const pugi::xml_node& node : objects) {
        TableRecordReader reader(node);
        // Records are numbered from 1 in the log messages. A refused record returns at once, so a
        // syntax error further on in the same file is not reported as well.
        if (!(this->*visit)(reader, ++nRecord)) return false;
    }
    // Looked at only after the visits, so the records ahead of the break are already in the table
    // by now.
    if (!result) {
        engine::Log::Error("# {} : malformed XML at offset {} ({}); {} records before it kept",
                           TableName(xml_type), result.offset, result.description(),
                           objects.size());
        return false;
    }
    return true;
}

// With an admin message the problem goes both to the log and to a message box; without one it goes
// to the log alone.
void TableManager::ReportInvalid(eType_Xml xml_type, int nRecord, std::string_view szProblem,
                                 std::string_view szAdminMsg) const {
    if (szAdminMsg.empty()) {
        engine::Log::Error("# {} record {} : {}", TableName(xml_type), nRecord, szProblem);
        return;
    }
    // The admin message breaks its line; the log keeps to one.
    std::string oneLine(szAdminMsg);
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    engine::Log::Error("# {} record {} : {}, {}", TableName(xml_type), nRecord, oneLine, szProblem);
    // Tables can be parsed while no message box exists, and then the log entry has to do.
    if (MsgBox::HasInstance()) {
        MsgBox::instance()->Admin_ShowMsgBox(std::string(szAdminMsg), MsgType::MB_OK);
    }
}

// Follows the pattern of all the visitors: read the fields, ask the reader once whether they were
// fine, then add the record under its key. A record that fails any step is reported and dropped,
// so the table holds only complete ones.
bool TableManager::ParseXmlChar(TableRecordReader& reader, int nRecord) {
    auto record = std::make_shared<tbChar>();
    record->nId = reader.Int("nID");
    record->szName = reader.RequiredText("szName");
    record->nForce = reader.Int("nForce", 0, kForceMax);
    record->nAngle = reader.Int("nAngle", 0, kAngleMax);
    record->fHeight = reader.Float("fHeight", -kHeightMax, kHeightMax);
    record->szImage = reader.RequiredText("szImage");
    record->nPrice = reader.Int("nPrice", 0, kPriceMax);
    record->bSell = reader.Bool("bSell");
    if (!reader.Ok()) {
        ReportInvalid(eType_Xml::eChar, nRecord, reader.Problem());
        return false;
    }
    // Add keeps the first record of a key and refuses the later one, which also ends the load of
    // this table.
    if (!m_mapTbChar.Add(record->nId, record)) {
        ReportInvalid(eType_Xml::eChar, nRecord, fmt::format("nID {} is given twice", record->nId));
        return false;
    }
    return true;
}

bool TableManager::ParseXmlBlock(TableRecordReader& reader, int nRecord) {
    auto record = std::make_shared<tbBlock>();
    record->nId = reader.Int("nID");
    record->nGrade = reader.Int("nGrade");
    record->nThema = reader.Int("nThema");
    record->nBlockNo = reader.Int("nBlock");
    const std::string_view szBlock = reader.RequiredText("szBlock");
    // Split only while the reader has no complaint; otherwise a missing attribute would be
    // reported as a badly written one. The check after the last field deals with the reader's own
    // failures.
    if (reader.Ok() && !record->SplitBlock(szBlock)) {
        ReportInvalid(eType_Xml::eBlock, nRecord,
                      fmt::format("\"szBlock\" = {}", TableRecordReader::Quoted(szBlock)),
                      fmt::format("Invalid Stage Block\nId({})", record->nId));
        return false;
    }
    // The key's odd capitals are part of the attribute name, so changing them here alone would
    // stop it from matching the table file.
    record->fTimeSec = reader.Float("fTIme", 0.0f, kBlockTimeMax);
    record->bMulti = reader.Bool("bMulti");
    if (!reader.Ok()) {
        ReportInvalid(eType_Xml::eBlock, nRecord, reader.Problem());
        return false;
    }
    if (!m_mapTbBlock.Add(record->nId, record)) {
        ReportInvalid(eType_Xml::eBlock, nRecord,
                      fmt::format("nID {} is given twice", record->nId));
        return false;
    }
    return true;
}

// Stores only the numbers of the blocks. Whether blocks with those numbers exist is not checked
// here; InitSetBlock marks the ones it finds.
bool TableManager::ParseXmlBlockChain(TableRecordReader& reader, int nRecord) {
    auto record = std::make_shared<tbBlockChain>();
    record->nId = reader.Int("nID");
    record->nThema = reader.Int("nThema");
    record->nMainBlock = reader.Int("nMain");
    for (int s = 1; s <= tbBlockChain::SUB_SLOTS; ++s) {
        const std::string name = "nSub" + std::to_string(s);
        // Attributes count from 1 and the array from 0, so nSub1 lands in slot 0. A value of 0
        // stands for an unused slot.
        record->nSubBlocks[s - 1] = reader.Int(name.c_str());
    }
    if (!reader.Ok()) {
        ReportInvalid(eType_Xml::eBlockChain, nRecord, reader.Problem());
        return false;
    }
    if (!m_mapTbBlockChain.Add(record->nId, record)) {
        ReportInvalid(eType_Xml::eBlockChain, nRecord,
                      fmt::format("nID {} is given twice", record->nId));
        return false;
    }
    return true;
}

// Stages are keyed by nLevel, while nStageId is an ordinary field whose repeats are not refused.
// Code that holds an nStageId has to go through GetTbStageStageNo first.
bool TableManager::ParseXmlStage(TableRecordReader& reader, int nRecord) {
    auto record = std::make_shared<tbStage>();
    record->nLevel = reader.Int("nLevel");
    record->nStageId = reader.Int("nStageId");
    record->nThema = reader.Int("nThema");
    for (int k = 1; k <= tbStage::BLOCK_SLOTS; ++k) {
        const std::string name = "szBlock" + std::to_string(k);
        const std::string_view szBlock = reader.RequiredText(name.c_str());
        // All block slots must split cleanly. The first bad one drops the whole stage, and the
        // message names it with its number counted from 1.
        if (reader.Ok() && !record->SplitBlock(k - 1, szBlock)) {
            ReportInvalid(
                eType_Xml::eStage, nRecord,
                fmt::format("\"{}\" = {}", name, TableRecordReader::Quoted(szBlock)),
                fmt::format("Invalid Stage Block\nLevel({}), Block({})", record->nLevel, k));
            return false;
        }
    }
    record->bElectric = reader.Bool("bElectric");
    record->fWindForce = reader.Float("fWind", -kWindMax, kWindMax);
    record->nTimeMax = reader.Int("nMaxTIme", 0, kStageTimeMax);
    record->nTimeMin = reader.Int("nMinTIme", 0, kStageTimeMax);
    record->nRankNo = reader.Int("nRankNo");
    if (!reader.Ok()) {
        ReportInvalid(eType_Xml::eStage, nRecord, reader.Problem());
        return false;
    }
    if (!m_mapTbStage.Add(record->nLevel, record)) {
        ReportInvalid(eType_Xml::eStage, nRecord,
                      fmt::format("nLevel {} is given twice", record->nLevel));
        return false;
    }
    return true;
}

// Uses the stage table to check a fixed map, so tb_stage has to be loaded before this one.
bool TableManager::ParseXmlQuestType(TableRecordReader& reader, int nRecord) {
    auto record = std::make_shared<tbQuestType>();
    const int nType = reader.Int("eType");
    if (reader.Ok()) {
        if (const std::optional<QuestType> eType = QuestTypeOf(nType)) {
            record->eType = *eType;
        } else {
            // Failing through the reader lets an unknown objective end in the same report as a bad
            // field, at the check below.
            reader.Fail(fmt::format("eType {} is not a quest objective", nType));
        }
    }
    const std::string nameAttr = "szName_" + Global::LANG_CODE;
    // The name is taken for the language set at the time of loading. A table without that
    // language's attribute is still accepted, and szName then stays unset.
    if (const auto szName = reader.Text(nameAttr.c_str())) record->szName = std::string(*szName);
    record->bFreeTime = reader.Bool("bFreeTime");
    record->nSuccess = reader.Int("nSuccess");
    record->bNoChain = reader.Bool("bNoChain");
    record->bBlockValue = reader.Bool("bBlockValue");
    record->bNoTimeItem = reader.Bool("bNoTimeItem");
    const std::string_view szMap = reader.RequiredText("szMap");
    if (!reader.Ok()) {
        ReportInvalid(eType_Xml::eQuestType, nRecord, reader.Problem());
        return false;
    }
    if (!record->SplitMap(szMap)) {
        ReportInvalid(eType_Xml::eQuestType, nRecord,
                      fmt::format("\"szMap\" = {}", TableRecordReader::Quoted(szMap)),
                      fmt::format("Invalid Quest Type\nId({})", nType));
        return false;
    }
    // Map 0 means that the type has no fixed map. Any other number is looked up among the stage
    // levels, so a quest cannot be tied to a level that did not load.
    if (record->nMapNo != 0 && !m_mapTbStage.Contains(record->nMapNo)) {
        ReportInvalid(eType_Xml::eQuestType, nRecord,
                      fmt::format("the fixed map {} is not in tb_stage", record->nMapNo));
        return false;
    }
    if (!m_mapTbQuestType.Add(record->eType, record)) {
        ReportInvalid(eType_Xml::eQuestType, nRecord,
                      fmt::format("eType {} is given twice", nType));
        return false;
    }
    return true;
}

// Links each quest to the shared record of its type, so tb_quest_type must be filled first. If
// that table broke off early, the first quest of a type it lacks ends this one too.
bool TableManager::ParseXmlQuest(TableRecordReader& reader, int nRecord) {
    auto record = std::make_shared<tbQuest>();
    record->nStep = reader.Int("nStep");
    record->nGrade = reader.Int("nGrade");
    const int nType = reader.Int("eType");
    // A number that is no quest objective and an objective without a row both leave pType null and
    // fail the record. Every quest that reaches the table therefore has a type, and eType agrees
    // with it.
    if (reader.Ok()) {
        const std::optional<QuestType> eType = QuestTypeOf(nType);
        record->pType = eType ? m_mapTbQuestType.Find(*eType) : nullptr;
        if (record->pType) {
            record->eType = *eType;
        } else {
            reader.Fail(fmt::format("eType {} is not in tb_quest_type", nType));
        }
    }
    record->nValue = reader.Int("nValue");
    record->bElectric = reader.Bool("bElectric");
    record->fWindForce = reader.Float("fWind", -kWindMax, kWindMax);
    const std::string_view szThema = reader.RequiredText("szThema");
    if (!reader.Ok()) {
        ReportInvalid(eType_Xml::eQuest, nRecord, reader.Problem());
        return false;
    }
    if (!record->SplitMap(szThema)) {
        ReportInvalid(eType_Xml::eQuest, nRecord,
                      fmt::format("step {}, \"szThema\" = {}", record->nStep,
                                  TableRecordReader::Quoted(szThema)),
                      fmt::format("Invalid Quest\nId({})", nType));
        return false;
    }
    if (!m_mapTbQuest.Add(record->nStep, record)) {
        ReportInvalid(eType_Xml::eQuest, nRecord,
                      fmt::format("nStep {} is given twice", record->nStep));
        return false;
    }
    return true;
}

// Works out each block's place in a run from the chains. Given a chain of theme 2 with main block
// 4 and sub block 7, blocks numbered 4 in theme 2 become JoinMain, and blocks numbered 7 become
// JoinSub in every theme.
void TableManager::InitSetBlock() {
    const auto& blocks = m_mapTbBlock.Items();
    // Starting from None keeps marks of an earlier pass from surviving when the chains no longer
    // mention a block.
    for (const auto& block : blocks) block->eJoin = tbBlock::eJOIN::None;

    std::unordered_set<int> subBlocks;
    for (const auto& chain : m_mapTbBlockChain.Items()) {
        for (const auto& block : blocks) {
            if (block->nThema == chain->nThema && block->nBlockNo == chain->nMainBlock) {
                block->eJoin = tbBlock::eJOIN::JoinMain;
            }
        }
        for (const int nSub : chain->nSubBlocks) {
            // Unused slots hold 0; taking them in would turn any block numbered 0 into a sub
            // block.
            if (nSub != 0) subBlocks.insert(nSub);
        }
    }
    // Sub blocks win over main blocks and ignore themes: a number that must follow a main
    // block may never open a run of its own, whatever chain also starts with it.
    for (const auto& block : blocks) {
        // This has to run after the main marks are set, because it overwrites them.
        if (subBlocks.contains(block->nBlockNo)) block->eJoin = tbBlock::eJOIN::JoinSub;
    }
}

// Reads the quest types again, which also picks up their names in the language now set. Quests
// already loaded are not linked anew: they keep their earlier type records alive through pType,
// while lookups by type return the new ones.
void TableManager::ReloadQuestType() {
    m_mapTbQuestType.Clear();
    LoadData("tb_quest_type", eType_Xml::eQuestType);
}

// Stages.

std::shared_ptr<tbStage> TableManager::GetTbStage(int nID) const {
    // The number asked for here is the stage's nLevel, the key of the table, and not its nStageId.
    return m_mapTbStage.Find(nID);
}

const std::vector<std::shared_ptr<tbStage>>& TableManager::GetTbStages() const {
    return m_mapTbStage.Items();
}

std::vector<std::shared_ptr<tbStage>> TableManager::GetTbStagesByThema(int nThema) const {
    return Filtered(m_mapTbStage.Items(), [&](const tbStage& s) { return s.nThema == nThema; });
}

// Turns an nStageId into the nLevel that the other stage queries expect. It scans in file order,
// so the first match wins if an id is repeated, and 0 means that none was found.
int TableManager::GetTbStageStageNo(int nStageId) const {
    for (const auto& stage : m_mapTbStage.Items()) {
        if (stage->nStageId == nStageId) return stage->nLevel;
    }
    return 0;
}

int TableManager::GetTbStageRankNo(int nID) const {
    const auto stage = GetTbStage(nID);
    return stage ? stage->nRankNo : 0;
}

// Rates a finish linearly between the stage's two time bounds. With a maximum of 60 and a minimum
// of 20, a time of 30 gives (60 - 30) / 40 = 0.75, and 70 gives -0.25, which is raised to 0. There
// is no upper cap: a time of 10 gives 1.25, and the excess over 1 is what earns the fifth star in
// StarScale.
float TableManager::GetTbStageStarRate(int nStageId, float fTime) const {
    const auto stage = GetTbStage(GetTbStageStageNo(nStageId));
    // An unknown id becomes level 0 above. Comparing the id again keeps a stage that really has
    // level 0 from being rated in its place.
    if (!stage || stage->nStageId != nStageId) return 0.0f;

    const float fSpan = static_cast<float>(stage->nTimeMax) - static_cast<float>(stage->nTimeMin);
    float fRate = 0.0f;
    if (fSpan != 0.0f) {
        fRate = (static_cast<float>(stage->nTimeMax) - fTime) / fSpan;
    } else {
        // Equal bounds leave no span to rate within: at or under the bound is full marks.
        fRate = fTime <= static_cast<float>(stage->nTimeMin) ? 1.0f : 0.0f;
    }
    // Written so that a rate that is not a number also ends at 0.
    if (!(fRate > 0.0f)) fRate = 0.0f;
    engine::Log::Debug("> Stage : {:.2f}, {}, {}. {} ", fTime, stage->nTimeMax, stage->nTimeMin,
                       fRate);
    return fRate;
}

// Quests.

std::shared_ptr<tbQuest> TableManager::GetTbQuest(int nID) const {
    return m_mapTbQuest.Find(nID);
}

const std::vector<std::shared_ptr<tbQuest>>& TableManager::GetTbQuests() const {
    return m_mapTbQuest.Items();
}

std::shared_ptr<tbQuestType> TableManager::GetTbQuestType(QuestType eType) const {
    return m_mapTbQuestType.Find(eType);
}

const std::vector<std::shared_ptr<tbQuestType>>& TableManager::GetTbQuestTypes() const {
    return m_mapTbQuestType.Items();
}

// An unknown type and a type without a name in the loaded language both give an empty string.
std::string TableManager::GetTbQuestTypeName(QuestType eType) const {
    const auto type = GetTbQuestType(eType);
    return type && type->szName ? *type->szName : std::string();
}

bool TableManager::IsTbQuestTypeFreeTime(QuestType eType) const {
    const auto type = GetTbQuestType(eType);
    return type && type->bFreeTime;
}

bool TableManager::IsTbQuestTypeBlockValue(QuestType eType) const {
    const auto type = GetTbQuestType(eType);
    return type && type->bBlockValue;
}

bool TableManager::IsTbQuestTypeNoTimeItem(QuestType eType) const {
    const auto type = GetTbQuestType(eType);
    return type && type->bNoTimeItem;
}

// Unlike the other type flags this one counts only in quest mode, so a quest type left over from
// earlier play does not forbid chains in another mode.
bool TableManager::GetTbQuestTypeNoChain(QuestType eType) const {
    if (GameSettings::instance()->GAME_MODE() != GameMode::Quest) return false;
    const auto type = GetTbQuestType(eType);
    return type && type->bNoChain;
}

int TableManager::GetTbQuestTypeSuccessCondition(QuestType eType) const {
    const auto type = GetTbQuestType(eType);
    return type ? type->nSuccess : 0;
}

namespace {
// Supplies the type for the overloads without a parameter. It is read afresh on each call, so
// their answers follow the quest manager's current choice.
QuestType CurrentQuestType() {
    return QuestManager::instance()->eTYPE;
}
}  // namespace

std::string TableManager::GetTbQuestTypeName() const {
    return GetTbQuestTypeName(CurrentQuestType());
}

bool TableManager::IsTbQuestTypeFreeTime() const {
    return IsTbQuestTypeFreeTime(CurrentQuestType());
}

bool TableManager::IsTbQuestTypeBlockValue() const {
    return IsTbQuestTypeBlockValue(CurrentQuestType());
}

bool TableManager::IsTbQuestTypeNoTimeItem() const {
    return IsTbQuestTypeNoTimeItem(CurrentQuestType());
}

bool TableManager::GetTbQuestTypeNoChain() const {
    return GetTbQuestTypeNoChain(CurrentQuestType());
}

int TableManager::GetTbQuestTypeSuccessCondition() const {
    return GetTbQuestTypeSuccessCondition(CurrentQuestType());
}

// Blocks and chains.

std::shared_ptr<tbBlock> TableManager::GetTbBlock(int nID) const {
    return m_mapTbBlock.Find(nID);
}

const std::vector<std::shared_ptr<tbBlock>>& TableManager::GetTbBlocks() const {
    return m_mapTbBlock.Items();
}

std::vector<std::shared_ptr<tbBlock>> TableManager::GetTbBlocksByThema(int nThema) const {
    return Filtered(m_mapTbBlock.Items(), [&](const tbBlock& b) { return b.nThema == nThema; });
}

// Takes the first match in file order, so the order of rows in tb_block decides between several
// start blocks of one theme. Null means that the theme has none.
std::shared_ptr<tbBlock> TableManager::GetTbStartBlock(int nThema) const {
    for (const auto& block : m_mapTbBlock.Items()) {
        if (block->nThema == nThema && block->nGrade == tbBlock::START_GRADE) return block;
    }
    return nullptr;
}

// Lists the blocks that may open a run, from the asked grade and the two below it: grade 5 admits
// 3, 4 and 5. Blocks outside every chain qualify as well as main blocks, and only sub blocks are
// left out. In multiplayer a block must also carry bMulti.
std::vector<std::shared_ptr<tbBlock>> TableManager::GetTbMainBlocks(int nThema, int nGrade) const {
    const bool bMultiOnly = GameSettings::instance()->GAME_MODE() == GameMode::Multi;
    return Filtered(m_mapTbBlock.Items(), [&](const tbBlock& b) {
        return b.nThema == nThema && b.nGrade >= nGrade - 2 && b.nGrade <= nGrade &&
               b.eJoin != tbBlock::eJOIN::JoinSub && (!bMultiOnly || b.bMulti);
    });
}

// Finds the variants of one block number up to the given grade, with no lower limit. Join marks
// are not looked at, so this also reaches the sub blocks that GetTbMainBlocks leaves out.
std::vector<std::shared_ptr<tbBlock>> TableManager::GetTbBlocksByNo(int nThema, int nBlockNo,
                                                                    int nGrade) const {
    return Filtered(m_mapTbBlock.Items(), [&](const tbBlock& b) {
        return b.nThema == nThema && b.nBlockNo == nBlockNo && b.nGrade <= nGrade;
    });
}

// Returns a whole chain record, not a block, picked at random among those that start with this
// number. The match is by number alone, whatever theme the chain belongs to.
std::shared_ptr<tbBlockChain> TableManager::GetTbRandomSubBlock(int nBlockNo) const {
    const auto chains = Filtered(m_mapTbBlockChain.Items(),
                                 [&](const tbBlockChain& c) { return c.nMainBlock == nBlockNo; });
    // With no chain there is no index to draw, so callers must be ready for null.
    if (chains.empty()) return nullptr;
    return chains[engine::Random::Range(0, static_cast<int>(chains.size()))];
}

const std::vector<std::shared_ptr<tbBlockChain>>& TableManager::GetTbBlockChains() const {
    return m_mapTbBlockChain.Items();
}

// Characters.

std::shared_ptr<tbChar> TableManager::GetTbChar(int nID) const {
    return m_mapTbChar.Find(nID);
}

// Sorts a copy by rising price, which leaves the table in file order. The sort is stable, so
// characters of equal price keep the order of their rows.
std::vector<std::shared_ptr<tbChar>> TableManager::GetTbChars() const {
    std::vector<std::shared_ptr<tbChar>> chars = m_mapTbChar.Items();
    std::stable_sort(chars.begin(), chars.end(),
                     [](const auto& a, const auto& b) { return SortByCash(*a, *b) < 0; });
    return chars;
}

// Gives 1, 0 or -1 by comparing instead of subtracting, so it cannot overflow: prices 500 and 300
// give 1 - 0 = 1.
int TableManager::SortByCash(const tbChar& a, const tbChar& b) {
    return (a.nPrice > b.nPrice) - (a.nPrice < b.nPrice);
}

// An unknown character gets the default price and not 0, so a bad id does not look like a free
// character.
int TableManager::GetTbCharPrice(int nID) const {
    const auto ch = GetTbChar(nID);
    return ch ? ch->nPrice : DEFAULT_CHAR_PRICE;
}

int TableManager::GetTbCharAngle(int nID) const {
    const auto ch = GetTbChar(nID);
    return ch ? ch->nAngle : DEFAULT_CHAR_ANGLE;
}

// The result depends on the stage being played as well as on the character, so it should not be
// kept across a change of stage.
int TableManager::GetTbCharForce(int nID) const {
    const auto ch = GetTbChar(nID);
    const int nForce = ch ? ch->nForce : DEFAULT_CHAR_FORCE;
    const std::shared_ptr<tbStage>& stage = GameSettings::instance()->pSTAGE();
    if (stage && stage->nThema == THEMA_UNDERWATER) {
        // Under water the pull is halved and the fraction dropped: 130 becomes 65, and 85 becomes
        // 42. The default for an unknown character is halved in the same way.
        return static_cast<int>(static_cast<float>(nForce) * 0.5f);
    }
    return nForce;
}

float TableManager::GetTbCharHeight(int nID) const {
    const auto ch = GetTbChar(nID);
    return ch ? ch->fHeight : DEFAULT_CHAR_HEIGHT;
}
