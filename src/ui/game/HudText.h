// Numbers as the HUD shows them. The race clock and the speed are written every frame, so
// this avoids the general float formatter while printing exactly what "{:.2f}" prints.
#pragma once

#include <string>

// The value with two decimals, rounded as "{:.2f}" rounds it (ties to even), "-" kept on
// negative values and on -0.
std::string TwoDecimals(float fValue);
