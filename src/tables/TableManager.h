// Owner of the game's data tables: characters, stages, blocks, block chains, quest types
// and the quest ladder, read once from "Table/..." and shared with whoever asks. A table
// that cannot be read whole keeps the records before the fault and says why in the log.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/SceneSingleton.h"
#include "modes/QuestType.h"
#include "tables/OrderedTable.h"
#include "tables/tbBlock.h"
#include "tables/tbBlockChain.h"
#include "tables/tbChar.h"
#include "tables/tbQuest.h"
#include "tables/tbQuestType.h"
#include "tables/tbStage.h"

class TableRecordReader;

class TableManager : public SceneSingleton<TableManager> {
  public:
    enum class eType_Xml {
        eChar = 0,
        eBlock = 1,
        eBlockChain = 2,
        eQuestType = 3,
        eQuest = 4,
        eStage = 5
    };

    // What the character queries answer for a character the table does not have.
    static constexpr int DEFAULT_CHAR_PRICE = 999999;
    static constexpr int DEFAULT_CHAR_ANGLE = 35;
    static constexpr int DEFAULT_CHAR_FORCE = 85;
    static constexpr float DEFAULT_CHAR_HEIGHT = 0.0f;

    // Every table, in an order that lets each one refer to those read before it. Tables
    // read earlier are replaced.
    void LoadDataAll();
    // Reads "Table/" + szName into its map; a missing resource, or one the resources refuse
    // (a link out of the root, a file too large), leaves the map empty.
    void LoadData(const std::string& szName, eType_Xml xml_type);
    // Adds the records of one table's text to its map. False when the text stopped being
    // read early (a malformed record or document); the records before the fault stay.
    bool ParseXml(std::string_view text, eType_Xml xml_type);
    // Gives every block its part in the chains; needs the block and chain tables.
    void InitSetBlock();
    // Admin: reads the quest types again. Quests keep the type records they were read with.
    void ReloadQuestType();

    static std::string_view TableName(eType_Xml xml_type);

    // Stages.
    std::shared_ptr<tbStage> GetTbStage(int nID) const;
    const std::vector<std::shared_ptr<tbStage>>& GetTbStages() const;
    std::vector<std::shared_ptr<tbStage>> GetTbStagesByThema(int nThema) const;
    // The level number of the first stage with that id; 0 when there is none.
    int GetTbStageStageNo(int nStageId) const;
    int GetTbStageRankNo(int nID) const;
    // 1 at the stage's best time bound, 0 at its worst and beyond; above 1 when faster
    // than the best bound. 0 for an unknown stage.
    float GetTbStageStarRate(int nStageId, float fTime) const;

    // Quests and their types. The type is the quest being played.
    std::shared_ptr<tbQuest> GetTbQuest(int nID) const;
    const std::vector<std::shared_ptr<tbQuest>>& GetTbQuests() const;
    std::shared_ptr<tbQuestType> GetTbQuestType(QuestType eType) const;
    const std::vector<std::shared_ptr<tbQuestType>>& GetTbQuestTypes() const;
    // Empty when the type or its name in the current language is missing.
    std::string GetTbQuestTypeName(QuestType eType) const;
    bool IsTbQuestTypeFreeTime(QuestType eType) const;
    bool IsTbQuestTypeBlockValue(QuestType eType) const;
    bool IsTbQuestTypeNoTimeItem(QuestType eType) const;
    // Chains are left out only of quest maps: false unless the game is in Quest mode.
    bool GetTbQuestTypeNoChain(QuestType eType) const;
    int GetTbQuestTypeSuccessCondition(QuestType eType) const;
    // The same of the quest being played (QuestManager's objective).
    std::string GetTbQuestTypeName() const;
    bool IsTbQuestTypeFreeTime() const;
    bool IsTbQuestTypeBlockValue() const;
    bool IsTbQuestTypeNoTimeItem() const;
    bool GetTbQuestTypeNoChain() const;
    int GetTbQuestTypeSuccessCondition() const;

    // Blocks and chains.
    std::shared_ptr<tbBlock> GetTbBlock(int nID) const;
    const std::vector<std::shared_ptr<tbBlock>>& GetTbBlocks() const;
    std::vector<std::shared_ptr<tbBlock>> GetTbBlocksByThema(int nThema) const;
    // The theme's first block of the start grade, or null.
    std::shared_ptr<tbBlock> GetTbStartBlock(int nThema) const;
    // Blocks that may open a random run of that grade: grades nGrade - 2 .. nGrade, never a
    // chain's sub block, and in an online race only blocks made for it.
    std::vector<std::shared_ptr<tbBlock>> GetTbMainBlocks(int nThema, int nGrade) const;
    std::vector<std::shared_ptr<tbBlock>> GetTbBlocksByNo(int nThema, int nBlockNo,
                                                          int nGrade) const;
    // One of the chains that start with that block number, drawn at random; null if none.
    std::shared_ptr<tbBlockChain> GetTbRandomSubBlock(int nBlockNo) const;
    const std::vector<std::shared_ptr<tbBlockChain>>& GetTbBlockChains() const;

    // Characters.
    std::shared_ptr<tbChar> GetTbChar(int nID) const;
    // Cheapest first.
    std::vector<std::shared_ptr<tbChar>> GetTbChars() const;
    static int SortByCash(const tbChar& a, const tbChar& b);
    int GetTbCharPrice(int nID) const;
    int GetTbCharAngle(int nID) const;
    // Halved on underwater stages.
    int GetTbCharForce(int nID) const;
    float GetTbCharHeight(int nID) const;

  private:
    using ObjectVisitor = bool (TableManager::*)(TableRecordReader& reader, int nRecord);

    bool ParseXmlChar(TableRecordReader& reader, int nRecord);
    bool ParseXmlBlock(TableRecordReader& reader, int nRecord);
    bool ParseXmlBlockChain(TableRecordReader& reader, int nRecord);
    bool ParseXmlQuestType(TableRecordReader& reader, int nRecord);
    bool ParseXmlQuest(TableRecordReader& reader, int nRecord);
    bool ParseXmlStage(TableRecordReader& reader, int nRecord);

    // Logs why a table stops at a record, with the admin message when the fault has one.
    void ReportInvalid(eType_Xml xml_type, int nRecord, std::string_view szProblem,
                       std::string_view szAdminMsg = {}) const;

    OrderedTable<int, tbChar> m_mapTbChar;
    OrderedTable<int, tbStage> m_mapTbStage;
    OrderedTable<int, tbBlock> m_mapTbBlock;
    OrderedTable<int, tbBlockChain> m_mapTbBlockChain;
    OrderedTable<QuestType, tbQuestType> m_mapTbQuestType;
    OrderedTable<int, tbQuest> m_mapTbQuest;
};
