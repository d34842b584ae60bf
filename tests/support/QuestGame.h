// The quest scene in a headless game with physics: the shipped tables and templates, a
// player at a quest step, and helpers to race for a time and to play a race's end out.
#pragma once

#include <optional>

#include "modes/QuestManager.h"
#include "modes/QuestScene.h"
#include "support/PhysicsGame.h"

namespace testing_support {

struct QuestGameOptions {
    int nStep = 1;
    std::optional<QuestType> eType = std::nullopt;  // the first step with that objective, instead
    int nGold = 0;
    int nTicket = 5;
    int nAdsPoint = 0;  // far from a full-page ad
};

class QuestGame {
  public:
    explicit QuestGame(QuestGameOptions options = {});

    PhysicsGame& Game() { return m_game; }
    QuestScene& Scene() { return *QuestScene::instance(); }
    QuestManager& Quest() { return *QuestManager::instance(); }

    // The first step of the shipped ladder with that objective.
    static int StepOf(QuestType eType);
    // The race's target becomes nValue (and its objective eType, when given), as if the step
    // asked for it.
    void Retarget(int nValue, std::optional<QuestType> eType = std::nullopt);
    // Starts the race as the creature's first flight does and runs until its clock reads
    // fSeconds.
    void RaceFor(float fSeconds);
    // Runs on from where the clock is until it reads fSeconds.
    void RaceOnTo(float fSeconds);
    // Races for fSeconds, passes the goal and plays the result until its buttons are back.
    void Finish(float fSeconds);
    // Runs frames until the end panel's buttons can be pressed; false if they never did.
    bool RunUntilButtons(int maxFrames = 2000);

  private:
    PhysicsGame m_game{{.registerGame = true}};
    double m_tStart = 0.0;
};

}  // namespace testing_support
