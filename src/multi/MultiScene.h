// The race screen of an online race, on every peer: it builds the stage from the host's
// course, shows the intro with the players' names and flags, runs the local race clock and
// the camera, marks opponents outside the view, decides whether the own creature really
// dies (revival items), and settles the gold and the record when the race ends.
#pragma once

#include "app/SceneSingleton.h"

class MultiScene : public SceneSingleton<MultiScene> {
  public:
    enum class GameState { Ready = 0, Race = 1, Stop = 2, PostGame = 3 };

    GameState STATUS() const { return m_eState; }
    bool IS_PLAYING() const { return m_eState == GameState::Race; }

    // The own creature reached the goal: the race time.
    float GoalPass();
    // The own creature was hit: true, it dies; false, a revival item took the hit.
    bool Dead();
    // Gives up (a carried revival item absorbs it like a death).
    void OnClickExit();

  private:
    GameState m_eState = GameState::Ready;
};
