#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace physics_test {
namespace {

using Contacts = PhysicsTest;

TEST_F(Contacts, AFallingBoxHitsTheGroundOnceWithNormalAndSpeed) {
    GameObject& ground = Ground();
    GameObject& box = Box("Box", {0, 3});
    auto* boxLog = box.AddComponent<ContactLog>();
    auto* groundLog = ground.AddComponent<ContactLog>();
    Vector2 lastSpeed;
    for (int i = 0; i < 200 && boxLog->collisions.empty(); ++i) {
        lastSpeed = Body(box).Velocity();
        RunFrames(1);
    }
    ASSERT_EQ(boxLog->lines, (std::vector<std::string>{"hit Ground"}));
    ASSERT_EQ(groundLog->lines, (std::vector<std::string>{"hit Box"}));
    RunSeconds(1.0f);
    EXPECT_EQ(boxLog->lines.size(), 1u);  // resting on it is one contact

    const engine::Collision2D& onBox = boxLog->collisions[0];
    EXPECT_EQ(onBox.gameObject, &ground);
    EXPECT_EQ(onBox.collider, ground.GetComponent<engine::Collider2D>());
    EXPECT_EQ(onBox.otherCollider, box.GetComponent<engine::Collider2D>());
    EXPECT_EQ(onBox.rigidbody, nullptr);
    EXPECT_EQ(onBox.otherRigidbody, &Body(box));
    ASSERT_GE(onBox.contactCount, 1);
    EXPECT_NEAR(onBox.contacts[0].normal.x, 0.0f, 1e-4);
    EXPECT_NEAR(onBox.contacts[0].normal.y, 1.0f, 1e-4);
    EXPECT_NEAR(onBox.contacts[0].point.y, 0.0f, 0.05f);
    // The ground's velocity minus the box's at the moment they met: up, as fast as it fell.
    EXPECT_NEAR(onBox.relativeVelocity.y, -lastSpeed.y, 0.25f);
    EXPECT_GT(onBox.relativeVelocity.y, 5.0f);

    const engine::Collision2D& onGround = groundLog->collisions[0];
    EXPECT_EQ(onGround.gameObject, &box);
    EXPECT_EQ(onGround.rigidbody, &Body(box));
    EXPECT_NEAR(onGround.contacts[0].normal.y, -1.0f, 1e-4);
    EXPECT_NEAR(onGround.relativeVelocity.y, -onBox.relativeVelocity.y, 1e-5);
    EXPECT_NEAR(Where(box).y, 0.5f, 0.02f);
}

TEST_F(Contacts, TriggerEnterAndExitComeOnceEach) {
    // A ball falls through an L-shaped zone (a collider of several pieces) and touches both
    // arms; the zone and the ball each hear one enter and one exit.
    GameObject& zone = Object("Zone", {0, 0});
    auto* shape = zone.AddComponent<engine::PolygonCollider2D>();
    shape->Points({{-2, -1}, {2, -1}, {2, 0}, {0.1f, 0}, {0.1f, 1}, {-2, 1}});
    shape->IsTrigger(true);
    auto* zoneLog = zone.AddComponent<ContactLog>();
    GameObject& ball = Ball("Ball", {0, 3}, 0.25f);
    auto* ballLog = ball.AddComponent<ContactLog>();
    RunSeconds(2.0f);
    EXPECT_GT(shape->ShapeCount(), 1);
    EXPECT_LT(Where(ball).y, -3.0f);  // a trigger does not stop it
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballLog->lines, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

// Destroys its own object on the first trigger enter, counting enters where the test sees
// them after the object is gone.
class DestroyOnEnter : public engine::Component {
  public:
    explicit DestroyOnEnter(int& enters) : m_enters(enters) {}
    void OnTriggerEnter2D(engine::Collider2D&) override {
        ++m_enters;
        engine::Destroy(&gameObject());
    }

  private:
    int& m_enters;
};

TEST_F(Contacts, RemovingAColliderMidOverlapEndsItConsistently) {
    // Three pickups under a resting ball: one destroyed by its own hook, one deactivated,
    // one left alone. Destroyed: no exit (it is gone); deactivated: an exit on both sides.
    Ground({0, -0.5f});
    GameObject& ball = Ball("Ball", {0, 0.5f}, 0.5f);
    auto* ballLog = ball.AddComponent<ContactLog>();
    auto pickup = [&](const char* name) -> GameObject& {
        GameObject& p = Object(name, {0, 0.5f});
        p.AddComponent<engine::CircleCollider2D>()->IsTrigger(true);
        return p;
    };
    int coinEnters = 0;
    pickup("Coin").AddComponent<DestroyOnEnter>(coinEnters);
    GameObject& gem = pickup("Gem");
    auto* gemLog = gem.AddComponent<ContactLog>();
    pickup("Key");
    RunFrames(3);
    EXPECT_EQ(coinEnters, 1);
    EXPECT_EQ(engine::Find("Coin"), nullptr);
    gem.SetActive(false);
    RunFrames(3);
    std::vector<std::string> lines = ballLog->lines;
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"enter Coin", "enter Gem", "enter Key", "exit Gem",
                                               "hit Ground"}));
    EXPECT_EQ(gemLog->lines, (std::vector<std::string>{"enter Ball"}));  // inactive: not told
    gem.SetActive(true);
    RunFrames(3);
    EXPECT_EQ(gemLog->lines, (std::vector<std::string>{"enter Ball", "enter Ball"}));
    EXPECT_EQ(World().Contacts().PairCount(), 3u);  // ground, gem, key
}

TEST_F(Contacts, DestroyingBothSidesOfAContactInItsOwnHookIsSafe) {
    // Run under the address sanitizer: every object involved goes at the end of the frame
    // while pairs involving it are still waiting.
    Ground();
    for (int i = 0; i < 5; ++i) {
        GameObject& box =
            Box("Box" + std::to_string(i), {2.0f * static_cast<float>(i) - 4.0f, 1.0f});
        struct Breaker : engine::Component {
            void OnCollisionEnter2D(const engine::Collision2D& c) override {
                engine::Destroy(&gameObject());
                engine::Destroy(c.gameObject);
            }
        };
        box.AddComponent<Breaker>();
    }
    RunSeconds(1.0f);
    EXPECT_EQ(engine::Find("Ground"), nullptr);
    EXPECT_EQ(World().Contacts().PairCount(), 0u);
    EXPECT_EQ(World().BodyCount(), 0u);
}

TEST_F(Contacts, ABodyOutOfTheSimulationStopsAndLeavesItsContacts) {
    GameObject& zone = Object("Zone", {0, 0});
    zone.AddComponent<engine::BoxCollider2D>()->IsTrigger(true);
    GameObject& ball = Ball("Ball", {0, 0}, 0.25f);
    auto* ballLog = ball.AddComponent<ContactLog>();
    Body(ball).GravityScale(0.0f);
    Body(ball).Velocity({0.5f, 0});
    RunFrames(2);
    EXPECT_EQ(ballLog->lines, (std::vector<std::string>{"enter Zone"}));
    Body(ball).Simulated(false);
    const Vector2 stoppedAt = Where(ball);
    RunSeconds(1.0f);
    EXPECT_EQ(ballLog->lines, (std::vector<std::string>{"enter Zone", "exit Zone"}));
    EXPECT_EQ(Where(ball), stoppedAt);
    // Back in: it carries on from where its transform is.
    ball.transform().LocalPosition({0.1f, 0, 0});
    Body(ball).Simulated(true);
    RunSeconds(0.1f);
    EXPECT_EQ(ballLog->lines.back(), "enter Zone");
    EXPECT_GT(Where(ball).x, 0.1f);
}

TEST_F(Contacts, AColliderTurnedTriggerUnderABodyStartsATriggerOverlap) {
    GameObject& floor = Ground({0, -0.5f}, {4, 1}, "Floor");
    GameObject& ball = Ball("Ball", {0, 0.5f}, 0.5f);
    auto* ballLog = ball.AddComponent<ContactLog>();
    RunFrames(3);
    floor.GetComponent<engine::BoxCollider2D>()->IsTrigger(true);
    RunSeconds(1.0f);
    EXPECT_EQ(ballLog->lines, (std::vector<std::string>{"hit Floor", "enter Floor", "exit Floor"}));
    EXPECT_LT(Where(ball).y, -1.0f);
}

TEST_F(Contacts, IgnoredLayersPassThroughEachOther) {
    GameObject& ground = Ground();
    ground.Layer(3);
    GameObject& box = Box("Box", {0, 1});
    box.Layer(6);
    engine::Physics2D::IgnoreLayerCollision(3, 6);
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(6, 3));
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(3, 3));
    RunSeconds(1.0f);
    EXPECT_LT(Where(box).y, -1.0f);
    engine::Physics2D::IgnoreLayerCollision(3, 6, false);
    GameObject& second = Box("Second", {5, 1});
    second.Layer(6);
    RunSeconds(1.0f);
    EXPECT_NEAR(Where(second).y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace physics_test
