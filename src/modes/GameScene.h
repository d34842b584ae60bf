// The level play scene's manager: runs each attempt at a Level or Weekly stage, from the
// first press to success, death or time-out.
#pragma once

#include "app/SceneSingleton.h"

class GameScene : public SceneSingleton<GameScene> {
  public:
    // Reports from the creature's single-player role.
    void StartRace();
    void UpdateSpeed(float fSpeedX);
    // bTimeOut: the clock ran out rather than the creature dying. Returns true when the
    // creature dies now, false when it is spared.
    bool Fail(bool bTimeOut);
    void GoalPass();
};
