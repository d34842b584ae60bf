// Numbers as the game's screens show them.
#pragma once

#include <cstdint>
#include <string>

// The value with two decimals, rounded as "{:.2f}" rounds it (ties to even), "-" kept on
// negative values and on -0. The race clock and the speed are written every frame, so this
// avoids the general float formatter while printing exactly what it prints.
std::string TwoDecimals(float fValue);

// Thousands separated by commas: "-1,234,567".
std::string GroupThousands(std::int64_t nValue);
