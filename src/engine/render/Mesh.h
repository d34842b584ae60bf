// Triangle mesh data: vertices with texture coordinates, colours and normals.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three vertex indices each
    std::vector<Vector2> uv;     // first texture coordinates; one repeat per unit
    std::vector<Vector2> uv2;    // second texture coordinates (free for effects)
    std::vector<Vector3> normals;
    std::vector<Color> colors;  // empty: white

    void Clear() {
        vertices.clear();
        triangles.clear();
        uv.clear();
        uv2.clear();
        normals.clear();
        colors.clear();
        ++version;
    }
    // Bumped by whoever changes the data, so that cached drawing data is rebuilt.
    void Changed() { ++version; }
    int version = 0;
};

}  // namespace engine
