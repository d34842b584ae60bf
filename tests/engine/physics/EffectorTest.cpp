#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/SurfaceEffector2D.h"

namespace physics_test {
namespace {

using Effectors = PhysicsTest;

TEST_F(Effectors, AnAreaEffectorPushesTheBodiesInsideItsTrigger) {
    World().Gravity({0, 0});
    // A wind zone over x in [-5, 5] blowing at 90 degrees from its own x axis; the object is
    // turned -90 degrees, so the wind blows along the world's +x.
    GameObject& wind = Object("Wind", {0, 0});
    wind.transform().LocalRotation(-90.0f);
    auto* zone = wind.AddComponent<engine::BoxCollider2D>();
    zone->Size({2, 10});  // turned: 10 wide, 2 high
    zone->IsTrigger(true);
    auto* effector = wind.AddComponent<engine::AreaEffector2D>();
    effector->ForceMagnitude(0.5f);
    effector->ForceAngle(90.0f);
    GameObject& inside = Ball("Inside", {0, 0}, 0.25f);
    GameObject& outside = Ball("Outside", {0, 5}, 0.25f);
    RunSeconds(0.5f);
    const Vector2 v = Body(inside).Velocity();
    const float mass = Body(inside).Mass();
    EXPECT_NEAR(v.x, 0.5f / mass * 0.5f, 0.08f * 0.5f / mass * 0.5f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3);
    EXPECT_EQ(Body(outside).Velocity(), Vector2{});

    // Once it has blown the body out of the zone, the push stops.
    RunSeconds(3.0f);
    const float leaving = Body(inside).Velocity().x;
    EXPECT_GT(Where(inside).x, 5.5f);
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(Body(inside).Velocity().x, leaving);

    // A negative force blows the other way.
    effector->ForceMagnitude(-0.5f);
    GameObject& second = Ball("Second", {0, 0}, 0.25f);
    RunSeconds(0.2f);
    EXPECT_LT(Body(second).Velocity().x, 0.0f);
}

TEST_F(Effectors, ASurfaceEffectorCarriesWhatLiesOnIt) {
    GameObject& belt = Ground({0, -0.5f}, {30, 1}, "Belt");
    auto* effector = belt.AddComponent<engine::SurfaceEffector2D>();
    effector->Speed(2.0f);
    GameObject& box = Box("Box", {0, 0.5f});
    RunSeconds(2.0f);
    EXPECT_NEAR(Body(box).Velocity().x, 2.0f, 0.1f);
    EXPECT_GT(Where(box).x, 2.0f);
    // Switched off, friction brings the box to a stop on it.
    effector->Enabled(false);
    RunSeconds(1.0f);
    EXPECT_NEAR(Body(box).Velocity().x, 0.0f, 0.05f);
}

}  // namespace
}  // namespace physics_test
