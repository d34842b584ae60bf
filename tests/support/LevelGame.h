// The level scene in a headless game: the shared managers of the shipped build, the stage
// table of tests/fixtures/game (flat one-block stages rated from 30 s down to 10 s), a player
// at a given level, and helpers to race for a time and to finish.
#pragma once

#include <string>

#include "modes/GameScene.h"
#include "platform/LocalGameServices.h"
#include "support/HeadlessGame.h"

namespace testing_support {

struct LevelGameOptions {
    int nStageNo = 1;
    GameMode eMode = GameMode::Level;
    int nLevel = 5;  // the player's unlocked stage; 1 brings the tutorial
    int nGold = 0;
    int nAdsPoint = 0;
    bool bSignIn = false;  // signed in to the local game services, every board registered
};

class LevelGame {
  public:
    explicit LevelGame(LevelGameOptions options = {});

    HeadlessGame& Game() { return m_game; }
    GameScene& Scene() { return *GameScene::instance(); }
    platform::LocalGameServices& Services();

    // Starts the run as the creature's first press does and runs until its clock reads
    // fSeconds.
    void RaceFor(float fSeconds);
    // Runs on from where the clock is until it reads fSeconds.
    void RaceOnTo(float fSeconds);
    // Races for fSeconds, passes the goal and plays the result until its buttons are back.
    void Finish(float fSeconds);
    // Runs frames until the result buttons can be pressed; false if they never came back.
    bool RunUntilButtons(int maxFrames = 2000);

  private:
    HeadlessGame m_game{{.registerGame = true}};
    double m_tStart = 0.0;
};

}  // namespace testing_support
