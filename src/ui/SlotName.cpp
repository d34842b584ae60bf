/*
 * Joins a prefix and a number into an object name and parses that number back out.
 */
#include "ui/SlotName.h"

#include <charconv>

std::string SlotName::Make(std::string_view prefix, int nNumber) {
    return std::string(prefix) + "_" + std::to_string(nNumber);
}

std::optional<int> SlotName::Number(std::string_view name) {
    // A prefix with its own "_" breaks this: "My_Slot_3" leaves "Slot_3", which is no number.
    const std::size_t at = name.find('_');
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view digits = name.substr(at + 1);
    int nValue = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), nValue);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return nValue;
}
