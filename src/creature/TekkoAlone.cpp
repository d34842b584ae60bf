#include "creature/TekkoAlone.h"

#include "creature/Tekko.h"
#include "data/DataManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "modes/GameScene.h"

void TekkoAlone::iSetTekko(Tekko& tekko) {
    m_Tekko = &tekko;
    tekko.InitSet(DataManager::instance()->EQUIP_CHAR(), 0.0f);
}

void TekkoAlone::iUpdateSpeed(float fSpeedX) {
    GameScene::instance()->UpdateSpeed(fSpeedX);
}

void TekkoAlone::iStartFly() {
    GameScene::instance()->StartRace();
}

void TekkoAlone::iStopFly() {
    if (Tekko* tekko = m_Tekko.Get()) tekko->Stop();
}

bool TekkoAlone::iDead() {
    return GameScene::instance()->Fail(false);
}

void TekkoAlone::iGoalPass() {
    GameScene::instance()->GoalPass();
}

// Rope shots count only in the rope quests, which the quest scene scores.
void TekkoAlone::iMultiGrapplingOn(engine::Vector2) {}

void TekkoAlone::iMultiGrapplingOff() {}

void TekkoAlone::StartRace() {
    if (Tekko* tekko = m_Tekko.Get()) tekko->StartRace();
}

void TekkoAlone::Pause(bool bPause) {
    IS_ACTIVE = !bPause;
    Tekko* tekko = m_Tekko.Get();
    engine::Rigidbody2D* body = tekko != nullptr ? tekko->MainBody() : nullptr;
    if (body == nullptr) return;
    body->BodyType(bPause ? engine::RigidbodyType2D::Static : engine::RigidbodyType2D::Dynamic);
}
