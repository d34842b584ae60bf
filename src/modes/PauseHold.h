// What pausing a play scene does besides the scene's own state: the stage's clock stops,
// the creature turns deaf to presses, and the retry panel comes up with Resume while the
// pause button goes. Letting go undoes all of it and tells how long the pause lasted.
#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class PlayClock;
class PlayCreature;

class PauseHold {
  public:
    struct Screen {
        engine::GameObject* pauseButton = nullptr;
        engine::GameObject* panel = nullptr;
        engine::GameObject* resumeButton = nullptr;
    };

    static void Hold(PlayClock& clock, const PlayCreature& tekko, const Screen& screen);
    // The real seconds the hold lasted, which the scene's wall-clock times leave out.
    static double Release(PlayClock& clock, const PlayCreature& tekko, const Screen& screen);
};
