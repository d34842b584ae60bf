// The level scene in a headless game with physics and scripted input: the shared managers of
// the shipped build, the stage table of tests/fixtures/game (flat one-block stages rated from
// 30 s down to 10 s), a player at a given level, and helpers to race for a time, to finish,
// and to play a rhythm of presses.
#pragma once

#include <string>

#include "modes/GameScene.h"
#include "platform/LocalGameServices.h"
#include "support/PhysicsGame.h"
#include "support/ScriptedPlayer.h"

namespace testing_support {

struct LevelGameOptions {
    int nStageNo = 1;
    GameMode eMode = GameMode::Level;
    int nLevel = 5;  // the player's unlocked stage; 1 brings the tutorial
    int nGold = 0;
    int nAdsPoint = 0;
    bool bSignIn = false;  // signed in to the local game services, every board registered
    bool bAdminView = false;
};

class LevelGame {
  public:
    explicit LevelGame(LevelGameOptions options = {});

    PhysicsGame& Game() { return m_game; }
    ScriptedPlayer& Player() { return m_player; }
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
    // From the next frame on: nCount presses, each held nHold frames (the first nFirstHold
    // frames when given), nGap frames apart.
    void PressRhythm(int nHold, int nGap, int nCount, int nFirstHold = 0);
    // Runs frames until every scheduled press and release has been played.
    void RunOutPresses();
    // Runs until the run has ended and its buttons are back; false if it did not within
    // the stage's time limit and the result's wait.
    bool PlayOut();

  private:
    PhysicsGame m_game{{.registerGame = true}};
    ScriptedPlayer m_player{m_game};
    double m_tStart = 0.0;
};

}  // namespace testing_support
