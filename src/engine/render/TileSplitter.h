// Cuts textured triangles along the edges of texture repeats, so that a texture tiled by
// its coordinates (one repeat per unit) can be drawn by a device that only clamps them.
// The work follows the output: only the repeats a triangle covers are visited, and a mesh
// that would cover more than kMaxCells of them, or lies too far out to cut exactly, has its
// remaining triangles drawn once with the texture clamped (and says so in the log).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

struct TiledMesh {
    std::vector<Vector2> positions;  // in the mesh's own space
    std::vector<Vector2> uv;         // 0..1 inside one repeat, v downwards as in images
    std::vector<Color> colors;
    std::vector<int> indices;
};

class TileSplitter {
  public:
    static TiledMesh Split(const Mesh& mesh);

    // Repeats visited for one mesh at the most; the shipped blocks stay far below it.
    static constexpr std::int64_t kMaxCells = std::int64_t{1} << 16;
    // Past this a float no longer places a repeat's edges to a fraction of a unit.
    static constexpr float kMaxCoordinate = static_cast<float>(1 << 22);
};

}  // namespace engine
