// The inline markup of label texts: "[rrggbb]" or "[rrggbbaa]" switches the colour, "[-]"
// goes back to the colour before it, "[b]" ... "[/b]" prints bold. Anything else in brackets
// is ordinary text, so a malformed tag shows as typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

// A stretch of text printed in one style. Text outside any colour tag is white, so that the
// label's own colour tints it.
struct UITextRun {
    std::string text;
    Color color;
    bool bold = false;

    bool operator==(const UITextRun&) const = default;
};

class UIMarkup {
  public:
    // The runs of a marked-up text, neighbours of the same style merged, none empty.
    static std::vector<UITextRun> Parse(std::string_view text);
    // The text as printed, tags removed.
    static std::string Strip(std::string_view text);
};

}  // namespace engine
