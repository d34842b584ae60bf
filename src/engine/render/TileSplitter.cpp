/*
 * Split reads each mesh triangle into three corners and hands them to one Cutter, which appends to
 * the TiledMesh being returned. Cut slices a triangle into unit-wide columns along u, then each
 * column into rows along v, and Add turns each cell's polygon into triangles. Position and colour
 * are interpolated with the uv, so the pieces together cover the original triangle. The budget
 * runs down across the whole mesh, so the order of the triangles decides which are cut and which
 * go to Clamped.
 */
#include "engine/render/TileSplitter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"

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

float Axis(const Corner& c, int axis) {
    return axis == 0 ? c.uv.x : c.uv.y;
}

// Keeps the part of the polygon where uv[axis] * sign >= limit * sign.
std::vector<Corner> ClipAgainst(const std::vector<Corner>& polygon, int axis, float limit,
                                float sign) {
    // Walks the edges a to b, the last wrapping to the first, keeping each corner inside and
    // adding the crossing point where an edge changes side. With limit 1 and sign 1, an edge from
    // 0.5 to 2 has da = -0.5 and db = 1, so t = 1/3 and the new corner lies at 1.
    std::vector<Corner> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Corner& a = polygon[i];
        const Corner& b = polygon[(i + 1) % n];
        const float da = (Axis(a, axis) - limit) * sign;
        const float db = (Axis(b, axis) - limit) * sign;
        if (da >= 0) out.push_back(a);
        // One distance is negative and the other is not, so da - db cannot be zero.
        if ((da >= 0) != (db >= 0)) out.push_back(Mix(a, b, da / (da - db)));
    }
    return out;
}

// The whole repeats [first, first + count) that a polygon's coordinates span along an axis;
// a polygon without spread still lies in one.
struct Span {
    std::int64_t first = 0;
    std::int64_t count = 1;
};

// Needs a non-empty polygon with finite coordinates. 0.2 to 2.5 gives first 0 and count 3; a
// polygon lying wholly at 2 gives 2 - 2 = 0, raised to 1.
Span SpanOf(const std::vector<Corner>& polygon, int axis) {
    float lo = Axis(polygon[0], axis), hi = lo;
    for (const Corner& c : polygon) {
        lo = std::min(lo, Axis(c, axis));
        hi = std::max(hi, Axis(c, axis));
    }
    const auto first = static_cast<std::int64_t>(std::floor(lo));
    return {first, std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(hi)) - first, 1)};
}

// The start of the lowest repeat any finite coordinate lies in, or 0 when there is none.
float Lowest(const std::vector<Corner>& polygon, int axis) {
    float lo = INFINITY;
    for (const Corner& c : polygon) {
        if (std::isfinite(Axis(c, axis))) lo = std::min(lo, Axis(c, axis));
    }
    return std::isfinite(lo) ? std::floor(lo) : 0.0f;
}

// NaN fails the <= as well, so no non-finite coordinate reaches the integer casts in SpanOf.
bool Cuttable(const std::vector<Corner>& triangle) {
    return std::all_of(triangle.begin(), triangle.end(), [](const Corner& c) {
        return std::fabs(c.uv.x) <= TileSplitter::kMaxCoordinate &&
               std::fabs(c.uv.y) <= TileSplitter::kMaxCoordinate;
    });
}

// Collects the cut pieces within a budget of visited repeats for the whole mesh.
class Cutter {
  public:
    explicit Cutter(TiledMesh& out) : m_out(out) {}

    // False, with nothing added, when the triangle would take more than the budget left.
    bool Cut(const std::vector<Corner>& triangle) {
        // Sizes on entry, to roll back to if the budget runs out halfway.
        const std::size_t positions = m_out.positions.size();
        const std::size_t indices = m_out.indices.size();
        const Span columns = SpanOf(triangle, 0);
        // Nothing is spent here, so a smaller triangle later in the mesh can still be cut.
        if (columns.count > m_nLeft) return false;
        for (std::int64_t i = 0; i < columns.count; ++i) {
            const float cu = static_cast<float>(columns.first + i);
            const auto column = ClipAgainst(ClipAgainst(triangle, 0, cu, 1), 0, cu + 1, -1);
            --m_nLeft;
            if (column.size() < 3) continue;
            // Measured on the column, not the triangle: a thin diagonal one visits just the few
            // rows it crosses in each column.
            const Span rows = SpanOf(column, 1);
            if (rows.count > m_nLeft) {
                // Earlier columns are already in the output and would be drawn again under the
                // clamped triangle, so they are removed. A budget of 0 makes later triangles fail
                // at the column check, as a span counts at least 1.
                m_nLeft = 0;
                m_out.positions.resize(positions);
                m_out.uv.resize(positions);
                m_out.colors.resize(positions);
                m_out.indices.resize(indices);
                return false;
            }
            m_nLeft -= rows.count;
            for (std::int64_t j = 0; j < rows.count; ++j) {
                const float cv = static_cast<float>(rows.first + j);
                Add(ClipAgainst(ClipAgainst(column, 1, cv, 1), 1, cv + 1, -1), {cu, cv});
            }
        }
        return true;
    }

    // The triangle once, its coordinates moved into the repeat of its lowest corner and
    // clamped there.
    void Clamped(const std::vector<Corner>& triangle) {
        // Coordinates from 2.3 to 5.1 take base 2: 2.3 becomes 0.3 and 5.1 is clamped to 1.
        Add(triangle, {Lowest(triangle, 0), Lowest(triangle, 1)});
    }

  private:
    void Add(const std::vector<Corner>& piece, Vector2 base) {
        if (piece.size() < 3) return;
        const auto inRepeat = [](float t) {
            // std::clamp would pass NaN through, hence the test first.
            return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
        };
        const int first = static_cast<int>(m_out.positions.size());
        for (const Corner& c : piece) {
            m_out.positions.push_back(c.position);
            m_out.uv.push_back({inRepeat(c.uv.x - base.x), 1.0f - inRepeat(c.uv.y - base.y)});
            m_out.colors.push_back(c.color);
        }
        // A fan around the first corner, valid because clipping a triangle leaves it convex. Five
        // corners give 0 1 2, 0 2 3 and 0 3 4, offset by first.
        for (int k = 1; k + 1 < static_cast<int>(piece.size()); ++k) {
            m_out.indices.insert(m_out.indices.end(), {first, first + k, first + k + 1});
        }
    }

    TiledMesh& m_out;
    std::int64_t m_nLeft = TileSplitter::kMaxCells;
};

}  // namespace

TiledMesh TileSplitter::Split(const Mesh& mesh) {
    TiledMesh tiled;
    Cutter cutter(tiled);
    int nClamped = 0;
    const bool hasUv = mesh.uv.size() == mesh.vertices.size();
    const bool hasColor = mesh.colors.size() == mesh.vertices.size();
    // One or two indices left over at the end are ignored.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        std::vector<Corner> triangle;
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const int index = mesh.triangles[t + k];
            if (index < 0 || index >= static_cast<int>(mesh.vertices.size())) valid = false;
            // Stops before a bad index is used to read the arrays below.
            if (!valid) break;
            triangle.push_back({hasUv ? mesh.uv[index] : Vector2{}, mesh.vertices[index].XY(),
                                hasColor ? mesh.colors[index] : Color::White()});
        }
        if (!valid) continue;
        // Cuttable must come first, since Cut relies on finite coordinates within range.
        if (!Cuttable(triangle) || !cutter.Cut(triangle)) {
            cutter.Clamped(triangle);
            ++nClamped;
        }
    }
    if (nClamped > 0) {
        Log::Warning(
            "# mesh : {} triangles too large (past {} texture repeats a mesh) or too far out "
            "(past {}) to cut; drawn with the texture clamped",
            nClamped, kMaxCells, kMaxCoordinate);
    }
    return tiled;
}

}  // namespace engine
