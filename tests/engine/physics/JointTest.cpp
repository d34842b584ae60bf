#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/TargetJoint2D.h"

namespace physics_test {
namespace {

using Joints = PhysicsTest;

float Distance(Vector2 a, Vector2 b) {
    return (a - b).Magnitude();
}

TEST_F(Joints, ATargetJointPullsTowardsItsTargetWithinItsMaxForce) {
    // A hand of mass 1 hangs from a target 3 above it. Its weight is 9.81: a joint that may
    // pull harder lifts it to the target, a weaker one cannot hold it up.
    const struct {
        float maxForce;
        bool reaches;
    } cases[] = {{100.0f, true}, {30.0f, true}, {5.0f, false}};
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxForce);
        GameObject& hand = Box("Hand", {x, 0});
        auto* joint = hand.AddComponent<engine::TargetJoint2D>();
        joint->MaxForce(c.maxForce);
        joint->Target({x, 3});
        RunSeconds(3.0f);
        EXPECT_TRUE(joint->IsBuilt());
        if (c.reaches) {
            EXPECT_LT(Distance(Where(hand), {x, 3}), 0.1f);
        } else {
            EXPECT_LT(Where(hand).y, -5.0f);
        }
        x += 5;
    }
}

TEST_F(Joints, ATargetJointNeverPushesHarderThanItsMaxForce) {
    // Without gravity the only force is the joint's: the speed it gives in a step is at
    // most maxForce / mass * dt, however far the target.
    engine::PhysicsWorld& world = World();
    world.Gravity({0, 0});
    GameObject& hand = Box("Hand", {0, 0});
    auto* joint = hand.AddComponent<engine::TargetJoint2D>();
    joint->MaxForce(20.0f);
    joint->Frequency(10.0f);
    joint->Target({1000, 0});
    float previous = 0.0f;
    for (int i = 0; i < 20; ++i) {
        RunFrames(1);
        const float speed = Body(hand).Velocity().x;
        EXPECT_LE(speed - previous, 20.0f * 0.02f + 1e-3f);
        previous = speed;
    }
    EXPECT_GT(previous, 0.9f * 20.0f * 0.02f * 20);  // and it does push, nearly at the cap

    // Disabled, the joint leaves the world; enabled again, it pulls again.
    joint->Enabled(false);
    EXPECT_FALSE(joint->IsBuilt());
    Body(hand).Velocity({});
    RunFrames(5);
    EXPECT_EQ(Body(hand).Velocity().x, 0.0f);
    joint->Enabled(true);
    RunFrames(1);
    EXPECT_TRUE(joint->IsBuilt());
    EXPECT_GT(Body(hand).Velocity().x, 0.0f);
}

TEST_F(Joints, AFixedJointHoldsUntilDisabledAndAHingeKeepsItsPivot) {
    GameObject& hook = Box("Hook", {0, 5});
    auto* weld = hook.AddComponent<engine::FixedJoint2D>();  // to the world
    GameObject& beam = Box("Beam", {4, 5}, {2, 0.2f});
    auto* hinge = beam.AddComponent<engine::HingeJoint2D>();
    hinge->Anchor({-1, 0});  // the beam's left end turns about a fixed point in the world
    RunSeconds(1.0f);
    EXPECT_TRUE(weld->IsBuilt());
    EXPECT_LT(Distance(Where(hook), {0, 5}), 0.01f);
    EXPECT_LT(Distance(beam.transform().TransformPoint({-1, 0}), {3, 5}), 0.01f);
    EXPECT_LT(beam.transform().Rotation(), -20.0f);  // it swung down
    EXPECT_LT(hinge->JointAngle(), -20.0f);

    weld->Enabled(false);
    RunSeconds(0.5f);
    EXPECT_LT(Where(hook).y, 4.0f);

    // Joined to a body, the hinge keeps the two ends together as they fall.
    GameObject& upper = Box("Upper", {10, 5}, {0.2f, 1});
    GameObject& lower = Box("Lower", {10, 4}, {0.2f, 1});
    auto* knee = lower.AddComponent<engine::HingeJoint2D>();
    knee->ConnectedBody(&Body(upper));
    knee->Anchor({0, 0.5f});
    knee->UseLimits(true);
    knee->Limits(-10, 10);
    Body(lower).AddForce({50, 0}, engine::ForceMode2D::Impulse);
    RunSeconds(0.5f);
    EXPECT_LT(Distance(lower.transform().TransformPoint({0, 0.5f}),
                       upper.transform().TransformPoint({0, -0.5f})),
              0.02f);
    EXPECT_LE(std::fabs(knee->JointAngle()), 11.0f);
}

TEST_F(Joints, AJointWithoutItsBodiesStaysOutAndSaysWhy) {
    engine::LogCapture log;
    GameObject& lonely = Object("Lonely", {0, 0});
    auto* joint = lonely.AddComponent<engine::TargetJoint2D>();
    RunFrames(1);
    EXPECT_FALSE(joint->IsBuilt());
    EXPECT_TRUE(log.Contains("# Lonely : a joint needs a Rigidbody2D on its own object"));

    // Its connected body destroyed, a hinge lets go and does not fall back to the world.
    GameObject& a = Box("A", {5, 0});
    GameObject& b = Box("B", {5, 2});
    auto* hinge = a.AddComponent<engine::HingeJoint2D>();
    hinge->ConnectedBody(&Body(b));
    RunFrames(1);
    EXPECT_TRUE(hinge->IsBuilt());
    engine::Destroy(&b);
    RunFrames(2);
    EXPECT_FALSE(hinge->IsBuilt());
    EXPECT_EQ(hinge->ConnectedBody(), nullptr);

    log.Clear();
    joint->Frequency(0.0f);
    hinge->Limits(10, -10);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

}  // namespace
}  // namespace physics_test
