/*
 * Reads the system clock as seconds in a double, fraction kept.
 */
#include "engine/core/WallClock.h"

#include <chrono>

namespace engine {

double SystemWallClock::Now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
