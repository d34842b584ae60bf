#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace physics_test {
namespace {

using engine::Physics2D;
using Shapes = PhysicsTest;

// Where a ray along +x from far left first meets something at that height.
float FirstHitX(float y) {
    const engine::RaycastHit2D hit =
        Physics2D::Raycast({-50, y}, {1, 0}, 100.0f, Physics2D::kAllLayers);
    return hit ? hit.point.x : NAN;
}

TEST_F(Shapes, ABallRestsInsideAConcaveCup) {
    // A U of wall thickness 1 around a 2-wide hollow; the ball drops into the hollow.
    GameObject& cup = Object("Cup", {0, 0});
    auto* outline = cup.AddComponent<engine::PolygonCollider2D>();
    outline->Points({{-2, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 1}, {-1, 1}, {-1, 3}, {-2, 3}});
    GameObject& ball = Ball("Ball", {0.3f, 4}, 0.4f);
    RunSeconds(3.0f);
    EXPECT_GT(outline->ShapeCount(), 1);
    EXPECT_NEAR(Where(ball).y, 1.4f, 0.02f);  // on the floor of the hollow, not on the rim
    EXPECT_LT(std::fabs(Where(ball).x), 0.61f);
    // Pushed sideways, the walls keep it in.
    Body(ball).Velocity({20, 0});
    RunSeconds(1.0f);
    EXPECT_LT(std::fabs(Where(ball).x), 0.61f);
    EXPECT_LT(Where(ball).y, 3.0f);
}

TEST_F(Shapes, ScaleOffsetAndTurnOfTheObjectApply) {
    GameObject& box = Object("Box", {0, 0});
    box.transform().LocalScale({2, 3});
    box.AddComponent<engine::BoxCollider2D>()->Offset({1, 0});  // a unit box, scaled
    EXPECT_NEAR(FirstHitX(0), 1.0f, 1e-3);                      // (offset 1 - half 0.5) * 2
    EXPECT_NEAR(FirstHitX(1.4f), 1.0f, 1e-3);                   // 3 high: up to 1.5
    EXPECT_TRUE(std::isnan(FirstHitX(1.6f)));

    // A mirrored polygon still collides: its winding flips, the shape does not break.
    GameObject& mirrored = Object("Mirrored", {10, 10});
    mirrored.transform().LocalScale({-1, 1});
    mirrored.AddComponent<engine::PolygonCollider2D>()->Points({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    EXPECT_NEAR(FirstHitX(10.5f), 8.0f, 1e-3);

    // A circle takes the larger scale; a turned object turns its shapes.
    GameObject& round = Object("Round", {0, 20});
    round.transform().LocalScale({1, 4});
    round.AddComponent<engine::CircleCollider2D>()->Radius(0.5f);
    EXPECT_NEAR(FirstHitX(20), -2.0f, 1e-3);
    GameObject& turned = Object("Turned", {0, 30});
    turned.transform().LocalRotation(90.0f);
    turned.AddComponent<engine::BoxCollider2D>()->Size({4, 1});
    EXPECT_NEAR(FirstHitX(31.9f), -0.5f, 1e-3);

    // Scaling an object later rebuilds its shapes at the next step.
    box.transform().LocalScale({4, 3});
    RunFrames(1);
    EXPECT_NEAR(FirstHitX(0), 2.0f, 1e-3);
}

TEST_F(Shapes, SceneryFollowsWhateverMovesAboveIt) {
    // Stage > Block > Wall, the unit box of the wall first met at x = 1.5.
    GameObject& stage = Object("Stage", {0, 0});
    GameObject& block = Object("Block", {1, 0}, &stage);
    GameObject& wall = Object("Wall", {1, 0}, &block);
    wall.AddComponent<engine::BoxCollider2D>();
    GameObject& elsewhere = Object("Elsewhere", {10, 0});
    EXPECT_NEAR(FirstHitX(0), 1.5f, 1e-3);
    const struct {
        const char* name;
        std::function<void()> change;
        float expectedX;
    } steps[] = {
        {"the stage moves",
         [&] {
             stage.transform().LocalPosition({2, 0, 0});
         },
         3.5f},
        {"the block scales",
         [&] {
             block.transform().LocalScale({2, 1});
         },
         4.0f},
        {"the block turns half round", [&] { block.transform().LocalRotation(180.0f); }, 0.0f},
        {"the block goes elsewhere", [&] { block.SetParent(&elsewhere, false); }, 8.0f},
        {"the stage it left moves",
         [&] {
             stage.transform().LocalPosition({-30, 0, 0});
         },
         8.0f},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        RunFrames(1);
        EXPECT_NEAR(FirstHitX(0), step.expectedX, 1e-3);
    }
}

TEST_F(Shapes, AnEdgeStopsThingsFromBothSides) {
    GameObject& rail = Object("Rail", {0, 0});
    rail.AddComponent<engine::EdgeCollider2D>()->Points({{-3, 0}, {0, 0.2f}, {3, 0}});
    GameObject& above = Ball("Above", {-1, 2}, 0.25f);
    GameObject& below = Ball("Below", {1, -2}, 0.25f);
    Body(below).GravityScale(-1.0f);
    RunSeconds(2.0f);
    EXPECT_GT(Where(above).y, 0.1f);
    EXPECT_LT(Where(below).y, 0.0f);
    EXPECT_GT(Where(below).y, -0.5f);
}

TEST_F(Shapes, ChildCollidersBelongToTheBodyAbove) {
    GameObject& cart = Box("Cart", {0, 5}, {2, 0.5f});
    GameObject& wheel = Object("Wheel", {1, -0.5f}, &cart);
    auto* circle = wheel.AddComponent<engine::CircleCollider2D>();
    circle->Radius(0.25f);
    EXPECT_EQ(circle->AttachedRigidbody(), &Body(cart));
    RunFrames(1);
    EXPECT_NEAR(Body(cart).Mass(), 1.0f + 3.14159265f * 0.0625f, 1e-4);
    RunSeconds(1.0f);
    // The wheel fell with the cart: a ray finds it where its object now is.
    const float y = wheel.transform().Position().y;
    EXPECT_LT(y, 0.0f);
    EXPECT_NEAR(FirstHitX(y), wheel.transform().Position().x - 0.25f, 1e-2);

    // Without the body the wheel stays behind as scenery.
    engine::Destroy(cart.GetComponent<engine::Rigidbody2D>());
    RunFrames(1);
    EXPECT_EQ(circle->AttachedRigidbody(), nullptr);
    const Vector2 left = wheel.transform().Position().XY();
    RunSeconds(0.5f);
    EXPECT_EQ(wheel.transform().Position().XY(), left);
    EXPECT_NEAR(FirstHitX(left.y), left.x - 0.25f, 1e-2);
}

TEST_F(Shapes, ShapesWithoutAreaAreRefusedWithAnErrorLine) {
    engine::LogCapture log;
    const struct {
        const char* name;
        void (*make)(GameObject&);
        const char* error;
    } cases[] = {
        {"FlatBox",
         [](GameObject& o) {
             o.AddComponent<engine::BoxCollider2D>()->Size({0, 1});
         },
         "box size 0 x 1 has no area"},
        {"NanBox",
         [](GameObject& o) {
             o.AddComponent<engine::BoxCollider2D>()->Size(
                 {std::numeric_limits<float>::quiet_NaN(), 1});
         },
         "box size nan x 1 has no area"},
        {"Dot", [](GameObject& o) { o.AddComponent<engine::CircleCollider2D>()->Radius(0); },
         "circle radius 0"},
        {"Line",
         [](GameObject& o) {
             o.AddComponent<engine::PolygonCollider2D>()->Points({{0, 0}, {1, 1}, {2, 2}});
         },
         "outline: 2 distinct points do not make an area"},
        {"Bowtie",
         [](GameObject& o) {
             o.AddComponent<engine::PolygonCollider2D>()->Points({{0, 0}, {4, 4}, {4, 0}, {0, 2}});
         },
         "outline: the outline crosses itself"},
        {"Point",
         [](GameObject& o) {
             o.AddComponent<engine::EdgeCollider2D>()->Points({{1, 1}, {1, 1}});
         },
         "edge of 1 distinct point(s) has no segment"},
    };
    float x = 0;
    for (const auto& c : cases) {
        GameObject& o = Object(c.name, {x, 0});
        x += 10;
        o.AddComponent<engine::Rigidbody2D>();
        c.make(o);
    }
    RunFrames(2);  // a body without shapes still falls
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(log.Contains(std::string("# ") + c.name + " : " + c.error));
        GameObject* o = engine::Find(c.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GetComponent<engine::Collider2D>()->ShapeCount(), 0);
        EXPECT_LT(Where(*o).y, 0.0f);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 6);  // once each, not every step

    // Fixed later, the shape is built.
    auto* flat = engine::Find("FlatBox")->GetComponent<engine::BoxCollider2D>();
    flat->Size({1, 1});
    RunFrames(1);
    EXPECT_EQ(flat->ShapeCount(), 1);
}

}  // namespace
}  // namespace physics_test
