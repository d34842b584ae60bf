#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace physics_test {
namespace {

using engine::ForceMode2D;
using engine::RigidbodyType2D;
using Bodies = PhysicsTest;

TEST_F(Bodies, TheStepMovesTransformsAndMovedTransformsMoveBodies) {
    // A creature-like tree: a body on the root, another on a child, a plain child between.
    GameObject& root = Box("Root", {0, 10});
    GameObject& arm = Object("Arm", {2, 0}, &root);
    GameObject& hand = Object("Hand", {1, 0}, &arm);
    hand.AddComponent<engine::Rigidbody2D>();
    hand.AddComponent<engine::BoxCollider2D>()->Size({0.5f, 0.5f});
    for (GameObject* o : {&root, &hand}) Body(*o).GravityScale(0.0f);
    Body(root).Velocity({1, 0});
    Body(hand).Velocity({0, -1});
    Body(hand).AngularVelocity(90.0f);
    Body(hand).AngularDrag(0.0f);
    RunSeconds(1.0f);
    // The physics world moved both; the child's world place is its own, not its parent's.
    EXPECT_NEAR(Where(root).x, 1.0f, 1e-3);
    EXPECT_NEAR(Where(hand).x, 3.0f, 1e-3);
    EXPECT_NEAR(Where(hand).y, 9.0f, 1e-3);
    EXPECT_NEAR(hand.transform().Rotation(), 90.0f, 0.01f);
    EXPECT_NEAR(Body(hand).Position().y, 9.0f, 1e-3);

    // Game code puts the root somewhere else: the whole tree goes along, velocities stay.
    root.transform().LocalPosition({-20, 0, 0});
    RunFrames(1);
    EXPECT_NEAR(Where(root).x, -20.0f + 0.02f, 1e-3);
    EXPECT_NEAR(Where(hand).x, -20.0f + 2.0f, 1e-3);
    EXPECT_NEAR(Where(hand).y, -1.0f - 0.02f, 1e-3);
    EXPECT_NEAR(Body(hand).Velocity().y, -1.0f, 1e-4);

    // Turning a plain object in between turns the hand's body with it.
    Body(hand).AngularVelocity(0.0f);
    const float before = hand.transform().Rotation();
    arm.transform().LocalRotation(arm.transform().LocalRotation() + 30.0f);
    RunFrames(1);
    EXPECT_NEAR(Body(hand).Rotation(), before + 30.0f, 0.01f);
}

TEST_F(Bodies, ForcesImpulsesAndTorqueInBothModes) {
    const struct {
        const char* name;
        Vector2 force;
        ForceMode2D mode;
        float expectedVx;  // after one step, body of mass 1
    } cases[] = {
        {"force over one step", {50, 0}, ForceMode2D::Force, 50 * 0.02f},
        {"impulse at once", {3, 0}, ForceMode2D::Impulse, 3},
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& box = Box(c.name, {x, 0});
        x += 5;
        Body(box).GravityScale(0.0f);
        EXPECT_NEAR(Body(box).Mass(), 1.0f, 1e-5);  // a 1 x 1 box of density 1
        Body(box).AddForce(c.force, c.mode);
        RunFrames(1);
        EXPECT_NEAR(Body(box).Velocity().x, c.expectedVx, 1e-3);
        RunFrames(1);
        EXPECT_NEAR(Body(box).Velocity().x, c.expectedVx, 1e-3);  // forces last one step
    }
    // Relative to the body's own axes: turned 90 degrees, its x is the world's y.
    GameObject& turned = Box("Turned", {20, 0});
    turned.transform().LocalRotation(90.0f);
    Body(turned).GravityScale(0.0f);
    Body(turned).AddRelativeForce({2, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(Body(turned).Velocity().y, 2.0f, 1e-4);
    EXPECT_NEAR(Body(turned).Velocity().x, 0.0f, 1e-4);
    Body(turned).AddTorque(1.0f, ForceMode2D::Impulse);
    EXPECT_GT(Body(turned).AngularVelocity(), 0.0f);
}

TEST_F(Bodies, GravityScaleDragMassAndFrozenRotation) {
    GameObject& light = Box("Light", {0, 0});
    Body(light).GravityScale(0.3f);
    GameObject& full = Box("Full", {3, 0});
    GameObject& dragged = Box("Dragged", {6, 0});
    Body(dragged).Drag(5.0f);
    GameObject& heavy = Box("Heavy", {9, 0}, {2, 1});
    EXPECT_NEAR(Body(heavy).Mass(), 2.0f, 1e-5);
    Body(heavy).Mass(10.0f);
    EXPECT_FALSE(Body(heavy).UseAutoMass());
    RunSeconds(1.0f);
    EXPECT_NEAR(Body(full).Velocity().y, -9.81f, 0.01f);
    EXPECT_NEAR(Body(light).Velocity().y, -0.3f * 9.81f, 0.01f);
    EXPECT_GT(Body(dragged).Velocity().y, 0.5f * Body(full).Velocity().y);
    EXPECT_NEAR(Body(heavy).Mass(), 10.0f, 1e-5);
    // Mass does not change how things fall, but it does change what a push does.
    EXPECT_NEAR(Body(heavy).Velocity().y, -9.81f, 0.01f);
    Body(heavy).GravityScale(0.0f);
    Body(heavy).Velocity({});
    Body(heavy).AddForce({10, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(Body(heavy).Velocity().x, 1.0f, 1e-4);

    GameObject& spinner = Box("Spinner", {20, 0});
    Body(spinner).FreezeRotation(true);
    Body(spinner).AddTorque(100.0f, ForceMode2D::Impulse);
    RunFrames(5);
    EXPECT_EQ(spinner.transform().Rotation(), 0.0f);
}

TEST_F(Bodies, SleepKinematicMovesAndStaticBodies) {
    Ground();
    GameObject& box = Box("Box", {0, 3});
    RunFrames(5);
    Body(box).Sleep();
    EXPECT_TRUE(Body(box).IsSleeping());
    const Vector2 asleep = Where(box);
    RunFrames(10);
    EXPECT_EQ(Where(box), asleep);  // asleep in the air, it stays
    Body(box).WakeUp();
    RunSeconds(1.5f);
    EXPECT_NEAR(Where(box).y, 0.5f, 0.02f);
    RunSeconds(2.0f);
    EXPECT_TRUE(Body(box).IsSleeping());  // at rest it falls asleep by itself

    // A kinematic platform moved to a point arrives there in one step and stays.
    GameObject& lift = Box("Lift", {5, 1}, {2, 0.5f}, RigidbodyType2D::Kinematic);
    Body(lift).MovePosition({5, 1.5f});
    RunFrames(1);
    EXPECT_NEAR(Where(lift).y, 1.5f, 1e-4);
    RunFrames(5);
    EXPECT_NEAR(Where(lift).y, 1.5f, 1e-4);
    EXPECT_EQ(Body(lift).Velocity(), Vector2{});
    // Kinematic bodies ignore gravity and pushes; velocity still moves them.
    Body(lift).AddForce({0, 100});
    Body(lift).Velocity({1, 0});
    RunSeconds(1.0f);
    EXPECT_NEAR(Where(lift).x, 6.0f, 1e-3);
    EXPECT_NEAR(Where(lift).y, 1.5f, 1e-4);

    // A stopped creature: asleep, then kinematic; it hangs where it stopped.
    GameObject& creature = Box("Creature", {-5, 4});
    RunFrames(5);
    Body(creature).Sleep();
    Body(creature).BodyType(RigidbodyType2D::Kinematic);
    const Vector2 stopped = Where(creature);
    RunSeconds(1.0f);
    EXPECT_EQ(Where(creature), stopped);
}

TEST_F(Bodies, OnlyAMoveThatStaysWakesASleepingBody) {
    const struct {
        const char* name;
        std::function<void(GameObject& box, GameObject& holder)> change;
        bool bWakes;
    } cases[] = {
        {"set to where it is",
         [](GameObject& box, GameObject&) {
             box.transform().LocalPosition(box.transform().LocalPosition());
         },
         false},
        {"moved and moved back",
         [](GameObject& box, GameObject&) {
             const engine::Vector3 at = box.transform().LocalPosition();
             box.transform().LocalPosition(at + engine::Vector3{1, 0, 0});
             box.transform().LocalPosition(at);
         },
         false},
        {"its holder turned and turned back",
         [](GameObject&, GameObject& holder) {
             holder.transform().LocalRotation(30.0f);
             holder.transform().LocalRotation(0.0f);
         },
         false},
        {"moved",
         [](GameObject& box, GameObject&) {
             box.transform().LocalPosition(box.transform().LocalPosition() +
                                           engine::Vector3{1, 0, 0});
         },
         true},
        {"its holder moved",
         [](GameObject&, GameObject& holder) {
             holder.transform().LocalPosition({0, 1, 0});
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& holder = Object("Holder", {0, 0});
        GameObject& box = Box("Box", {0, 3});
        box.SetParent(&holder);
        RunFrames(2);
        Body(box).Sleep();
        RunFrames(1);
        const Vector2 asleep = Where(box);
        c.change(box, holder);
        RunFrames(1);
        EXPECT_EQ(!Body(box).IsSleeping(), c.bWakes);
        EXPECT_EQ(Where(box) != asleep, c.bWakes);
        engine::Destroy(&holder);
        RunFrames(1);
    }
}

TEST_F(Bodies, BadValuesAreRejectedWithAnErrorLine) {
    GameObject& box = Box("Box", {0, 0});
    engine::Rigidbody2D& body = Body(box);
    engine::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    body.Velocity({nan, 0});
    body.AddForce({0, INFINITY});
    body.Drag(-1.0f);
    body.GravityScale(nan);
    body.Mass(0.0f);
    body.MovePosition({nan, nan});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 6);
    EXPECT_TRUE(log.Contains("# Box : drag -1 is not a number of at least 0"));
    EXPECT_TRUE(log.Contains("# Box : mass 0 is not above 0"));
    RunFrames(1);
    EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-6);
    EXPECT_NEAR(body.Velocity().y, -9.81f * 0.02f, 1e-6);
    EXPECT_TRUE(body.UseAutoMass());

    // A transform moved to no place at all: the body stays, said once.
    log.Clear();
    box.transform().LocalPosition({nan, 0, 0});
    RunFrames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(std::isfinite(body.Position().x));
}

TEST_F(Bodies, AStepThatSendsABodyPastFiniteNumbersLosesItAndSaysSoFirst) {
    World().Gravity({0, 0});
    // Far away, as everything is from a body beyond numbers; yet every shape overlaps one.
    GameObject& zone = Object("Zone", {50, 0});
    zone.AddComponent<engine::BoxCollider2D>()->IsTrigger(true);
    auto* contacts = zone.AddComponent<ContactLog>();
    GameObject& ball = Ball("Ball", {0, 0});
    GameObject& neighbour = Box("Neighbour", {-3, 0});
    RunFrames(1);
    int nLost = 0;
    const engine::Subscription lost(World().ActionBodiesLost, [&] {
        ++nLost;
        EXPECT_TRUE(contacts->lines.empty());
    });
    engine::LogCapture log;
    Body(ball).Mass(1e-6f);
    Body(ball).AddForce({3.0e38f, 0});
    RunFrames(10);
    EXPECT_EQ(nLost, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("# Ball : the step sent the body to a place that is not a finite"));
    // Where it was last seen, at rest and out of the way.
    EXPECT_EQ(Where(ball), (Vector2{0, 0}));
    EXPECT_EQ(Body(ball).Position(), (Vector2{0, 0}));
    EXPECT_EQ(Body(ball).Velocity(), (Vector2{0, 0}));
    EXPECT_FALSE(Body(ball).Simulated());
    EXPECT_EQ(contacts->lines, std::vector<std::string>{});
    EXPECT_TRUE(Body(neighbour).Simulated());
}

}  // namespace
}  // namespace physics_test
