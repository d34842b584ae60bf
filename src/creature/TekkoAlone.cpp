/*
 * Relays between one creature and the running scene. Reports go to the quest or level scene,
 * chosen afresh on each call from the current game mode. Start, stop and pause reach the creature
 * through the handle that iSetTekko stores, so they do nothing before it has run.
 */
#include "creature/TekkoAlone.h"

#include "creature/Tekko.h"
#include "data/DataManager.h"
#include "modes/GameScene.h"
#include "modes/GameSettings.h"
#include "modes/QuestManager.h"
#include "modes/QuestScene.h"

namespace {

bool InQuest() {
    return GameSettings::instance()->GAME_MODE() == GameMode::Quest;
}

}  // namespace

void TekkoAlone::iSetTekko(Tekko& tekko) {
    m_Tekko = &tekko;
    tekko.InitSet(DataManager::instance()->EQUIP_CHAR(), 0.0f);
}

void TekkoAlone::iUpdateSpeed(float fSpeedX) {
    if (InQuest()) {
        QuestScene::instance()->UpdateSpeed(fSpeedX);
    } else {
        GameScene::instance()->UpdateSpeed(fSpeedX);
    }
}

void TekkoAlone::iStartFly() {
    if (InQuest()) {
        QuestScene::instance()->StartRace();
    } else {
        GameScene::instance()->StartRace();
    }
}

void TekkoAlone::iStopFly() {
    if (Tekko* tekko = m_Tekko.Get()) tekko->Stop();
}

// Unlike the other reports, this one has an answer: whatever the scene's Fail returns, handed back
// unchanged.
bool TekkoAlone::iDead() {
    return InQuest() ? QuestScene::instance()->Fail(eQuestFail::Dead)
                     : GameScene::instance()->Fail(false);
}

void TekkoAlone::iGoalPass() {
    if (InQuest()) {
        QuestScene::instance()->GoalPass();
    } else {
        GameScene::instance()->GoalPass();
    }
}

// Rope shots count only in the rope quests.
void TekkoAlone::iMultiGrapplingOn(engine::Vector2) {
    if (!InQuest()) return;
    const QuestManager* quest = QuestManager::instance();
    if (quest->IsType(QuestType::Rope_Limit) || quest->IsType(QuestType::Rope_Over)) {
        QuestScene::instance()->IncreaseGrap();
    }
}

// Shots are counted as they are reported fired, so a release changes no count.
void TekkoAlone::iMultiGrapplingOff() {}

void TekkoAlone::StartRace() {
    if (Tekko* tekko = m_Tekko.Get()) tekko->StartRace();
}

// The flag changes even when the creature is gone; only the forwarded call needs it.
void TekkoAlone::Pause(bool bPause) {
    IS_ACTIVE = !bPause;
    if (Tekko* tekko = m_Tekko.Get()) tekko->Pause(bPause);
}
