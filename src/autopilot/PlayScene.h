// The play scene an attempt runs in, as the attempt reads it: the quest scene in Quest mode,
// the level scene otherwise. The attempt, its script and the autopilot ask it the same
// questions whichever it is.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "modes/GameScene.h"

namespace engine {
class GameObject;
}

struct LevelOutcome;

class PlayScene {
  public:
    static bool Loaded();
    static GameState Status();
    // The run's end panel holds its buttons back (an ad, the result's own sequence).
    static bool ButtonsBlocked();
    static engine::GameObject* Tekko();
    // A race waits for its first press, with its creature there.
    static bool AttemptReady();
    // How the race stands: ended and how, its clock, its stars and its top speed.
    static void Read(LevelOutcome& outcome);
    // Where a press of the pointer starts the quest scene's next race, once a race has ended
    // and its panel shows the button that does (next after a goal, retry after a loss).
    static std::optional<engine::Vector2> NextRaceButton();
};
