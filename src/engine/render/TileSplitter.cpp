#include "engine/render/TileSplitter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Corner {
    Vector2 uv;
    Vector2 position;
    Color color;
};

Corner Mix(const Corner& a, const Corner& b, float t) {
    return {a.uv + (b.uv - a.uv) * t, a.position + (b.position - a.position) * t,
            Color::Lerp(a.color, b.color, t)};
}

// Keeps the part of the polygon where uv[axis] * sign >= limit * sign.
std::vector<Corner> ClipAgainst(const std::vector<Corner>& polygon, int axis, float limit,
                                float sign) {
    std::vector<Corner> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Corner& a = polygon[i];
        const Corner& b = polygon[(i + 1) % n];
        const float da = ((axis == 0 ? a.uv.x : a.uv.y) - limit) * sign;
        const float db = ((axis == 0 ? b.uv.x : b.uv.y) - limit) * sign;
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) out.push_back(Mix(a, b, da / (da - db)));
    }
    return out;
}

}  // namespace

TiledMesh TileSplitter::Split(const Mesh& mesh) {
    TiledMesh tiled;
    const bool hasUv = mesh.uv.size() == mesh.vertices.size();
    const bool hasColor = mesh.colors.size() == mesh.vertices.size();
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        std::vector<Corner> triangle;
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const int index = mesh.triangles[t + k];
            if (index < 0 || index >= static_cast<int>(mesh.vertices.size())) valid = false;
            if (!valid) break;
            triangle.push_back({hasUv ? mesh.uv[index] : Vector2{}, mesh.vertices[index].XY(),
                                hasColor ? mesh.colors[index] : Color::White()});
        }
        if (!valid) continue;

        float minU = triangle[0].uv.x, maxU = minU, minV = triangle[0].uv.y, maxV = minV;
        for (const Corner& c : triangle) {
            minU = std::min(minU, c.uv.x);
            maxU = std::max(maxU, c.uv.x);
            minV = std::min(minV, c.uv.y);
            maxV = std::max(maxV, c.uv.y);
        }
        // A triangle without spread in its coordinates still lies in one repeat.
        maxU = std::max(maxU, std::floor(minU) + 1e-4f);
        maxV = std::max(maxV, std::floor(minV) + 1e-4f);
        for (float cu = std::floor(minU); cu < maxU; cu += 1.0f) {
            const auto column = ClipAgainst(ClipAgainst(triangle, 0, cu, 1), 0, cu + 1, -1);
            if (column.size() < 3) continue;
            for (float cv = std::floor(minV); cv < maxV; cv += 1.0f) {
                const auto cell = ClipAgainst(ClipAgainst(column, 1, cv, 1), 1, cv + 1, -1);
                if (cell.size() < 3) continue;
                const int base = static_cast<int>(tiled.positions.size());
                for (const Corner& c : cell) {
                    tiled.positions.push_back(c.position);
                    tiled.uv.push_back({c.uv.x - cu, 1.0f - (c.uv.y - cv)});
                    tiled.colors.push_back(c.color);
                }
                for (int k = 1; k + 1 < static_cast<int>(cell.size()); ++k) {
                    tiled.indices.insert(tiled.indices.end(), {base, base + k, base + k + 1});
                }
            }
        }
    }
    return tiled;
}

}  // namespace engine
