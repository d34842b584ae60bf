/*
 * Turns rope plans into input events and input text, and reads such text back. A file of several
 * races goes through SplitRaces first; each part's text and first line number then go to
 * ParseInputText, so that an error names the line of the whole file.
 */
#include "autopilot/RopePlan.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

#include "app/NumberText.h"

// The size test comes first: it ensures that m_shots is long enough for the comparison, which runs
// over the prefix's length.
bool RopePlan::Extends(const RopePlan& prefix) const {
    return m_shots.size() == prefix.m_shots.size() + 1 &&
           std::equal(prefix.m_shots.begin(), prefix.m_shots.end(), m_shots.begin());
}

RopePlan RopePlan::With(RopeShot shot) const {
    RopePlan longer = *this;
    longer.m_shots.push_back(shot);
    return longer;
}

// The shots are not sorted here, so they have to be in frame order already. A shot of 12 to 30
// gives down at 12, then up at 30.
std::vector<engine::ScriptedInputEvent> RopePlan::Events() const {
    std::vector<engine::ScriptedInputEvent> events;
    for (const RopeShot& shot : m_shots) {
        events.push_back({.frame = shot.nPress, .bDown = true, .pointer = {}});
        events.push_back({.frame = shot.nRelease, .bDown = false, .pointer = {}});
    }
    return events;
}

std::string RopePlan::ToInputText() const {
    std::string text;
    for (const RopeShot& shot : m_shots) {
        text += fmt::format("{} press\n{} release\n", shot.nPress, shot.nRelease);
    }
    return text;
}

// An empty plan still keeps its place: three races always have two separators, which SplitRaces
// turns back into three parts.
std::string RacesToInputText(const std::vector<RopePlan>& races) {
    std::string text;
    for (std::size_t i = 0; i < races.size(); ++i) {
        if (i > 0) text += fmt::format("{}\n", RACE_SEPARATOR);
        text += races[i].ToInputText();
    }
    return text;
}

std::vector<RaceInput> SplitRaces(const std::string& text) {
    std::vector<RaceInput> races(1);
    std::istringstream lines(text);
    std::string line;
    for (int nLine = 1; std::getline(lines, line); ++nLine) {
        std::istringstream words(line);
        std::string word, extra;
        if (words >> word && word == RACE_SEPARATOR && !(words >> extra)) {
            races.push_back({"", nLine + 1});
            continue;
        }
        // Kept line for line, so that each race's lines are numbered as in the file.
        races.back().text += line + "\n";
    }
    return races;
}

// Events are appended to what the caller passes in, and those read before a bad line stay there
// when this returns false.
bool ParseInputText(std::istream& in, int nLastFrame,
                    std::vector<engine::ScriptedInputEvent>& events, std::string& error,
                    int nFirstLine) {
    std::string line;
    for (int nLine = nFirstLine; std::getline(in, line); ++nLine) {
        std::istringstream words(line);
        std::string frameText, action, extra;
        if (!(words >> frameText) || frameText.starts_with('#')) continue;
        int frame = -1;
        words >> action;
        const bool bAction = action == "press" || action == "release";
        // The test for a further word runs last, after the frame and action have been read, so "12
        // press 3" is refused.
        if (!ParseNumber(frameText, frame) || frame < 0 || !bAction || (words >> extra)) {
            error = fmt::format(
                "line {}: expected \"FRAME press\" or \"FRAME release\", not \"{}\"", nLine, line);
            return false;
        }
        if (frame > nLastFrame) {
            error = fmt::format(
                "line {}: frame {} is past frame {}, the last the stage's time limit leaves", nLine,
                frame, nLastFrame);
            return false;
        }
        events.push_back({.frame = frame, .bDown = action == "press", .pointer = {}});
    }
    return true;
}
