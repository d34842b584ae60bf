#include "ui/game/HudText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

std::string TwoDecimals(float fValue) {
    // A float times 100 is exact in a double, so one rounding of it is the correct one.
    const double fHundredths = std::nearbyint(static_cast<double>(fValue) * 100.0);
    if (!(std::fabs(fHundredths) < 1e15)) return fmt::format("{:.2f}", fValue);  // nan, inf, huge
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
