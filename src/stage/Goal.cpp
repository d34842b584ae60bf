/*
 * Turns trigger contacts into the outcome of a quest run. A Player contact counts once and goes
 * through Pass, which acts by eType; a Finish contact fails the run whatever the type. The result
 * is kept in the QuestManager's flags, and a failure or a reached goal is also told to the
 * QuestScene if there is one.
 */
#include "stage/Goal.h"

#include <array>
#include <string_view>

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "modes/QuestManager.h"
#include "modes/QuestScene.h"

namespace {

constexpr std::array<std::string_view, 3> kPassTypeNames = {"Goal", "Obstacle", "Passthrough"};

// The quest scene being played, told how the run goes; none outside a quest run, where
// the flags alone are kept.
QuestScene* RunningQuest() {
    return QuestScene::HasInstance() ? QuestScene::instance() : nullptr;
}

void FailRun(const char* why) {
    QuestManager::instance()->IS_FAIL = true;
    engine::Log::Debug(why);
    if (QuestScene* scene = RunningQuest()) scene->Fail(eQuestFail::Fail);
}

}  // namespace

void Goal::OnTriggerEnter2D(engine::Collider2D& other) {
    // Without a quest ladder running these triggers are scenery (a tool building templates).
    if (!QuestManager::HasInstance()) return;
    if (other.CompareTag("Player")) {
        if (m_bPassed) return;
        m_bPassed = true;
        Pass();
    } else if (other.CompareTag("Finish")) {
        FailRun("> Fail by Pole");
    }
}

void Goal::Pass() {
    QuestManager* quest = QuestManager::instance();
    switch (eType) {
        case PassType::Obstacle:
            FailRun("> Fail by Obstacle");
            break;
        case PassType::Passthrough:
            quest->IS_PASS = true;
            engine::Log::Debug("> Passthrough Ring");
            break;
        case PassType::Goal:
            // A run that has already failed does not even start the wait.
            if (!quest->IS_FAIL) StartCoroutine(coGoal());
            break;
    }
}

engine::Coroutine Goal::coGoal() {
    co_await engine::WaitForSeconds{GOAL_DELAY};
    engine::Log::Debug("> Touch Finishline");
    // Scene and flag are looked up after the wait, since both can change during it: a pole
    // touching the trigger 0.3 seconds in sets IS_FAIL, and the goal no longer counts.
    QuestScene* scene = RunningQuest();
    if (scene != nullptr && !QuestManager::instance()->IS_FAIL) scene->GoalPass();
}

void Goal::Load(engine::FieldReader& fields) {
    if (const auto nType = fields.Choice("eType", kPassTypeNames)) {
        eType = static_cast<PassType>(*nType);
    }
}
