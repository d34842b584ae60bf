// Plays a rope plan into the level scene's next attempt, with frames counted from the
// attempt's first frame. The windowed autoplay demo and the headless trials start their
// scripts at the same moment and from the same random state, so a plan found headless plays
// out the same on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"

class AttemptScript final : public engine::EngineSystem {
  public:
    // Add it before the input system, so that an event due at the attempt's first frame is
    // read in that frame; then give it the input system's scripted source.
    AttemptScript(engine::Engine& engine, std::uint32_t nSeed,
                  std::vector<engine::ScriptedInputEvent> events);
    ~AttemptScript() override;
    AttemptScript(const AttemptScript&) = delete;
    AttemptScript& operator=(const AttemptScript&) = delete;

    void Input(engine::ScriptedInput& input) { m_input = &input; }
    // Starts the script once the attempt is ready, and says how the attempt ended.
    void BeginFrame() override;

    // From the attempt's first frame (nBaseFrame) on: the random state of a new attempt and
    // the events at their frames.
    static void Begin(engine::ScriptedInput& input, std::uint32_t nSeed, int nBaseFrame,
                      std::vector<engine::ScriptedInputEvent> events);

  private:
    engine::Engine& m_engine;
    engine::ScriptedInput* m_input = nullptr;
    std::uint32_t m_nSeed;
    std::vector<engine::ScriptedInputEvent> m_events;
    bool m_bStarted = false;
    bool m_bEnded = false;
};
