// Plays the rope live, frame by frame, for a course it has never seen and an opponent it
// cannot predict: the online race's autoplay. It watches the creature it steers and presses
// or releases through the player's own input path, as a player's thumb would.
#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"

class Tekko;

class RaceBot final : public engine::EngineSystem {
  public:
    // The longest the bot holds one rope, in frames of the fixed step. Short swings and
    // frequent new shots carry the creature fastest over a course it cannot plan for: held
    // for 12 frames or fewer, some swings never gather speed; from about 25 on, the creature
    // swings back and the longer courses run out of time.
    static constexpr int HOLD_LIMIT_FRAMES = 20;

    // creature: the one to steer, nullptr while there is none. Add the bot before the input
    // system and what it decides is read in the same frame; added after, a frame later.
    RaceBot(engine::Engine& engine, engine::ScriptedInput& input, std::function<Tekko*()> creature);
    ~RaceBot() override;
    RaceBot(const RaceBot&) = delete;
    RaceBot& operator=(const RaceBot&) = delete;

    void BeginFrame() override;

  private:
    bool WantsPress(const Tekko& tekko) const;
    bool WantsRelease(const Tekko& tekko) const;
    void Press();
    void Release();
    int Frame() const;

    engine::Engine& m_engine;
    engine::ScriptedInput& m_input;
    std::function<Tekko*()> m_creature;
    bool m_bHeld = false;
    int m_nPressFrame = 0;
    int m_nReleaseFrame = 0;
};
