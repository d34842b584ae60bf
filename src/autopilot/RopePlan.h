// A run's rope timing: the frames at which the primary button goes down and up again, shot
// after shot. It is all a player decides in a level, so it is all the autopilot searches.
#pragma once

#include <istream>
#include <string>
#include <string_view>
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

// A line of this word alone ends a quest race's presses in an input file; the next race's
// follow, counted from that race's own first frame.
inline constexpr std::string_view RACE_SEPARATOR = "race";

// The input file of races played one after another: each plan's presses, a separator between.
std::string RacesToInputText(const std::vector<RopePlan>& races);

// One race's part of an input file, and the number its first line has in the file.
struct RaceInput {
    std::string text;
    int nFirstLine = 1;
};
// The races of an input file, split at its separator lines; one race for a file without any.
std::vector<RaceInput> SplitRaces(const std::string& text);

// Reads what ToInputText writes (and any presses and releases in that form, '#' lines and
// blank lines skipped) into events; false with the reason for the first bad line, a frame past
// nLastFrame among them. Lines are numbered from nFirstLine.
bool ParseInputText(std::istream& in, int nLastFrame,
                    std::vector<engine::ScriptedInputEvent>& events, std::string& error,
                    int nFirstLine = 1);
