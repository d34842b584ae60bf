// The quest ladder: the step being played and everything the quest scene, the stage builder
// and the lobby derive from it (objective, target, grade, theme, time limit). The step and
// the count of quest races started are kept in the protected store; the step only moves up,
// one completed quest at a time, but for the admin tools.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/SceneSingleton.h"
#include "modes/QuestType.h"

class tbQuest;

class QuestManager : public SceneSingleton<QuestManager> {
  public:
    static constexpr int MAX_QUEST_STEP = 79;  // step 80: every quest is done
    static constexpr int LIMIT_LEVEL_QUEST = 20;
    static constexpr int GOLD_PLAY_QUEST = 200;
    static constexpr int MAX_QUEST_GRADE = 4;
    static constexpr int MAX_QUEST_ALPHABET = 6;
    // The theme of a map whose quest names none: 1 six times in fifteen, 2 four, 3 three,
    // 4 twice.
    static constexpr std::array<int, 15> THEMA_RATIOS = {1, 1, 1, 1, 1, 1, 2, 2,
                                                         2, 2, 3, 3, 3, 4, 4};
    // Spare seconds every map gets, and one more per grade below the highest.
    static constexpr float SPARE_TIME = 5.0f;
    // A fixed map counts as this many blocks for a target per block, and this many seconds.
    static constexpr int FIXED_MAP_BLOCKS = 2;
    static constexpr float FIXED_MAP_TIME = 99.0f;

    // Of the current map, set as it is built.
    int nQUEST_TIME = 0;
    int nQUEST_THEMA = 0;
    int nQUEST_VALUE = 0;
    // Of the current step.
    std::string QUEST_NAME;
    QuestType eTYPE = QuestType::None;
    int nQUEST_GRADE = 0;
    // A jump quest's ring was passed in this run; an obstacle or pole was touched.
    bool IS_PASS = false;
    bool IS_FAIL = false;

    void Awake() override;

    // Forgets the step and count read of the store, for a store wiped while the game runs.
    void Reload();
    int nQUEST_STEP();
    // Kept within 1 .. MAX_QUEST_STEP + 1 and stored.
    void nQUEST_STEP(int nStep);
    // Quest races started, ever.
    int nQUEST_STEP_COUNT();
    void nQUEST_STEP_COUNT(int nCount);
    bool IS_MAX_STEP() { return nQUEST_STEP() > MAX_QUEST_STEP; }
    // The table row of the current step; null once every quest is done.
    const std::shared_ptr<tbQuest>& pQUEST();

    bool IsType(QuestType eType) const { return eType == eTYPE; }
    // Reads the objective, grade and name of the current step again.
    void UpdateQuest();
    // Draws the theme of the next map; the level number of the step's fixed map, or 0 for
    // a map of random blocks.
    int SetThema();
    // Once the map is built: the target, time limit, wind and live rails.
    void SetPostValue(int nBlockCnt, float fTableTime);
    // The blocks a random map asks for, its start block included.
    int GetBlockCount() const { return nQUEST_GRADE + 1; }
    int GetSuccessGold(int nCoin) const;
    int GetCompleteReward();
    bool IsCollisionFail(int nCount) const { return nQUEST_VALUE < nCount; }
    // After a completed quest: the next step (or, for the admin, the one before).
    void StepUp(bool bAdminDown);
    // After a failed run: the carried items are gone and the streak starts again.
    void ClearInfoByFail();

  private:
    void LoadStep();

    int m_nQuestStep = -1;  // -1: not read yet
    int m_nQuestStepCnt = -1;
    std::shared_ptr<tbQuest> m_pQuest;
};
