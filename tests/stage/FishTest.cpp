// A fish leaps by its own force, faces where it flies, and goes below local y -7 or at the end
// of its life time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Rigidbody2D.h"
#include "stage/Fish.h"
#include "stage/StageObjectFixture.h"

namespace stage_test {

namespace {

// Kinematic in the template: the fish makes itself dynamic at its first frame.
constexpr const char* kFish = R"(
<Object name="Fish">
  <Rigidbody2D bodyType="Kinematic"/>
  <Fish LifeTime="2" m_fFireForce="120"/>
</Object>)";

float Heading(const engine::Rigidbody2D& body) {
    return std::atan2(body.Velocity().y, body.Velocity().x) * 57.29578f;
}

}  // namespace

TEST_F(StageObjectTest, AFishLeapsByItsOwnForceAndFacesItsVelocity) {
    GameObject& fish = Build(kFish, {0, 0, 0});
    fish.transform().Rotation(60.0f);
    auto* body = fish.GetComponent<engine::Rigidbody2D>();
    RunFrames(1);
    EXPECT_EQ(body->BodyType(), engine::RigidbodyType2D::Dynamic);
    // 120 along its own x axis for one step, on a body of mass 1.
    EXPECT_NEAR(body->Velocity().Magnitude(), 2.4f, 0.3f);
    for (int i = 0; i < 40; ++i) {
        // Each step turns it to the velocity it starts with.
        const float heading = Heading(*body);
        RunFrames(1);
        EXPECT_NEAR(fish.transform().Rotation(), heading, 1e-3f) << "frame " << i;
    }
    EXPECT_LT(Heading(*body), 0.0f) << "by now it falls";
}

TEST_F(StageObjectTest, AFishIsRemovedOnceItFallsBelowLocalYMinus7) {
    GameObject& parent = engine::NewObject("Sea");
    parent.transform().Position({0, 20, 0});
    GameObject& fish = Build(kFish);
    fish.SetParent(&parent, false);
    fish.transform().LocalPosition({0, -6.5f, 0});
    const engine::Ref<GameObject> ref = &fish;
    ASSERT_TRUE(RunUntil([&] { return !ref || fish.transform().LocalPosition().y < -7.0f; }));
    ASSERT_TRUE(ref) << "it stays while above the line";
    RunFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(StageObjectTest, AFishGivenAForceGoesAfterItsLifeTime) {
    Engine().Service<engine::PhysicsWorld>().Gravity({0, 0});
    GameObject& fish = Build(kFish);
    const engine::Ref<GameObject> ref = &fish;
    fish.GetComponent<Fish>()->SetForce(0.0f);
    RunSeconds(1.9f);
    EXPECT_TRUE(ref);
    RunSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(StageObjectTest, AFishWithoutAForceStaysUntilItFalls) {
    Engine().Service<engine::PhysicsWorld>().Gravity({0, 0});
    const engine::Ref<GameObject> ref = &Build(kFish);
    RunSeconds(3.0f);
    EXPECT_TRUE(ref);
}

}  // namespace stage_test
