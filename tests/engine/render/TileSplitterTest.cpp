// Cutting textured meshes at their texture repeats, and bounding that work for meshes too
// large or too far out to cut.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TileSplitter.h"

using engine::Vector2;
using engine::Vector3;

namespace {

double Area(const engine::TiledMesh& tiled) {
    double area = 0.0;
    for (std::size_t i = 0; i + 2 < tiled.indices.size(); i += 3) {
        const Vector2 a = tiled.positions[tiled.indices[i]];
        const Vector2 b = tiled.positions[tiled.indices[i + 1]];
        const Vector2 c = tiled.positions[tiled.indices[i + 2]];
        area += std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) -
                          (double(c.x) - a.x) * (double(b.y) - a.y)) *
                0.5;
    }
    return area;
}

void ExpectInOneRepeat(const engine::TiledMesh& tiled) {
    for (const Vector2& uv : tiled.uv) {
        EXPECT_GE(uv.x, -1e-5f);
        EXPECT_LE(uv.x, 1 + 1e-5f);
        EXPECT_GE(uv.y, -1e-5f);
        EXPECT_LE(uv.y, 1 + 1e-5f);
    }
}

// A quad from (0, 0) to (w, h) whose texture coordinates are its positions, as the stage's
// block shapes have them.
engine::Mesh Quad(float w, float h) {
    engine::Mesh quad;
    quad.vertices = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    quad.uv = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    quad.triangles = {0, 1, 2, 0, 2, 3};
    return quad;
}

}  // namespace

TEST(TileSplitter, CutsAtEveryRepeatAndKeepsTheArea) {
    const engine::Mesh quad = Quad(2.5f, 1.5f);
    const engine::TiledMesh tiled = engine::TileSplitter::Split(quad);
    EXPECT_NEAR(Area(tiled), 2.5f * 1.5f, 1e-4);
    ExpectInOneRepeat(tiled);

    engine::Mesh broken = quad;
    broken.triangles = {0, 1, 7};  // an index past the vertices is skipped, not read
    EXPECT_TRUE(engine::TileSplitter::Split(broken).indices.empty());
}

// A thin diagonal sliver spans a thousand repeats each way but covers only a few thousand:
// those are cut, and the box around it is not walked.
TEST(TileSplitter, ASliverIsCutIntoTheRepeatsItCovers) {
    engine::Mesh sliver;
    sliver.vertices = {{0, 0}, {1000, 1000}, {1000, 999}};
    sliver.uv = {{0, 0}, {1000, 1000}, {1000, 999}};
    sliver.triangles = {0, 1, 2};
    engine::LogCapture log;
    const engine::TiledMesh tiled = engine::TileSplitter::Split(sliver);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_NEAR(Area(tiled), 500.0f, 0.05f);
    ExpectInOneRepeat(tiled);
    EXPECT_GT(tiled.indices.size() / 3, 1000u);
    EXPECT_LT(tiled.indices.size() / 3, 20000u);
}

// No mesh can make the cutting hang or fill the memory: a triangle too far out or too large
// is drawn once, whole, its texture clamped, while the others are still cut.
TEST(TileSplitter, TrianglesTooLargeOrFarOutAreDrawnOnceClamped) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        engine::Mesh mesh;
        std::size_t clamped;  // triangles drawn whole
        double area;
    };
    engine::Mesh notFinite = Quad(2, 2);
    notFinite.uv[1] = {kInf, 0};
    notFinite.uv[3] = {0, kNaN};
    engine::Mesh farOut;
    farOut.vertices = {{0, 0}, {1, 0}, {0, 1}};
    farOut.uv = {{1e30f, 1e30f}, {1e30f, 1e30f}, {1e30f, 1e30f}};
    farOut.triangles = {0, 1, 2};
    const Case cases[] = {
        {"outline at 1e30", Quad(1e30f, 1e30f), 2, 1e60},
        {"outline at 1e4", Quad(1e4f, 1e4f), 2, 1e8f},
        {"a small triangle far out", farOut, 1, 0.5f},
        {"coordinates that are not finite", notFinite, 2, 4.0f},
        // The first half is cut within the budget, the second would pass it.
        {"together over the budget", Quad(300, 300), 1, 9e4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        const engine::TiledMesh tiled = engine::TileSplitter::Split(c.mesh);
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(std::to_string(c.clamped) + " triangles")) << log.Lines()[0].text;
        EXPECT_NEAR(Area(tiled) / c.area, 1.0, 1e-3);
        EXPECT_LE(tiled.positions.size(),
                  static_cast<std::size_t>(engine::TileSplitter::kMaxCells) * 7);
        ExpectInOneRepeat(tiled);
        for (const Vector2& uv : tiled.uv) EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
    }
}
