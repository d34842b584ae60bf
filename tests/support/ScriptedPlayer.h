// Plays a headless game with scripted input: an input system fed by one script, and frames
// run against it. Declare it after the game it plays, so that it goes first.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "support/HeadlessGame.h"

namespace testing_support {

class ScriptedPlayer {
  public:
    explicit ScriptedPlayer(HeadlessGame& game);

    engine::ScriptedInput& Script() { return *m_script; }
    // The number the next frame run will have.
    int NextFrame() const;
    // Presses "Fire1" in the frame `after` frames from the next one and holds it for `frames`.
    void TapIn(int after, int frames = 1, std::optional<engine::Vector2> at = {});
    // Presses a key in the next frame, lets go of it in the one after and runs both frames.
    void Key(engine::InputButton key);
    void RunFrames(int count) { m_game.RunFrames(count); }
    // Runs frames one by one, calling afterEach with each frame's number once it has run.
    void RunFrames(int count, const std::function<void(int frame)>& afterEach);

  private:
    HeadlessGame& m_game;
    engine::InputSystem m_system;
    engine::ScriptedInput* m_script;
};

}  // namespace testing_support
