// The online race's demo player: in the lobby it presses the multiplayer panel's join as a
// player would, until it is in a room; in the race a rope bot steers the own creature through
// the same input path as a player's presses; back in the lobby after the race, once
// disconnected, it quits the game.
#pragma once

#include <memory>

#include "engine/core/Engine.h"

namespace engine {
class ScriptedInput;
}

class RaceBot;

class MultiAutoplay final : public engine::EngineSystem {
  public:
    // Seconds between tries to join while the panel refuses or no room answers.
    static constexpr double RETRY_SECONDS = 3.0;

    MultiAutoplay(engine::Engine& engine, engine::ScriptedInput& input);
    ~MultiAutoplay() override;
    MultiAutoplay(const MultiAutoplay&) = delete;
    MultiAutoplay& operator=(const MultiAutoplay&) = delete;

    void BeginFrame() override;

  private:
    void TryJoin();

    engine::Engine& m_engine;
    std::unique_ptr<RaceBot> m_bot;
    bool m_bRaced = false;
    double m_tNextTry = 0.0;
};
