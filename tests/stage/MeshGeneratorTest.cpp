// Block shapes: ear clipping in its exact order, the rim strip, and the collider, rail and
// mesh the shape gets from its outline.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "stage/MeshGenerator.h"
#include "stage/StageComponents.h"
#include "support/HeadlessGame.h"

using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;

namespace {

// EarClipping takes Vector3 points, while the outlines here are written in the plane.
std::vector<Vector3> Flat(const std::vector<Vector2>& points) {
    std::vector<Vector3> out;
    for (const Vector2& p : points) out.emplace_back(p);
    return out;
}

// The turn matters: ears are found on counter-clockwise outlines, and the same square taken
// clockwise gives none.
const std::vector<Vector2> kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// A counter-clockwise L with its reflex corner at index 3, (1, 1).
const std::vector<Vector2> kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

// Rim positions come from square roots and normals, so they are compared within a small tolerance
// and not for equality.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

class MeshGeneratorTest : public ::testing::Test {
  protected:
    // A shape with its outline set, built once the way the authoring tools do.
    MeshGenerator& Shape(const std::vector<Vector2>& points, bool rim = false, float width = 0.5f) {
        engine::GameObject& object = engine::NewObject("Shape");
        auto* shape = object.AddComponent<MeshGenerator>();
        shape->points = points;
        shape->generateRim = rim;
        shape->rimWidth = width;
        // BuildMesh reads the outline and the rim settings, so they have to be set before this
        // call.
        shape->BuildMesh();
        return *shape;
    }

    // As a member, the game exists before the first shape is made and outlasts the body of each
    // test.
    testing_support::HeadlessGame m_game;
};

}  // namespace

// The exact index order is compared, not just the area covered. A triangle is written next,
// current, previous: the ear at point 0 of the square gives 1, 0, 3, and the last three points are
// closed in reverse, 3, 2, 1. After each cut the search starts again at the first point left. In
// the L, point 0 is refused twice, so 1 and 2 are cut first and 0 follows at the third pass.
TEST(EarClipping, TrianglesInTheirOrder) {
    struct Case {
        const char* what;
        std::vector<Vector2> outline;
        std::vector<int> tris;
    };
    const Case cases[] = {
        {"counter-clockwise square: ear at 0, then the rest closed", kSquare, {1, 0, 3, 3, 2, 1}},
        {"clockwise square: no ear", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {}},
        {"three points are closed whatever their turn", {{0, 0}, {0, 1}, {1, 0}}, {2, 1, 0}},
        // Point 0 lies straight between its neighbours, so the first ear is at 1.
        {"straight-on point is no ear", {{1, 0}, {2, 0}, {1, 1}, {0, 0}}, {2, 1, 0, 3, 2, 0}},
        // At 0 the point (1, 1) lies on the edge from the previous point to the next one,
        // which counts as inside; at the second pass (1, 1) lies inside the candidate.
        {"L shape", kL, {2, 1, 0, 3, 2, 0, 3, 0, 5, 5, 4, 3}},
        {"two points", {{0, 0}, {1, 0}}, {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MeshGenerator::EarClipping(Flat(c.outline)), c.tris);
    }
}

TEST(EarClipping, FinelyDrawnOutlinesAreFilledCompletely) {
    // A circle, and a strip of ground whose wavy top has a point every 4 cm: its ears are
    // slivers, where a point-in-triangle test in float loses track.
    std::vector<Vector2> circle;
    // The angle grows with i, which makes the circle counter-clockwise as ear clipping needs.
    for (int i = 0; i < 40; ++i) {
        const float a = i * 2.0f * engine::math::kPi / 40;
        circle.push_back({std::cos(a), std::sin(a)});
    }
    // A filled outline of n points has n - 2 triangles, so 40 points give 38. A smaller count
    // means that the search gave up early.
    EXPECT_EQ(MeshGenerator::EarClipping(Flat(circle)).size(), 38u * 3);
    // The bottom runs left to right and the top is then added right to left, which keeps the
    // outline counter-clockwise.
    std::vector<Vector2> ground = {{0, -4}, {40, -4}};
    for (int i = 0; i < 1022; ++i) {
        // Dividing by 1021 puts the last of the 1022 points exactly at x = 0, above the first
        // bottom point.
        const float x = 40.0f - 40.0f * static_cast<float>(i) / 1021.0f;
        ground.push_back({x, 1.5f * std::sin(x * 0.7f) + 0.6f * std::sin(x * 2.3f + 1.0f)});
    }
    // The two bottom points and 1022 top points make 1024, hence 1022 triangles.
    EXPECT_EQ(MeshGenerator::EarClipping(Flat(ground)).size(), 1022u * 3);
}

TEST(MeshGeometry, SignedAngleAndPointInTriangle) {
    const Vector3 back{0, 0, -1};
    // The axis points to negative z, so a counter-clockwise turn in the plane comes out negative.
    EXPECT_FLOAT_EQ(MeshGenerator::SignedAngleBetween({1, 0, 0}, {0, 1, 0}, back), -90.0f);
    EXPECT_FLOAT_EQ(MeshGenerator::SignedAngleBetween({1, 0, 0}, {0, -1, 0}, back), 90.0f);
    // The z parts, 7 and -3, must not change the angle, which is measured in the plane.
    EXPECT_FLOAT_EQ(MeshGenerator::SignedAngleBetween({1, 0, 7}, {0, 2, -3}, back), -90.0f);
    // Exactly opposite directions give +180 and not -180, so a sign test on the result sees them
    // as a positive turn.
    EXPECT_FLOAT_EQ(MeshGenerator::SignedAngleBetween({1, 0, 0}, {-1, 0, 0}, back), 180.0f);
    EXPECT_FLOAT_EQ(MeshGenerator::SignedAngleBetween({1, 1, 0}, {2, 2, 0}, back), 0.0f);

    const Vector2 A{0, 0}, B{0, 2}, C{2, 0};
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The border is half open. Corner A and the points on the edges AB and AC count as inside,
    // while the edge BC with both its ends counts as outside: (0, 1) is in, (1, 1) is out.
    const Case cases[] = {
        {{0.5f, 0.5f}, true}, {{0, 1}, true},         {{1, 0}, true},
        {{0, 0}, true},       {{1, 1}, false},        {{0, 2}, false},
        {{2, 0}, false},      {{-0.1f, 0.5f}, false}, {{1.5f, 1.5f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeshGenerator::PointInTri2(A, B, C, c.p), c.inside) << c.p.x << " " << c.p.y;
    }
}

TEST_F(MeshGeneratorTest, EnableBuildsTheDefaultTriangleOnceAndKeepsIt) {
    engine::GameObject& object = engine::NewObject("Shape");
    MeshGenerator* shape = nullptr;
    {
        // The scope holds back the enabling of the component until it closes. The shape thus first
        // enables with the two points already set, which are too few for a mesh and get replaced
        // by the default triangle.
        engine::Engine::BuildScope scope(m_game.Engine());
        shape = object.AddComponent<MeshGenerator>();
        shape->points = {{0, 0}, {1, 0}};
    }
    // The test never adds a MeshFilter. The shape adds the one it needs.
    auto* filter = object.GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(shape->points, (std::vector<Vector2>{{3, 0}, {0, 3}, {-3, 0}}));
    ASSERT_NE(filter->GetMesh(), nullptr);
    EXPECT_EQ(filter->GetMesh()->triangles, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(filter->GetMesh()->normals, std::vector<Vector3>(3, Vector3{0, 0, -1}));
    // Without a rim the texture coordinates are simply the x and y of the vertices.
    EXPECT_EQ(filter->GetMesh()->uv, (std::vector<Vector2>{{3, 0}, {0, 3}, {-3, 0}}));

    // Once built, enabling again leaves the mesh alone.
    const auto mesh = filter->SharedMesh();
    object.SetActive(false);
    object.SetActive(true);
    // The pointers are compared, so a rebuild into a new mesh would show even with equal contents.
    EXPECT_EQ(filter->SharedMesh(), mesh);
    // Setup tells whether it had to build, and here nothing was left to do.
    EXPECT_FALSE(shape->Setup());
}

TEST_F(MeshGeneratorTest, LinkedShapesShareTheirMeshAndUnlinkingGivesAPrivateOne) {
    MeshGenerator& shape = Shape(kSquare);
    auto* filter = shape.GetComponent<engine::MeshFilter>();
    shape.linkedToClones = true;
    // Both flags are set, so the shape counts as linked since its last build and no change of link
    // is pending.
    shape.wasLinkedToClones = true;
    const auto shared = filter->SharedMesh();
    shape.BuildMesh();
    // A linked shape must rebuild inside the mesh it has, because its clones hold that same
    // object.
    EXPECT_EQ(filter->SharedMesh(), shared);
    EXPECT_FALSE(shape.Setup());  // linked, has a mesh, nothing missing

    // Only one flag is cleared. The difference between the two is how Setup notices the unlinking
    // and makes a mesh of its own.
    shape.linkedToClones = false;  // unlinked since the last build
    EXPECT_TRUE(shape.Setup());
    EXPECT_NE(filter->SharedMesh(), shared);
    EXPECT_FALSE(shape.wasLinkedToClones);
    // The private mesh is built in full from the same outline, so leaving the clones does not
    // change the shape.
    EXPECT_EQ(filter->GetMesh()->triangles, (std::vector<int>{1, 0, 3, 3, 2, 1}));
}

TEST_F(MeshGeneratorTest, RimOfASquareBevelsEveryCorner) {
    MeshGenerator& shape = Shape(kSquare, true, 0.5f);
    // The four outline points come first and three rim vertices for each corner follow, 4 + 12 =
    // 16. The indices below rely on this order.
    ASSERT_EQ(shape.vertices.size(), 16u);
    // This counts outline points only. It marks where the rim vertices start.
    EXPECT_EQ(shape.numOfPolygonPointsOnLastMesh, 4);
    // The bevel vertex lies at the full rim width along the diagonal, so each of its coordinates
    // is 0.5 / sqrt(2), about 0.354.
    const float d = 0.5f / std::sqrt(2.0f);
    // Corner 0 at (0, 0): out along the previous edge's normal, the bevel, the next edge's.
    ExpectNear(shape.vertices[4].XY(), {-0.5f, 0});
    ExpectNear(shape.vertices[5].XY(), {-d, -d});
    ExpectNear(shape.vertices[6].XY(), {0, -0.5f});
    ExpectNear(shape.vertices[15].XY(), {-0.5f, 1});  // corner 3's last, along its next edge
    for (std::size_t i = 0; i < 16; ++i) {
        // The outline and the rim get different coordinates, so a material can fade from one to
        // the other across the strip.
        EXPECT_EQ(shape.rimUV[i], (i < 4 ? Vector2{0, 0} : Vector2{1.5f, 0})) << i;
    }
    // Two ears, four triangles a corner, then the closing one.
    ASSERT_EQ(shape.tris.size(), (2 + 4 * 4 + 1) * 3u);
    // The first six indices are the two ears. Each corner's first triangle uses the last vertex so
    // far, the previous corner and the corner itself. At corner 0 no rim vertex exists yet, so the
    // last vertex is outline point 3 and the triangle 3, 3, 0 has no area.
    EXPECT_EQ(std::vector<int>(shape.tris.begin() + 6, shape.tris.begin() + 18),
              (std::vector<int>{3, 3, 0, 0, 4, 3, 5, 4, 0, 0, 6, 5}));
    // This triangle fills the gap that corner 0 had to leave: previous corner 3, first rim vertex
    // 4 and last rim vertex 15.
    EXPECT_EQ(std::vector<int>(shape.tris.end() - 3, shape.tris.end()),
              (std::vector<int>{3, 4, 15}));
    const engine::Mesh& mesh = *shape.GetComponent<engine::MeshFilter>()->GetMesh();
    EXPECT_EQ(mesh.uv2, shape.rimUV);
    // The mesh must carry the rim triangles too, not only the ears.
    EXPECT_EQ(mesh.triangles, shape.tris);

    shape.AddPolygonCollider();
    const auto& collider = shape.GetComponent<engine::PolygonCollider2D>()->Points();
    // With a rim the collider takes the 12 outer vertices and leaves out the four inner outline
    // points, so bodies touch the visible edge.
    ASSERT_EQ(collider.size(), 12u);
    ExpectNear(collider.front(), {-0.5f, 0});
    ExpectNear(collider.back(), {-0.5f, 1});
}

TEST_F(MeshGeneratorTest, ReflexCornerPushesItsRimVertexAlongTheBisector) {
    MeshGenerator& shape = Shape(kL, true, 0.25f);
    // Five convex corners of three vertices, the reflex one of one.
    ASSERT_EQ(shape.vertices.size(), 6u + 5 * 3 + 1);
    // Corners 0..2 add nine vertices, so corner 3's is 6 + 9.
    const Vector2 rim = shape.vertices[15].XY();
    // An inward corner gets a single vertex, 0.25 away from both edges. That puts it 0.25 *
    // sqrt(2), about 0.354, from the corner, farther than the rim width.
    ExpectNear(rim, {1.25f, 1.25f});
    EXPECT_NEAR((rim - Vector2{1, 1}).Magnitude(), 0.25f * std::sqrt(2.0f), 1e-5f);
    // The four ears take 12 indices, and the three convex corners before this one take 3 * 4 * 3 =
    // 36. With one vertex instead of three, this corner adds two triangles and not four.
    EXPECT_EQ(std::vector<int>(shape.tris.begin() + 12 + 36, shape.tris.begin() + 12 + 42),
              (std::vector<int>{14, 2, 3, 15, 14, 3}));
}

TEST_F(MeshGeneratorTest, StraightOnPointsGetNoRimAndTheColliderStillFollowsTheRim) {
    // A square with three points along each side: 16 outline points, 12 rim vertices.
    std::vector<Vector2> outline;
    const Vector2 corners[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    for (int side = 0; side < 4; ++side) {
        const Vector2 a = corners[side], b = corners[(side + 1) % 4];
        // k stops at 3, so the end of a side is left to the next side and no corner appears twice.
        // The points at k = 1 to 3 lie straight between their neighbours.
        for (int k = 0; k < 4; ++k) outline.push_back(a + (b - a) * (k / 4.0f));
    }
    MeshGenerator& shape = Shape(outline, true, 0.5f);
    ASSERT_EQ(shape.vertices.size(), 16u + 12);
    shape.AddPolygonCollider();
    const auto& collider = shape.GetComponent<engine::PolygonCollider2D>()->Points();
    // There are more outline points than rim vertices here. The collider must therefore start at
    // vertex 16, where the rim begins, and cannot assume three rim vertices for every outline
    // point.
    ASSERT_EQ(collider.size(), 12u);
    ExpectNear(collider.front(), {-0.5f, 0});
}

TEST_F(MeshGeneratorTest, CollidersFollowTheOutlineAndRefuseTheOtherKind) {
    engine::LogCapture log;
    engine::GameObject& object = engine::NewObject("Bare");
    auto* bare = object.AddComponent<MeshGenerator>();
    // The new component already holds the vertices of its default triangle, so they are cleared to
    // get below three.
    bare->vertices.clear();
    bare->AddPolygonCollider();
    EXPECT_TRUE(log.Contains("MeshGenerator needs at least 3 points to build mesh"));
    // The refusal comes before a collider is added, so no empty one stays behind.
    EXPECT_EQ(object.GetComponent<engine::PolygonCollider2D>(), nullptr);

    MeshGenerator& shape = Shape(kSquare);
    shape.AddPolygonCollider();
    shape.AddPolygonCollider();  // the same collider, refitted
    EXPECT_EQ(shape.gameObject().GetComponents<engine::PolygonCollider2D>().size(), 1u);
    EXPECT_EQ(shape.GetComponent<engine::PolygonCollider2D>()->Points(), kSquare);
    // Unlike the polygon collider, which is refitted, each call here adds another edge collider,
    // so calling twice leaves two.
    shape.AddEdgeCollider(0, 0);
    shape.AddEdgeCollider(0, 0);
    EXPECT_EQ(shape.gameObject().GetComponents<engine::EdgeCollider2D>().size(), 2u);
    EXPECT_EQ(shape.GetComponent<engine::EdgeCollider2D>()->Points(), kSquare);
    log.Clear();
    shape.GenerateMeshCollider();
    // 2D and 3D colliders may not share an object. The check has to come before the component is
    // added, which is why nothing is found here.
    EXPECT_EQ(shape.GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_TRUE(log.Contains("already has a 2D collider"));

    MeshGenerator& solid = Shape(kSquare);
    solid.GenerateMeshCollider();
    auto* mesh = solid.GetComponent<engine::MeshCollider>();
    ASSERT_NE(mesh, nullptr);
    // The collider uses the very mesh that is drawn, not a copy.
    EXPECT_EQ(mesh->SharedMesh(), solid.GetComponent<engine::MeshFilter>()->SharedMesh());
    log.Clear();
    solid.AddPolygonCollider();
    solid.AddEdgeCollider(0, 0);
    EXPECT_EQ(solid.GetComponent<engine::Collider2D>(), nullptr);
    // One error for each refused call.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("already has a 3D collider"));
}

TEST_F(MeshGeneratorTest, RailIsTheClosedColliderOutlineAndTheElectricLineCopiesIt) {
    MeshGenerator& shape = Shape(kSquare);
    auto* line = shape.gameObject().AddComponent<engine::LineRenderer>();
    // The rail is read from the polygon collider, so AddPolygonCollider has to come first. Without
    // it the line is left untouched.
    shape.SetRail();  // no collider yet: nothing
    EXPECT_EQ(line->PositionCount(), 0);
    shape.AddPolygonCollider();
    shape.SetRail();
    // The first point is repeated at the end to close the line, so four collider points give five
    // positions.
    EXPECT_EQ(line->Positions(),
              (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));

    engine::GameObject& electric = engine::NewObject("Electric", &shape.gameObject());
    auto* electricLine = electric.AddComponent<engine::LineRenderer>();
    // The copy goes from the shape's own line to the line on its child, so SetRail must have run
    // before it.
    shape.UserCopyElectricPos();
    EXPECT_EQ(electricLine->Positions(), line->Positions());
}

TEST_F(MeshGeneratorTest, ResetRestoresTheDefaults) {
    MeshGenerator& shape = Shape(kSquare, true, 2.0f);
    shape.rimFadeModifier = 3.0f;
    shape.linkedToClones = true;
    // The fields are set to values other than their defaults first, so that each check below can
    // tell whether Reset touched them.
    shape.Reset();
    EXPECT_EQ(shape.points.size(), 3u);
    EXPECT_FALSE(shape.generateRim);
    EXPECT_FALSE(shape.linkedToClones);
    EXPECT_FLOAT_EQ(shape.rimWidth, 0.7f);
    EXPECT_FLOAT_EQ(shape.rimFadeModifier, 1.5f);
    // Reset also rebuilds. The triangles are those of the default outline, not the ones left from
    // the square with its rim.
    EXPECT_EQ(shape.tris, (std::vector<int>{2, 1, 0}));
}

TEST_F(MeshGeneratorTest, TemplateShapeGetsItsColliderRailAndElectricLineFromTheOutline) {
    // The loader can only build MeshGenerator from a template once its component is registered
    // with the engine.
    RegisterStageComponents(m_game.Engine().Components());
    engine::LogCapture log;
    ASSERT_TRUE(engine::TemplateLoader::Load(m_game.Engine(), "Prefabs/Ground", R"(
      <Object name="Ground">
        <MeshGenerator points="0 0; 1 0; 1 1; 0 1" generateRim="true" rimWidth="0.5"
                       collider="polygon" rail="true" electric="true"/>
        <MeshFilter/>
        <LineRenderer worldSpace="false"/>
        <Object name="Electric"><LineRenderer worldSpace="false"/></Object>
      </Object>)"));
    engine::GameObject* ground = m_game.Engine().Instantiate("Prefabs/Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The template's own mesh holder is used, and enabling did not build a second time.
    EXPECT_EQ(ground->GetComponents<engine::MeshFilter>().size(), 1u);
    EXPECT_EQ(ground->GetComponent<engine::MeshFilter>()->GetMesh()->version, 2);
    // Three rim vertices at each of the four corners make 12 collider points.
    EXPECT_EQ(ground->GetComponent<engine::PolygonCollider2D>()->Points().size(), 12u);
    // The 12 collider points and the repeated first one make 13, which shows that the rail was
    // laid after the collider.
    EXPECT_EQ(ground->GetComponent<engine::LineRenderer>()->PositionCount(), 13);
    // The electric line has to be filled last, since it copies the finished rail.
    EXPECT_EQ(ground->Find("Electric")->GetComponent<engine::LineRenderer>()->Positions(),
              ground->GetComponent<engine::LineRenderer>()->Positions());

    ASSERT_TRUE(engine::TemplateLoader::Load(m_game.Engine(), "Prefabs/Bad", R"(
      <Object><MeshGenerator points="0 0; nan 0; 1 1" collider="box" rimWidth="inf"/></Object>)"));
    engine::GameObject* bad = m_game.Engine().Instantiate("Prefabs/Bad");
    // One error each for the point that is not finite, the unknown collider and the infinite
    // width. The object is still created, and each bad value falls back by itself.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("field points: nan is not finite"));
    EXPECT_TRUE(log.Contains("collider = \"box\" is not none, polygon, edge or mesh"));
    EXPECT_EQ(bad->GetComponent<MeshGenerator>()->points.size(), 3u);  // the default triangle
    // The rejected width leaves the default of 0.7 in place.
    EXPECT_FLOAT_EQ(bad->GetComponent<MeshGenerator>()->rimWidth, 0.7f);
}
