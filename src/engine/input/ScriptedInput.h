// Input played from a script, for tests and bots: presses and releases at given frame
// numbers (as Time::FrameCount() counts them), each optionally moving the pointer first.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"

namespace engine {

// The frame that many frames after frame, held at the last frame there is: an event past it
// never plays, where a number wrapped round would play at once.
constexpr int FrameAfter(int frame, int frames) {
    const long long later = static_cast<long long>(frame) + frames;
    return later > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
           : later < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                     : static_cast<int>(later);
}

struct ScriptedInputEvent {
    int frame = 0;
    bool bDown = true;               // press, or release
    std::optional<Vector2> pointer;  // screen pixels, origin bottom-left
    InputButton button = InputButton::Fire1;
};

class ScriptedInput final : public InputSource {
  public:
    ScriptedInput() = default;
    explicit ScriptedInput(std::vector<ScriptedInputEvent> events);

    void Add(ScriptedInputEvent event);
    void Press(int frame, std::optional<Vector2> pointer = {},
               InputButton button = InputButton::Fire1);
    void Release(int frame, std::optional<Vector2> pointer = {},
                 InputButton button = InputButton::Fire1);
    // Down at frame, up frames later.
    void Tap(int frame, int frames = 1, std::optional<Vector2> pointer = {});
    // Events not played yet.
    std::size_t Remaining() const { return m_events.size(); }

    // Plays the events due by the current frame; one scheduled for a frame already past
    // (added late) plays now.
    void Collect(InputState& state) override;

  private:
    std::vector<ScriptedInputEvent> m_events;  // by frame, in the order added within a frame
};

}  // namespace engine
