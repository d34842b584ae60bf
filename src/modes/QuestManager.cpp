/*
 * Caches the quest step, its table row and the race count from the store, and derives from them
 * what a quest map needs. Changing the step stores it, fetches the new row and refreshes the type,
 * grade and name. For each map SetThema must run before SetPostValue, which reads the drawn theme
 * to decide on wind and live rails.
 */
#include "modes/QuestManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "modes/GameSettings.h"
#include "tables/TableManager.h"
#include "tables/tbQuest.h"
#include "tables/tbStage.h"

void QuestManager::Awake() {
    SceneSingleton<QuestManager>::Awake();
    UpdateQuest();
}

// Reads the store on first use only; the step getter, the step setter and pQUEST call it, so the
// order in which scenes ask does not matter. A stored step outside 1 to 80 is pulled back into
// that range.
void QuestManager::LoadStep() {
    if (m_nQuestStep != -1) return;
    m_nQuestStep = std::clamp(PrefsManager::DB_QUEST_STEP(), 1, MAX_QUEST_STEP + 1);
    m_pQuest = TableManager::instance()->GetTbQuest(m_nQuestStep);
}

void QuestManager::Reload() {
    m_nQuestStep = -1;
    m_nQuestStepCnt = -1;
    // Loads the step and its row again at once, because IS_MAX_STEP asks for the step.
    UpdateQuest();
}

int QuestManager::nQUEST_STEP() {
    LoadStep();
    return m_nQuestStep;
}

void QuestManager::nQUEST_STEP(int nStep) {
    LoadStep();
    nStep = std::clamp(nStep, 1, MAX_QUEST_STEP + 1);
    if (nStep == m_nQuestStep) return;
    m_nQuestStep = nStep;
    PrefsManager::DB_QUEST_STEP(nStep);
    m_pQuest = TableManager::instance()->GetTbQuest(nStep);
    UpdateQuest();
}

int QuestManager::nQUEST_STEP_COUNT() {
    if (m_nQuestStepCnt == -1) m_nQuestStepCnt = PrefsManager::DB_QUEST_STEP_COUNT();
    return m_nQuestStepCnt;
}

void QuestManager::nQUEST_STEP_COUNT(int nCount) {
    if (nCount == nQUEST_STEP_COUNT()) return;
    m_nQuestStepCnt = nCount;
    PrefsManager::DB_QUEST_STEP_COUNT(nCount);
}

const std::shared_ptr<tbQuest>& QuestManager::pQUEST() {
    LoadStep();
    return m_pQuest;
}

void QuestManager::UpdateQuest() {
    // Either test loads the step first, which is why m_pQuest can be used directly below. Past the
    // last quest the grade keeps its previous value.
    if (IS_MAX_STEP() || !pQUEST()) {
        eTYPE = QuestType::None;
        QUEST_NAME = "Max";
        return;
    }
    eTYPE = m_pQuest->eType;
    nQUEST_GRADE = m_pQuest->nGrade;
    QUEST_NAME = TableManager::instance()->GetTbQuestTypeName(eTYPE);
}

// A fixed map brings its own stage's theme; otherwise one is drawn from the quest's list, or from
// THEMA_RATIOS when that list is missing or empty. A theme listed twice is drawn twice as often.
int QuestManager::SetThema() {
    const std::shared_ptr<tbQuest>& quest = pQUEST();
    if (!quest) {
        nQUEST_THEMA = THEMA_RATIOS[0];
        return 0;
    }
    if (quest->nMapNo != 0) {
        const auto stage = TableManager::instance()->GetTbStage(quest->nMapNo);
        nQUEST_THEMA = stage ? stage->nThema : THEMA_RATIOS[0];
    } else if (quest->nThemaList && !quest->nThemaList->empty()) {
        const std::vector<int>& themes = *quest->nThemaList;
        nQUEST_THEMA = themes[engine::Random::Range(0, static_cast<int>(themes.size()))];
    } else {
        nQUEST_THEMA =
            THEMA_RATIOS[engine::Random::Range(0, static_cast<int>(THEMA_RATIOS.size()))];
    }
    return quest->nMapNo;
}

void QuestManager::SetPostValue(int nBlockCnt, float fTableTime) {
    const std::shared_ptr<tbQuest>& quest = pQUEST();
    if (!quest) return;
    nQUEST_VALUE = quest->nValue;
    const std::shared_ptr<tbStage>& stage = GameSettings::instance()->pSTAGE();
    // Underwater maps never have a quest's wind.
    if (stage && nQUEST_THEMA != 4) stage->fWindForce = quest->fWindForce;
    // For a target per block, 3 over 2 blocks becomes 6.
    if (TableManager::instance()->IsTbQuestTypeBlockValue()) nQUEST_VALUE *= nBlockCnt;
    // A table time of 30 at grade 1 gives 30 + 5 + 3 = 38 seconds; a fraction is cut off.
    nQUEST_TIME = static_cast<int>(fTableTime + SPARE_TIME +
                                   static_cast<float>(MAX_QUEST_GRADE - nQUEST_GRADE));
    if (stage && nQUEST_THEMA == 3 && quest->bElectric) stage->bElectric = true;
}

// Ten coins at grade 2 earn 10 * 9 = 90, plus the random extra.
int QuestManager::GetSuccessGold(int nCoin) const {
    return engine::Random::Range(0, 20) + nCoin * (nQUEST_GRADE + 7);
}

int QuestManager::GetCompleteReward() {
    return engine::Random::Range(0, 100) + nQUEST_STEP() * 10 + 100;
}

void QuestManager::StepUp(bool bAdminDown) {
    DataManager::instance()->ClearQuestAlphabets();
    PrefsManager::QUEST_SUCCESS_COUNT(0);
    if (bAdminDown) {
        // At step 1 the setter clamps 0 back to 1, so nothing moves.
        nQUEST_STEP(nQUEST_STEP() - 1);
        return;
    }
    if (IS_MAX_STEP()) return;
    nQUEST_STEP(nQUEST_STEP() + 1);
    engine::Log::Debug("> Quest Step Up[{0}] : {1}", nQUEST_STEP(), QuestTypeName(eTYPE));
}

void QuestManager::ClearInfoByFail() {
    DataManager::instance()->ClearQuestItemList();
    PrefsManager::QUEST_SUCCESS_COUNT(0);
}
