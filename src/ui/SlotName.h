// Widgets and slots carry their item number in their object name after the first "_"
// ("CharSlot_3", "LevelSlot_12", "Star_5"); handlers read it back from there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class SlotName {
  public:
    static std::string Make(std::string_view prefix, int nNumber);
    // The decimal number after the first "_"; nothing when there is none or it is not one.
    static std::optional<int> Number(std::string_view name);
};
