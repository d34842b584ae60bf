// Numbers as the game's screens show them, and as its command lines give them.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

// The value with two decimals, rounded as "{:.2f}" rounds it (ties to even), "-" kept on
// negative values and on -0. The race clock and the speed are written every frame, so this
// avoids the general float formatter while printing exactly what it prints.
std::string TwoDecimals(float fValue);

// Thousands separated by commas: "-1,234,567".
std::string GroupThousands(std::int64_t nValue);

// The whole text as a number of type T; false when it is empty, has anything else in it or
// does not fit.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}
