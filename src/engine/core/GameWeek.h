// The game's weeks: the weekly boards and the weekly stage change together at the start of
// each, on Sunday 00:00 at UTC-7. Week 1 began 1970-01-04 07:00 UTC (the epoch was a
// Thursday).
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// The week number at a wall-clock time, seconds since the Unix epoch.
inline std::int64_t GameWeekAt(double wallSeconds) {
    constexpr double kWeekSeconds = 7.0 * 24.0 * 3600.0;
    constexpr double kFirstSunday = 3.0 * 24.0 * 3600.0 + 7.0 * 3600.0;
    return static_cast<std::int64_t>(std::floor((wallSeconds - kFirstSunday) / kWeekSeconds)) + 1;
}

}  // namespace engine
