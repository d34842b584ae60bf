// The colours a race's clock turns as its time runs out.
#pragma once

#include "engine/render/Color.h"

namespace race_colors {

inline constexpr engine::Color kClockCalm{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kClockHurry{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr engine::Color kClockLast{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr engine::Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Yellow under five seconds left, red under two.
constexpr const engine::Color& ClockColor(float fRemain) {
    return fRemain < 2.0f ? kClockLast : fRemain < 5.0f ? kClockHurry : kClockCalm;
}

}  // namespace race_colors
