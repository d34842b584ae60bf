/*
 * Answers each question about the running attempt by asking the quest scene if it exists, else the
 * level scene. No state is kept here, so every answer is as fresh as the scene itself. Loaded must
 * hold before the other questions are asked, because they use the scene's instance without
 * checking it. How a run ended is read from the panels the scene shows, not from a result value.
 */
#include "autopilot/PlayScene.h"

#include <string>

#include "autopilot/HeadlessLevel.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UIButton.h"
#include "modes/GameScene.h"
#include "modes/QuestScene.h"

namespace {

// An unset reference counts as not shown.
bool IsShown(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveSelf();
}

bool InQuest() {
    return QuestScene::HasInstance();
}

}  // namespace

bool PlayScene::Loaded() {
    return InQuest() || GameScene::HasInstance();
}

GameState PlayScene::Status() {
    return InQuest() ? QuestScene::instance()->STATUS() : GameScene::instance()->STATUS();
}

bool PlayScene::ButtonsBlocked() {
    return InQuest() ? QuestScene::instance()->IS_BUTTONS_BLOCKED()
                     : GameScene::instance()->IS_BUTTONS_BLOCKED();
}

engine::GameObject* PlayScene::Tekko() {
    return InQuest() ? QuestScene::instance()->TEKKO() : GameScene::instance()->TEKKO();
}

// The order matters: Loaded comes first because Status and Tekko go through a scene that must
// exist.
bool PlayScene::AttemptReady() {
    return Loaded() && Status() == GameState::Ready && Tekko() != nullptr;
}

void PlayScene::Read(LevelOutcome& outcome) {
    // Read first, since bFinished in both branches depends on it.
    outcome.bEnded = Status() == GameState::End;
    if (InQuest()) {
        const QuestScene* scene = QuestScene::instance();
        const auto& fails = scene->m_Retry.objFails;
        outcome.bDead = IsShown(fails[static_cast<std::size_t>(eQuestFail::Dead)]);
        outcome.bTimeOut = IsShown(fails[static_cast<std::size_t>(eQuestFail::TimeOut)]);
        // Only a race that reached the goal gets the result panel.
        outcome.bFinished = outcome.bEnded && IsShown(scene->m_Result.objRoot);
        outcome.fTime = scene->RACE_TIMER();
        outcome.fTopSpeed = scene->Objective().MaxSpeed();
        // Leaves nStars as the caller had it, as a quest race sets none here.
        return;
    }
    const GameScene* scene = GameScene::instance();
    outcome.bDead = IsShown(scene->m_Retry.objDead);
    outcome.bTimeOut = IsShown(scene->m_Retry.objTimeout);
    // A weekly stage gives no stars: a run that ended neither dead nor out of time reached
    // the goal.
    outcome.bFinished = outcome.bEnded && !outcome.bDead && !outcome.bTimeOut;
    outcome.fTime = scene->RACE_TIMER();
    outcome.nStars = scene->LAST_STAR();
    outcome.fTopSpeed = scene->MAX_SPEED();
}

std::optional<engine::Vector2> PlayScene::NextRaceButton() {
    if (!InQuest() || Status() != GameState::End || ButtonsBlocked()) return std::nullopt;
    const QuestScene* scene = QuestScene::instance();
    // The buttons are told apart by the name of the method their click calls, so renaming either
    // handler in the scene would leave the next race without a button. The first match is taken,
    // and its position is turned into the screen point where the pointer has to press.
    for (const engine::UIButton* button :
         scene->gameObject().GetComponentsInChildren<engine::UIButton>()) {
        const std::string& method = button->ClickMessage().Method();
        if (method == "OnClickNextGame" || method == "OnClickResetGame") {
            return engine::RenderWorld::ReferenceToScreen(
                button->gameObject().transform().Position().XY());
        }
    }
    return std::nullopt;
}
