/*
 * Feeds hand-made outlines to ConvexDecomposition and judges the result by geometry instead of by
 * exact pieces, so another valid way of cutting an outline still passes. Two local helpers do the
 * judging: a signed area, whose sum over the pieces must match the outline, and a strict test for
 * left turns at each corner. Outlines that cannot be split must come back with no pieces and a
 * telling error text. Hull is tested directly too, both for what it refuses and for the winding it
 * returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/ConvexDecomposition.h"

namespace {

using engine::ConvexDecomposition;
using engine::Vector2;

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones, 0 for an
// empty list. For the square (0,0) (2,0) (2,2) (0,2) the terms are 0, 4, 4 and 0, so the area is 8
// / 2 = 4.
double Area(const std::vector<Vector2>& p) {
    double twice = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return twice / 2.0;
}

// Takes the cross product of the two edges meeting at b and wants it above zero at each corner.
// Zero fails as well, so a clockwise piece, a point in the middle of a side or a repeated point is
// not accepted.
bool Convex(const std::vector<Vector2>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0.0f) return false;
    }
    return true;
}

struct Outline {
    const char* name;
    std::vector<Vector2> points;
    double area;
};

// A comb: a bar with teeth, many reflex corners; its area is 4 * teeth - 1.
std::vector<Vector2> Comb(int teeth) {
    // Walks counter-clockwise: along the bottom, then over the teeth from right to left. For 6
    // teeth the bar is 11 wide and 1 high, and each tooth adds 1 by 2 above it: 11 + 12 = 23.
    std::vector<Vector2> p{{0, 0}, {static_cast<float>(2 * teeth - 1), 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        const float x = static_cast<float>(2 * t);
        p.push_back({x + 1, 3});
        p.push_back({x, 3});
        // The leftmost tooth has no gap on its left; the closing edge from (0, 3) down to (0, 0)
        // finishes it.
        if (t > 0) {
            p.push_back({x, 1});
            p.push_back({x - 1, 1});
        }
    }
    return p;
}

TEST(ConvexDecomposition, PiecesAreConvexSmallAndCoverTheOutline) {
    std::vector<Vector2> circle;
    for (int i = 0; i < 40; ++i) {
        const float a = static_cast<float>(i) * 2.0f * 3.14159265f / 40.0f;
        circle.push_back({std::cos(a) * 3.0f, std::sin(a) * 3.0f});
    }
    // The area of the U is 3 * 3 less its 1 by 2 notch, which gives 7. The 40-gon is measured with
    // Area, since it covers slightly less than the disc of radius 3.
    const std::vector<Outline> outlines = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0},
        {"clockwise square", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4.0},
        {"square with points on its sides and repeats",
         {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}},
         4.0},
        {"U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 7.0},
        {"comb of 6 teeth", Comb(6), 23.0},
        {"40-gon", circle, Area(circle)},
    };
    for (const Outline& outline : outlines) {
        SCOPED_TRACE(outline.name);
        const engine::ConvexPieces split = ConvexDecomposition::Split(outline.points, 0.005f);
        EXPECT_EQ(split.error, "");
        EXPECT_EQ(split.dropped, 0);
        ASSERT_FALSE(split.pieces.empty());
        double area = 0.0;
        for (const auto& piece : split.pieces) {
            EXPECT_LE(piece.size(), static_cast<std::size_t>(ConvexDecomposition::kMaxVertices));
            EXPECT_TRUE(Convex(piece));
            // Hull must keep each corner of a piece; a smaller count would mean that the piece
            // carries points a hull has no use for.
            EXPECT_EQ(ConvexDecomposition::Hull(piece).size(), piece.size());
            area += Area(piece);
        }
        // A lost piece or an overlap shifts the sum. The fabs is there because Area is negative
        // for a clockwise outline.
        EXPECT_NEAR(area, std::fabs(outline.area), 1e-3);
    }
    // Merging keeps the count well below one piece per triangle.
    EXPECT_EQ(ConvexDecomposition::Split(outlines[0].points, 0.005f).pieces.size(), 1u);
    // Picked by position, so the square must stay first and the U fourth in the table. The U has
    // two reflex corners, (2, 1) and (1, 1); the bar and its two arms make three pieces.
    EXPECT_EQ(ConvexDecomposition::Split(outlines[3].points, 0.005f).pieces.size(), 3u);
    // A 40-gon has 38 triangles, so 7 pieces hold more than five triangles each on average.
    EXPECT_LE(ConvexDecomposition::Split(circle, 0.005f).pieces.size(), 7u);
}

TEST(ConvexDecomposition, RejectsOutlinesWithoutArea) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<Vector2> points;
        const char* error;
    } cases[] = {
        {"nothing", {}, "0 distinct points do not make an area"},
        {"two points", {{0, 0}, {1, 0}}, "2 distinct points do not make an area"},
        {"a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "distinct points do not make an area"},
        {"one point repeated", {{1, 1}, {1, 1}, {1, 1}}, "1 distinct points do not make an area"},
        {"tiny", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, "distinct points do not make an area"},
        {"not a number", {{0, 0}, {nan, 0}, {1, 1}}, "a point is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::ConvexPieces split = ConvexDecomposition::Split(c.points, 0.005f);
        EXPECT_TRUE(split.pieces.empty());
        // Matched as a part of the text, so a case may leave out the number of points. Where the
        // number is given it counts distinct points: (1, 1) three times is reported as 1.
        EXPECT_NE(split.error.find(c.error), std::string::npos) << split.error;
    }
}

// The halves of the bow tie differ on purpose: its signed area is -4, not 0, so a check for
// missing area alone would not catch it.
TEST(ConvexDecomposition, AnOutlineCrossingItselfIsRejected) {
    const std::vector<std::vector<Vector2>> crossing = {
        {{0, 0}, {4, 4}, {4, 0}, {0, 2}},                   // a bow tie of unequal halves
        {{0, 0}, {1, 0}, {0.5f, 1}, {0, 0.2f}, {1, 0.2f}},  // a five-pointed star
    };
    for (const auto& outline : crossing) {
        const engine::ConvexPieces split = ConvexDecomposition::Split(outline, 0.005f);
        EXPECT_TRUE(split.pieces.empty());
        EXPECT_NE(split.error.find("crosses itself"), std::string::npos) << split.error;
    }
    // Touching itself at a corner is not crossing: two squares meeting at (1, 1).
    const std::vector<Vector2> touching{{0, 0}, {1, 0}, {1, 1}, {2, 1},
                                        {2, 2}, {1, 2}, {1, 1}, {0, 1}};
    // The corner (1, 1) occurs twice, but not in a row, and both visits belong to the outline. The
    // two unit squares must add up to 2.
    const engine::ConvexPieces split = ConvexDecomposition::Split(touching, 0.005f);
    EXPECT_EQ(split.error, "");
    double area = 0.0;
    for (const auto& piece : split.pieces) area += Area(piece);
    EXPECT_NEAR(area, 2.0, 1e-4);
}

// A refusal is an empty result: points on one line, a triangle with sides of 0.001 and a mere pair
// of points all give size 0.
TEST(ConvexDecomposition, HullRefusesWhatThePhysicsEngineWouldAssertOn) {
    EXPECT_EQ(ConvexDecomposition::Hull(std::vector<Vector2>{{0, 0}, {1, 0}, {2, 0}}).size(), 0u);
    EXPECT_EQ(
        ConvexDecomposition::Hull(std::vector<Vector2>{{0, 0}, {0.001f, 0}, {0, 0.001f}}).size(),
        0u);
    EXPECT_EQ(ConvexDecomposition::Hull(std::vector<Vector2>{{0, 0}, {1, 0}}).size(), 0u);
    // Counter-clockwise whatever the input order.
    const auto hull =
        ConvexDecomposition::Hull(std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // The input runs clockwise, so a positive Area proves that the order was turned round; the
    // size check shows that no corner was lost on the way.
    ASSERT_EQ(hull.size(), 4u);
    EXPECT_GT(Area(hull), 0.0);
}

}  // namespace
