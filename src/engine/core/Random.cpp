/*
 * Draws every value from one Mersenne Twister held in a function-local static, which is seeded
 * from the system's random device on first use. Seed restarts that shared stream, so from then on
 * the results depend on the order of all draws.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937& Random::Engine() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void Random::Seed(std::uint32_t seed) {
    Engine().seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both of its ends, hence max - 1; the test above leaves max > min,
    // so the subtraction cannot overflow.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(Engine());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * Value();
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both ends, 0 and 1, can come out.
    constexpr std::uint32_t kBits = 24;
    constexpr float kScale = 1.0f / static_cast<float>((1u << kBits) - 1u);
    // The shift drops the low 8 of 32 bits; the 24 left convert to float without rounding.
    return static_cast<float>(Engine()() >> (32 - kBits)) * kScale;
}

}  // namespace engine
