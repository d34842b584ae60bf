// Cuts textured triangles along the edges of texture repeats, so that a texture tiled by
// its coordinates (one repeat per unit) can be drawn by a device that only clamps them.
#pragma once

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
};

}  // namespace engine
