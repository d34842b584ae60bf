// The rows of the online race's screens that name a player (the intro's slots, the result
// table's rows): they are read through their children's names, "NameLabel", the flag under
// "FlagPanel/Flag" and the row's own labels, so that a row lacking one is logged and the
// rest of it still shows.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {
class UILabel;
}  // namespace engine

class RacePlayerRow {
  public:
    static constexpr const char* NAME_LABEL = "NameLabel";
    static constexpr const char* FLAG = "FlagPanel/Flag";

    // The flag in its white frame at flagAt, and the name starting at nameAt.
    static void BuildPlayer(engine::GameObject& row, engine::Vector2 flagAt, engine::Vector2 nameAt,
                            int nFontSize, int nDepth);
    static void ShowPlayer(engine::GameObject& row, const std::string& strName,
                           const std::string& strCountryCode);
    // The label at that path under the row; nullptr, logged, when the row has none.
    static engine::UILabel* Label(engine::GameObject& row, std::string_view path);
};
