/*
 * Converts table text to numbers with std::from_chars, which ignores the machine's locale. Both
 * parsers strip the padding first and then insist that the conversion used up the whole text, so
 * "12x" and "1 2" are refused instead of being read as 12 and 1.
 */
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
    // An integer too large for an int sets ec and fails here, before nValue is touched. from_chars
    // takes no leading plus sign, so "+5" fails too.
    if (ec != std::errc() || ptr != end) return false;
    nValue = parsed;
    return true;
}

std::optional<double> ParseTableDecimal(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return std::nullopt;
    double parsed = 0.0;
    const char* end = text.data() + text.size();
    // Fixed and scientific forms only: hexadecimal is not a table number.
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    // Checked before the range error, because ptr lies past the digits even when the value does
    // not fit: "1e999x" is still refused as text.
    if (ptr != end || std::isnan(parsed)) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // A number too small to hold is as good as 0; one too large is not finite.
        const auto exponent = text.find_first_of("eE");
        if (exponent != std::string_view::npos && text.substr(exponent + 1).starts_with('-')) {
            return 0.0;
        }
        return text.front() == '-' ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
    }
    if (ec != std::errc()) return std::nullopt;
    return parsed;
}
