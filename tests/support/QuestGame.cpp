/*
 * Puts a player at a chosen quest step, loads the quest scene and drives its races by setting the
 * clock. Step, tickets and gold are written before the scene loads, because loading is followed at
 * once by the set-up of the first race. RaceFor records the start time that RaceOnTo counts from.
 */
#include "support/QuestGame.h"

#include "app/Global.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "platform/PlatformServices.h"
#include "tables/TableManager.h"
#include "tables/tbQuest.h"

namespace testing_support {

QuestGame::QuestGame(QuestGameOptions options) {
    platform::PlatformServices::Get().Configure({});
    Global::instance()->CheckInitSetting();
    DataManager* data = DataManager::instance();
    data->LEVEL(QuestManager::LIMIT_LEVEL_QUEST);
    data->GOLD(options.nGold);
    PrefsManager::USER_TICKET(options.nTicket);
    PrefsManager::ADS_POINT(options.nAdsPoint);
    // A given objective wins over nStep.
    Quest().nQUEST_STEP(options.eType ? StepOf(*options.eType) : options.nStep);
    GameSettings::instance()->SetMode(GameMode::Quest);
    m_game.Engine().LoadSceneNow("Quest");
    m_game.RunFrames(2);  // the first race is set up, its items placed
}

// Takes the first match in table order. With none it records a test failure and falls back to step
// 1, so the set-up can still finish.
int QuestGame::StepOf(QuestType eType) {
    for (const auto& quest : TableManager::instance()->GetTbQuests()) {
        if (quest->eType == eType) return quest->nStep;
    }
    ADD_FAILURE() << "no step of type " << QuestTypeName(eType);
    return 1;
}

// The status is reset last, once both the objective and the target are in place.
void QuestGame::Retarget(int nValue, std::optional<QuestType> eType) {
    if (eType) Quest().eTYPE = *eType;
    Quest().nQUEST_VALUE = nValue;
    Scene().ResetQuestStatus();
}

void QuestGame::RaceFor(float fSeconds) {
    // Read before the race starts, so that fSeconds counts from the clock's value at the start.
    m_tStart = m_game.Clock().Now();
    Scene().StartRace();
    RaceOnTo(fSeconds);
}

void QuestGame::RaceOnTo(float fSeconds) {
    // A frame of no length, so that the clock reads exactly what was set.
    m_game.Clock().Set(m_tStart + fSeconds);
    m_game.Engine().Frame(0.0);
}

void QuestGame::Finish(float fSeconds) {
    RaceFor(fSeconds);
    Scene().GoalPass();
    EXPECT_TRUE(RunUntilButtons());
}

bool QuestGame::RunUntilButtons(int maxFrames) {
    return m_game.RunUntil([this] { return !Scene().IS_BUTTONS_BLOCKED(); }, maxFrames);
}

}  // namespace testing_support
