#include "autopilot/RopePlan.h"

#include <fmt/format.h>

#include "engine/input/ScriptedInput.h"

RopePlan RopePlan::With(RopeShot shot) const {
    RopePlan longer = *this;
    longer.m_shots.push_back(shot);
    return longer;
}

void RopePlan::Schedule(engine::ScriptedInput& input) const {
    for (const RopeShot& shot : m_shots) {
        input.Press(shot.nPress);
        input.Release(shot.nRelease);
    }
}

std::string RopePlan::ToInputText() const {
    std::string text;
    for (const RopeShot& shot : m_shots) {
        text += fmt::format("{} press\n{} release\n", shot.nPress, shot.nRelease);
    }
    return text;
}
