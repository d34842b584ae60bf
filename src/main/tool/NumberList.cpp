/*
 * Cuts the text at commas and expands each part, a number or a range, into the result, keeping
 * order and duplicates: "3,7,10-12" gives 3, 7, 10, 11, 12. One bad part discards the whole list.
 */
#include "main/tool/NumberList.h"

#include <algorithm>
#include <string_view>

#include "app/NumberText.h"

std::optional<std::vector<int>> ParseNumberList(const std::string& text) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view part(text.data() + start, comma - start);
        const std::size_t dash = part.find('-');
        int first = 0, last = 0;
        if (dash == std::string_view::npos) {
            if (!ParseNumber(part, first)) return std::nullopt;
            last = first;
        } else if (!ParseNumber(part.substr(0, dash), first) ||
                   !ParseNumber(part.substr(dash + 1), last)) {
            return std::nullopt;
        }
        // Since first is at least 1 and last no smaller, the subtraction cannot overflow; 1-1001
        // passes, 1-1002 does not.
        if (first < 1 || last < first || last - first > 1000) return std::nullopt;
        for (int n = first; n <= last; ++n) numbers.push_back(n);
        start = comma + 1;
    }
    return numbers;
}
