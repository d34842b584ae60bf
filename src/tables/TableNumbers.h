// Numbers as the data tables write them: decimal, with a point for fractions whatever the
// machine's locale, optionally padded with spaces.
#pragma once

#include <string_view>

// False, leaving nValue alone, unless the whole text is one 32-bit decimal integer.
bool ParseTableInt(std::string_view text, int& nValue);
// False, leaving fValue alone, unless the whole text is one finite decimal number that fits
// a float.
bool ParseTableFloat(std::string_view text, float& fValue);
