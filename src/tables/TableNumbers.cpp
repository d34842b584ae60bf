#include "tables/TableNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

}  // namespace

bool ParseTableInt(std::string_view text, int& nValue) {
    text = Trimmed(text);
    if (text.empty()) return false;
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed, 10);
    if (ec != std::errc() || ptr != end) return false;
    nValue = parsed;
    return true;
}

bool ParseTableFloat(std::string_view text, float& fValue) {
    text = Trimmed(text);
    if (text.empty()) return false;
    double parsed = 0.0;
    const char* end = text.data() + text.size();
    // Fixed and scientific forms only: "inf", "nan" and hexadecimal are not table numbers.
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(parsed)) return false;
    if (std::fabs(parsed) > std::numeric_limits<float>::max()) return false;
    fValue = static_cast<float>(parsed);
    return true;
}
