/*
 * Input is entered in the script under absolute frame numbers and takes effect when those frames
 * run. TapIn only enters it, so the caller runs the frames; Key does both.
 */
#include "support/ScriptedPlayer.h"

#include "engine/core/Time.h"

namespace testing_support {

ScriptedPlayer::ScriptedPlayer(HeadlessGame& game)
    : m_game(game),
      m_system(game.Engine()),
      m_script(&m_system.AddSource<engine::ScriptedInput>()) {}

int ScriptedPlayer::NextFrame() const {
    return m_game.Engine().TimeNow().frameCount + 1;
}

void ScriptedPlayer::TapIn(int after, int frames, std::optional<engine::Vector2> at) {
    // With frameCount at 10, an after of 2 presses in frame 13.
    m_script->Tap(NextFrame() + after, frames, at);
}

void ScriptedPlayer::Key(engine::InputButton key) {
    const int frame = NextFrame();
    m_script->Press(frame, {}, key);
    m_script->Release(frame + 1, {}, key);
    m_game.RunFrames(2);
}

void ScriptedPlayer::RunFrames(int count, const std::function<void(int frame)>& afterEach) {
    for (int i = 0; i < count; ++i) {
        m_game.RunFrames(1);
        afterEach(m_game.Engine().TimeNow().frameCount);
    }
}

}  // namespace testing_support
