// Numbers as the data tables write them: decimal, with a point for fractions whatever the
// machine's locale, optionally padded with spaces.
#pragma once

#include <optional>
#include <string_view>

// False, leaving nValue alone, unless the whole text is one 32-bit decimal integer.
bool ParseTableInt(std::string_view text, int& nValue);
// The whole text as one decimal number, fixed or scientific; nothing for any other text,
// "nan" and hexadecimal included. "inf", and a number past a double's range, read as
// infinite, so that the caller can say it is not finite.
std::optional<double> ParseTableDecimal(std::string_view text);
