// Catapults fire while a creature flies: after their start delay, then every period, with
// their counts, aim, force, spawn segment and scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "modes/GameSettings.h"
#include "stage/Catapult.h"
#include "stage/Lift.h"
#include "stage/StageObjectFixture.h"

namespace stage_test {

namespace {

class CatapultTest : public StageObjectTest {
  protected:
    // A fixed seed makes the drawn angles, forces, places and scales the same from run to run, so
    // the spread check can't fail by chance.
    CatapultTest() { engine::Random::Seed(7); }

    // The fields are pasted as attributes into the Catapult element, so they must be written as
    // name="value" pairs. Children go beside the component, where a Pos1 and Pos2 would belong.
    GameObject& MakeCatapult(const std::string& fields, Vector3 position = {},
                             const std::string& children = "") {
        return Build("<Object name=\"Catapult\"><Catapult m_prefabClone=\"Test/Ball\" " + fields +
                         "/>" + children + "</Object>",
                     position);
    }
    // Sets the shared flag the catapults take as flight; without it they hold their fire.
    static void Race(bool bOn) { GameSettings::instance()->IS_RACEING(bOn); }
    // Direction of travel in degrees, from -180 to 180; the factor is 180 divided by pi. The
    // object must have a Rigidbody2D.
    static float Heading(const GameObject& object) {
        const Vector2 v = object.GetComponent<engine::Rigidbody2D>()->Velocity();
        return std::atan2(v.y, v.x) * 57.29578f;
    }
};

}  // namespace

TEST_F(CatapultTest, FiresOnItsPeriodAfterItsStartDelayAndOnlyInFlight) {
    MakeCatapult(R"(m_StartDelay="0.5" m_FirePeriod="1" m_FireCounts="3")");
    // Three seconds is longer than the delay and the period together, so a clock that ran before
    // the flight would show up as a shot here or in the first 0.4 s of flight.
    RunSeconds(3.0f);
    EXPECT_TRUE(Clones().empty()) << "no shot before the first press";

    Race(true);
    RunSeconds(0.4f);
    EXPECT_EQ(Clones().size(), 0u);
    // The delay of 0.5 s has passed, and the three objects of one shot come together.
    RunSeconds(0.2f);  // 0.6 s of flight
    EXPECT_EQ(Clones().size(), 3u);
    // The next shot is due at 0.5 + 1 = 1.5 s, so the checks at 1.4 s and 1.6 s stand on either
    // side of it.
    RunSeconds(0.8f);  // 1.4 s
    EXPECT_EQ(Clones().size(), 3u);
    RunSeconds(0.2f);  // 1.6 s
    EXPECT_EQ(Clones().size(), 6u);

    Race(false);
    RunSeconds(3.0f);
    EXPECT_EQ(Clones().size(), 6u) << "no shot once the creature has stopped";
}

TEST_F(CatapultTest, WithoutStartDelayTheFirstShotComesAtTheFirstFrameOfFlight) {
    MakeCatapult(R"(m_eType="Linear")");
    RunFrames(5);
    Race(true);
    RunFrames(1);
    EXPECT_EQ(Clones().size(), 1u);
}

TEST_F(CatapultTest, ForceShotsSpreadAroundTheAimFromTheSegmentWithDrawnForces) {
    // Bodies of mass 1 without a shape, so that the shots do not knock one another about.
    Engine().Templates().Register("Test/Dot", [](GameObject& root) {
        // Without gravity the velocity after one step comes from the push alone, which lets the
        // test work the force back out.
        root.AddComponent<engine::Rigidbody2D>()->GravityScale(0.0f);
    });
    // No m_eType is given, so this also relies on Force being the default type.
    GameObject& catapult = Build(
        R"(<Object name="Catapult">
             <Catapult m_prefabClone="Test/Dot" m_FireCounts="20" m_fAngleRange="30"
                       m_ForceMin="100" m_ForceMax="200"/>
             <Object name="Pos1" position="0 -1"/><Object name="Pos2" position="0 1"/>
           </Object>)",
        {10, 5, 0});
    // Aimed at 90 degrees with a range of 30 to either side, the shots must turn to between 60 and
    // 120.
    catapult.transform().Rotation(90.0f);
    Race(true);
    RunFrames(1);
    ASSERT_EQ(Clones().size(), 20u);
    std::map<GameObject*, Vector2> spawned;
    // The places are noted before the next physics step, because the pushes then carry the bodies
    // away from where they appeared.
    for (GameObject* ball : Clones()) spawned[ball] = ball->transform().Position().XY();
    RunFrames(1);  // the pushes act in the next physics step
    float lowest = 999.0f, highest = -999.0f;
    for (auto [ball, at] : spawned) {
        const float rotation = ball->transform().Rotation();
        EXPECT_GE(rotation, 60.0f);
        EXPECT_LE(rotation, 120.0f);
        EXPECT_NEAR(Heading(*ball), rotation, 0.01f) << "pushed along its own x axis";
        // A force F on mass 1 over a step of 0.02 s gives a speed of 0.02 F, so 100 becomes 2
        // units per second and dividing by 0.02 gives 100 back.
        const float force =
            ball->GetComponent<engine::Rigidbody2D>()->Velocity().Magnitude() / 0.02f;
        EXPECT_GE(force, 100.0f - 0.01f);
        EXPECT_LT(force, 200.0f);
        // The segment Pos1-Pos2 runs across the aim, one unit either side of the catapult.
        const Vector2 offset = at - Vector2{10, 5};
        const float r = rotation * 3.14159265f / 180.0f;
        // The offset has no part along the shot's own heading, so the segment turns with each
        // shot's drawn angle and not just with the catapult.
        EXPECT_NEAR(Vector2::Dot(offset, {std::cos(r), std::sin(r)}), 0.0f, 1e-3f);
        EXPECT_LE(offset.Magnitude(), 1.0f + 1e-4f);
        // Signed place on the segment, from -1 to 1, measured at right angles to the shot's
        // heading.
        const float along = Vector2::Dot(offset, {-std::sin(r), std::cos(r)});
        lowest = std::min(lowest, along);
        highest = std::max(highest, along);
    }
    // The segment is 2 units long; shots that left from one fixed point would give a difference
    // near 0.
    EXPECT_GT(highest - lowest, 0.5f) << "spread along the segment";
}

TEST_F(CatapultTest, LinearShotsFlyAlongTheCatapultWithItsForceAndADrawnScale) {
    GameObject& catapult = MakeCatapult(
        R"(m_eType="Linear" m_Force="300" m_ScaleMin="0.5" m_ScaleMax="1.5")", {2, 3, 0});
    catapult.transform().Rotation(-45.0f);
    Race(true);
    RunFrames(1);
    ASSERT_EQ(Clones().size(), 1u);
    GameObject& ball = *Clones()[0];
    EXPECT_EQ(ball.transform().Position(), (Vector3{2, 3, 0}));
    const Vector2 scale = ball.transform().LocalScale();
    // One scale is drawn for both axes, so the ball stays round.
    EXPECT_EQ(scale.x, scale.y);
    EXPECT_GE(scale.x, 0.5f);
    EXPECT_LE(scale.x, 1.5f);
    RunFrames(1);
    EXPECT_NEAR(Heading(ball), -45.0f, 0.01f);
    const auto* body = ball.GetComponent<engine::Rigidbody2D>();
    // Force is speed times mass over the step of 0.02 s. The body's own mass is used because this
    // ball, unlike the dots above, isn't set up with mass 1.
    EXPECT_NEAR(body->Velocity().Magnitude() * body->Mass() / 0.02f, 300.0f, 0.5f);
}

TEST_F(CatapultTest, ObjectsKeepTheirScaleWhenBothScaleBoundsAreOne) {
    Engine().Templates().Register("Test/BigBall", [](GameObject& root) {
        // The two axes differ, so setting a uniform scale of 1 would be noticed.
        root.transform().LocalScale({2, 3});
    });
    Build(
        R"(<Object name="Catapult"><Catapult m_prefabClone="Test/BigBall" m_eType="Linear"/></Object>)");
    Race(true);
    RunFrames(1);
    ASSERT_EQ(Clones().size(), 1u);
    EXPECT_EQ(Clones()[0]->transform().LocalScale(), (Vector2{2, 3}));
}

TEST_F(CatapultTest, LiftShotsGetTheCatapultsPlaceTurnAndSpeed) {
    Engine().Templates().Register("Test/Lift", [](GameObject& root) { root.AddComponent<Lift>(); });
    // Pos1 and Pos2 are there to be ignored: a lift starts at the catapult's own {30, 9}, not on a
    // segment that lies 5 or 6 units off.
    GameObject& catapult = Build(
        R"(<Object name="Catapult"><Catapult m_prefabClone="Test/Lift" m_eType="Lift" m_Speed="70"/>
             <Object name="Pos1" position="5 5"/><Object name="Pos2" position="6 6"/></Object>)",
        {30, 9, 0});
    catapult.transform().Rotation(10.0f);
    Race(true);
    RunFrames(1);
    ASSERT_EQ(Clones().size(), 1u);
    EXPECT_EQ(Clones()[0]->transform().Position(), (Vector3{30, 9, 0}));
    EXPECT_FLOAT_EQ(Clones()[0]->transform().Rotation(), 10.0f);
    EXPECT_EQ(Clones()[0]->GetComponent<Lift>()->m_fSpeed, 70.0f);
}

TEST_F(CatapultTest, TypeNoneFiresNothing) {
    // With a period of 0.1 s, one second of flight leaves room for many shots, so an empty list
    // isn't a matter of waiting too briefly.
    MakeCatapult(R"(m_eType="None" m_FirePeriod="0.1")");
    Race(true);
    RunSeconds(1.0f);
    EXPECT_TRUE(Clones().empty());
}

// An unknown type and a period of 0 each log one error, and the catapult is still built with Force
// and 2 seconds.
TEST_F(CatapultTest, BadFieldsAreReportedAndKeepTheirDefaults) {
    engine::LogCapture log;
    GameObject& object = MakeCatapult(R"(m_eType="Sideways" m_FirePeriod="0")");
    const auto* catapult = object.GetComponent<Catapult>();
    EXPECT_EQ(catapult->m_eType, Catapult::Type::Force);
    EXPECT_EQ(catapult->m_FirePeriod, 2.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("m_eType = \"Sideways\" is not Force, Linear, Lift or None"));
}

}  // namespace stage_test
