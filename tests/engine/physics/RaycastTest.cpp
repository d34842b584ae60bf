/*
 * Casts rays at a small column of static boxes on two named layers and checks which collider
 * answers, where, and how far away. The fixture names the layers before it places the boxes, since
 * placing one looks its layer up by name, and overwrites both names after each test. A trigger
 * stands between the boxes, so the tests also show when triggers are passed through and when they
 * stop a ray.
 */
#include <gtest/gtest.h>

#include <limits>

#include "PhysicsFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"

namespace physics_test {
namespace {

using engine::LayerMask;
using engine::Physics2D;

class Raycast : public PhysicsTest {
  protected:
    void SetUp() override {
        engine::Layers::Name(8, "Grap");
        engine::Layers::Name(9, "Wall");
        // Three boxes on the ray x = 0 going up: a wall at 2, a hookable ceiling at 5, and a
        // hookable one further at 8; a hookable trigger at 3.
        Place("Wall", 2, "Wall");
        // Boxes are 1 high, so a ray from below meets this one at 5 - 0.5 = 4.5, and the wall at
        // 1.5.
        Place("Ceiling", 5, "Grap");
        Place("High", 8, "Grap");
        GameObject& sensor = Place("Sensor", 3, "Grap");
        sensor.GetComponent<engine::BoxCollider2D>()->IsTrigger(true);
    }
    void TearDown() override {
        engine::Layers::Name(8, "");
        engine::Layers::Name(9, "");
    }
    // The box spans x from -2 to 2 and has no body of its own. The layer must already have its
    // name.
    GameObject& Place(const std::string& name, float y, const char* layer) {
        GameObject& box = Ground({0, y}, {4, 1}, name);
        box.Layer(engine::Layers::NameToLayer(layer));
        return box;
    }
};

TEST_F(Raycast, FindsTheNearestColliderOnTheMaskedLayers) {
    const struct {
        const char* name;
        int mask;
        const char* hit;  // nullptr: nothing
        float y;
    } cases[] = {
        {"every layer", Physics2D::kAllLayers, "Wall", 1.5f},
        {"hookable only", LayerMask::GetMask("Grap"), "Ceiling", 4.5f},
        {"two layers", LayerMask::GetMask("Grap", "Wall"), "Wall", 1.5f},
        {"an empty layer", LayerMask::GetMask("Water"), nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With only "Grap" in the mask the ray goes through the wall, and through the trigger at 3
        // as well, and stops at the ceiling.
        const engine::RaycastHit2D hit =
            Physics2D::Raycast({0, 0}, {0, 1}, Physics2D::kInfinity, c.mask);
        // Leaves early because a miss has no collider to ask for a name.
        if (c.hit == nullptr) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject().Name(), c.hit);
        EXPECT_NEAR(hit.point.y, c.y, 1e-4);
        EXPECT_NEAR(hit.point.x, 0.0f, 1e-4);
        // The normal points back down at the ray, because the underside was hit.
        EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4);
        EXPECT_NEAR(hit.distance, c.y, 1e-3);
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

// The length of the direction does not stretch the ray: (0, 2) with distance 4 ends at y = 4,
// short of the ceiling at 4.5. If it did count, the ray would reach 8 and hit.
TEST_F(Raycast, DistanceDirectionAndTriggers) {
    const int grap = LayerMask::GetMask("Grap");
    // A slanted ray of length 5 reaches no hookable box; a longer one reaches the ceiling.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 2}, 4.0f, grap));
    const engine::RaycastHit2D hit = Physics2D::Raycast({-1, 0}, {0.2f, 1}, 20.0f, grap);
    ASSERT_TRUE(hit);
    // The ray moves 0.2 sideways for each unit up, so at y = 4.5 it is at x = -1 + 0.9 = -0.1.
    EXPECT_NEAR(hit.point.x, -1.0f + 0.2f * 4.5f, 1e-3);
    EXPECT_NEAR(hit.fraction, hit.distance / 20.0f, 1e-5);

    Physics2D::QueriesHitTriggers(true);
    // Now the trigger counts, and its underside at 2.5 comes before the ceiling.
    const engine::RaycastHit2D sensed = Physics2D::Raycast({0, 0}, {0, 1}, 100.0f, grap);
    ASSERT_TRUE(sensed);
    EXPECT_EQ(sensed.collider->gameObject().Name(), "Sensor");
}

TEST_F(Raycast, SeesBodiesWhereTheyAreNowAndRejectsBadRays) {
    GameObject& ball = Ball("Ball", {0, 0.5f});
    Body(ball).GravityScale(0.0f);
    ball.Layer(engine::Layers::NameToLayer("Grap"));
    const int grap = LayerMask::GetMask("Grap");
    engine::RaycastHit2D hit = Physics2D::Raycast({-5, 0.5f}, {1, 0}, 100.0f, grap);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.rigidbody, &Body(ball));
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-3);
    // No frame runs between the move and the next ray, so the query itself has to see the new
    // place: 3 - 0.5 = 2.5.
    ball.transform().LocalPosition({3, 0.5f, 0});
    hit = Physics2D::Raycast({-5, 0.5f}, {1, 0}, 100.0f, grap);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3);

    engine::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 10.0f, grap));
    EXPECT_FALSE(Physics2D::Raycast({nan, 0}, {0, 1}, 10.0f, grap));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 0.0f, grap));
    // Three rays without a hit but two error lines: one of them is answered with a plain miss.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    // An unknown name adds no bit to the mask and is logged. This comes after the count, so its
    // line does not disturb it.
    EXPECT_EQ(LayerMask::GetMask("Grap", "NoSuchLayer"), grap);
    EXPECT_TRUE(log.Contains("# unknown layer : NoSuchLayer"));
}

}  // namespace
}  // namespace physics_test
