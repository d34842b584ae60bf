// A run's rope timing: the frames at which the primary button goes down and up again, shot
// after shot. It is all a player decides in a level, so it is all the autopilot searches.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"

struct RopeShot {
    int nPress = 0;
    int nRelease = 0;  // after nPress

    bool operator==(const RopeShot&) const = default;
};

class RopePlan {
  public:
    RopePlan() = default;
    explicit RopePlan(std::vector<RopeShot> shots) : m_shots(std::move(shots)) {}

    const std::vector<RopeShot>& Shots() const { return m_shots; }
    bool Empty() const { return m_shots.empty(); }
    // The frame the button is free again: the last release, or 0.
    int LastRelease() const { return m_shots.empty() ? 0 : m_shots.back().nRelease; }
    // Whether this plan is prefix with one more shot.
    bool Extends(const RopePlan& prefix) const;
    // A copy with one more shot.
    RopePlan With(RopeShot shot) const;

    // The presses and releases, in order, for a scripted input.
    std::vector<engine::ScriptedInputEvent> Events() const;
    // The input file `tekko-tool play --inputs` reads: one "frame press|release" per line.
    std::string ToInputText() const;

  private:
    std::vector<RopeShot> m_shots;
};

// Reads what ToInputText writes (and any presses and releases in that form, '#' lines and
// blank lines skipped) into events; false with the reason for the first bad line, a frame past
// nLastFrame among them.
bool ParseInputText(std::istream& in, int nLastFrame,
                    std::vector<engine::ScriptedInputEvent>& events, std::string& error);
