#include "autopilot/RopePlan.h"

#include <fmt/format.h>

#include <algorithm>

bool RopePlan::Extends(const RopePlan& prefix) const {
    return m_shots.size() == prefix.m_shots.size() + 1 &&
           std::equal(prefix.m_shots.begin(), prefix.m_shots.end(), m_shots.begin());
}

RopePlan RopePlan::With(RopeShot shot) const {
    RopePlan longer = *this;
    longer.m_shots.push_back(shot);
    return longer;
}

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
