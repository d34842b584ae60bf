/*
 * Builds display text from the digits of an integer magnitude, with the sign written separately in
 * front.
 */
#include "app/NumberText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

std::string TwoDecimals(float fValue) {
    // A float times 100 is exact in a double, so one rounding of it is the correct one.
    const double fHundredths = std::nearbyint(static_cast<double>(fValue) * 100.0);
    if (!(std::fabs(fHundredths) < 1e15)) return fmt::format("{:.2f}", fValue);  // nan, inf, huge
    // For -3.14159 the hundredths round to -314, so n is 314 and the pieces are "-", "3", ".", "1"
    // and "4".
    const auto n = static_cast<long long>(std::fabs(fHundredths));
    char text[24];
    char* p = text;
    if (std::signbit(fValue)) *p++ = '-';
    p = std::to_chars(p, text + sizeof text, n / 100).ptr;
    *p++ = '.';
    *p++ = static_cast<char>('0' + n % 100 / 10);
    *p++ = static_cast<char>('0' + n % 10);
    return {text, p};
}

std::string GroupThousands(std::int64_t nValue) {
    // Negating in unsigned arithmetic keeps the lowest int64 value from overflowing.
    const std::uint64_t magnitude = nValue < 0
                                        ? std::uint64_t{0} - static_cast<std::uint64_t>(nValue)
                                        : static_cast<std::uint64_t>(nValue);
    const std::string digits = std::to_string(magnitude);
    std::string out = nValue < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // With "1234567" a comma goes in before i = 1 and i = 4, where 6 and 3 digits remain.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}
