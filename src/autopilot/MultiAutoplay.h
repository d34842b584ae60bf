// The online race's demo player: in the lobby it presses the multiplayer panel's join as a
// player would, until it is in a room; in the race a rope bot steers the own creature through
// the same input path as a player's presses; back in the lobby after the race, once
// disconnected, it quits the game. A player whose level or gold the panel would refuse for
// good gives up at once.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class ScriptedInput;
}

class MultiPanel;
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
    // The player may not race (level or gold): the game quit without racing.
    bool GaveUp() const { return m_bGaveUp; }

  private:
    void TryJoin();
    // Why the selected grade is out of this player's reach; empty when it is not.
    std::string Unreachable(const MultiPanel& panel) const;

    engine::Engine& m_engine;
    std::unique_ptr<RaceBot> m_bot;
    bool m_bRaced = false;
    bool m_bGaveUp = false;
    double m_tNextTry = 0.0;
};
