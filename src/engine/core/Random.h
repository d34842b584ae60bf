// The game's random generator: one seedable stream for the whole run.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace engine {

class Random {
  public:
    static void Seed(std::uint32_t seed);
    // Uniform integer in [min, max); returns min when the range is empty.
    static int Range(int min, int max);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform float in [0, 1].
    static float Value();

    // Fisher-Yates from the front: position i swaps with a draw from [i, n).
    template <class T>
    static void Shuffle(std::vector<T>& items) {
        const int n = static_cast<int>(items.size());
        for (int i = 0; i < n - 1; ++i) {
            const int j = Range(i, n);
            if (j != i) std::swap(items[i], items[j]);
        }
    }

  private:
    static std::mt19937& Engine();
};

}  // namespace engine
