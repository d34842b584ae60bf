// Filling block outlines by ear clipping, on outlines of 16, 64, 256 and 1024 points: time per
// outline and how it grows with the point count (the fitted order is printed after each
// family). Two outlines: a convex one (a circle), where the first corner tried is always an
// ear, and a ground strip with a wavy top, the shape block authors draw. The peer is a fan
// over the same convex outline, (0, i, i + 1): the least any triangulation of it can cost.
//   bench_meshgen --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "stage/MeshGenerator.h"

namespace {

using engine::Vector3;

std::vector<Vector3> Circle(int n) {
    std::vector<Vector3> points;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * engine::math::kPi * static_cast<float>(i) / static_cast<float>(n);
        points.emplace_back(10.0f * std::cos(a), 10.0f * std::sin(a));
    }
    return points;
}

// Counter-clockwise: the two bottom corners, then the top from right to left.
std::vector<Vector3> Ground(int n) {
    std::vector<Vector3> points = {{0.0f, -4.0f}, {40.0f, -4.0f}};
    const int top = n - 2;
    for (int i = 0; i < top; ++i) {
        const float x = 40.0f - 40.0f * static_cast<float>(i) / static_cast<float>(top - 1);
        const float y = 1.5f * std::sin(x * 0.7f) + 0.6f * std::sin(x * 2.3f + 1.0f);
        points.emplace_back(x, y);
    }
    return points;
}

template <std::vector<Vector3> (*Outline)(int)>
void BM_EarClipping(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Vector3> outline = Outline(n);
    std::size_t triangles = 0;
    for (auto _ : state) {
        const std::vector<int> tris = MeshGenerator::EarClipping(outline);
        triangles = tris.size() / 3;
        benchmark::DoNotOptimize(tris.data());
    }
    if (triangles != static_cast<std::size_t>(n - 2)) state.SkipWithError("outline not filled");
    state.SetComplexityN(n);
}

void BM_PeerFan(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Vector3> outline = Circle(n);
    for (auto _ : state) {
        std::vector<int> tris;
        tris.reserve(static_cast<std::size_t>(n - 2) * 3);
        for (int i = 1; i + 1 < static_cast<int>(outline.size()); ++i) {
            tris.insert(tris.end(), {0, i, i + 1});
        }
        benchmark::DoNotOptimize(tris.data());
    }
    state.SetComplexityN(n);
}

BENCHMARK_TEMPLATE(BM_EarClipping, Circle)
    ->Name("EarClipping/convex")
    ->RangeMultiplier(4)
    ->Range(16, 1024)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
BENCHMARK_TEMPLATE(BM_EarClipping, Ground)
    ->Name("EarClipping/ground")
    ->RangeMultiplier(4)
    ->Range(16, 1024)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
BENCHMARK(BM_PeerFan)
    ->Name("PeerFan/convex")
    ->RangeMultiplier(4)
    ->Range(16, 1024)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
