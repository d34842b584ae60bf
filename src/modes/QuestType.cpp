/*
 * Translates stored quest numbers and objective kinds through one table that both lookups scan
 * from the front.
 */
#include "modes/QuestType.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<QuestType, std::string_view>, 15> kObjectives = {{
    {QuestType::Success, "Success"},
    {QuestType::Alphabet, "Alphabet"},
    {QuestType::Success_Chain, "Success_Chain"},
    {QuestType::Speed_Over, "Speed_Over"},
    {QuestType::Speed_JustMax, "Speed_JustMax"},
    {QuestType::Speed_Limit, "Speed_Limit"},
    {QuestType::Coin, "Coin"},
    {QuestType::Coin_Just, "Coin_Just"},
    {QuestType::FastRun, "FastRun"},
    {QuestType::CollisionMin, "CollisionMin"},
    {QuestType::Rope_Over, "Rope_Over"},
    {QuestType::Rope_Limit, "Rope_Limit"},
    {QuestType::Jump_Long, "Jump_Long"},
    {QuestType::Jump_High, "Jump_High"},
    {QuestType::Jump_Ring, "Jump_Ring"},
}};

}  // namespace

std::optional<QuestType> QuestTypeOf(int nValue) {
    for (const auto& [eType, name] : kObjectives) {
        // Comparing as integers instead of casting nValue keeps a gap such as 14 from becoming an
        // unnamed kind; it ends in nullopt.
        if (static_cast<int>(eType) == nValue) return eType;
    }
    return std::nullopt;
}

std::string_view QuestTypeName(QuestType eType) {
    for (const auto& [eKnown, name] : kObjectives) {
        if (eKnown == eType) return name;
    }
    // Size is left out of the table so that QuestTypeOf(54) finds nothing, which is why its name
    // is supplied here.
    return eType == QuestType::Size ? "Size" : "None";
}
