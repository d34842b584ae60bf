// Lists of stage and step numbers as the tools take them: "1-96", "3,7,10-12".
#pragma once

#include <optional>
#include <string>
#include <vector>

// The numbers in the order given; none when the text is not such a list (a number below 1, a
// range that runs backwards or spans more than a thousand numbers among them).
std::optional<std::vector<int>> ParseNumberList(const std::string& text);
