// Lifts run leftwards along the stage's roof rail at a tenth of their speed and are removed at
// the end of their rail section or 80 units short of its right end.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Rigidbody2D.h"
#include "stage/Lift.h"
#include "stage/StageManager.h"
#include "stage/StageObjectFixture.h"

namespace stage_test {

namespace {

// The lifts take their path from the StageManager's m_LiftRailList. Each test fills that list
// before it runs the first frame, because a lift looks up its rail point and finish position then.
class LiftTest : public StageObjectTest {
  protected:
    LiftTest() { m_stage = engine::NewObject("StageManager").AddComponent<StageManager>(); }

    // The rigid form adds a kinematic body and UseRigid, so the same ride can be checked through
    // the body as well as through the transform.
    Lift& MakeLift(Vector2 at, float speed, bool rigid = false) {
        GameObject& object = Build(rigid ? R"(<Object name="Chair">
                                                <Rigidbody2D bodyType="Kinematic"/>
                                                <Lift UseRigid="true"/>
                                              </Object>)"
                                         : R"(<Object name="Seat"><Lift/></Object>)",
                                   {at.x, at.y, 0});
        auto* lift = object.GetComponent<Lift>();
        lift->SetSpeed(speed);
        return *lift;
    }
    static Vector2 At(const Lift& lift) { return lift.transform().Position().XY(); }

    StageManager* m_stage = nullptr;
};

}  // namespace

TEST_F(LiftTest, ALiftFollowsTheRailPointsLeftwardsAtATenthOfItsSpeed) {
    // The leading {0, 0} is no rail point but the gap marker that opens a section. The rail itself
    // runs from (10, 5) to (30, 8).
    m_stage->m_LiftRailList = {{0, 0}, {10, 5}, {20, 5}, {30, 8}};
    for (bool rigid : {false, true}) {
        SCOPED_TRACE(rigid ? "through its body" : "through its transform");
        // This start lies on the slope: at x = 28 the height is 5 + 3 * 0.8 = 7.4.
        Lift& lift = MakeLift({28, 7.4f}, 50.0f, rigid);
        const engine::Ref<Lift> ref = &lift;
        RunFrames(1);
        EXPECT_EQ(lift.m_nIndex, 2) << "left of the rail's last point, it heads for the one before";
        // The finish at -50 lies far left of the rail, so in this test the gap marker ends the
        // ride.
        EXPECT_FLOAT_EQ(lift.m_fFinishPosX, 30.0f - 80.0f);
        const Vector2 start = At(lift);
        RunSeconds(1.0f);
        // Along the slope from (30, 8) to (20, 5): 5 units in a second.
        const Vector2 at = At(lift);
        EXPECT_NEAR((at - start).Magnitude(), 5.0f, 1e-3f);
        EXPECT_NEAR(at.y, 5.0f + 3.0f * (at.x - 20.0f) / 10.0f, 0.01f);
        // From x = 28 the slope is about 8.35 units long. Two seconds make 10 units, so the lift
        // has turned at (20, 5) and now heads for index 1.
        RunSeconds(1.0f);
        EXPECT_NEAR(At(lift).y, 5.0f, 1e-3f) << "on the flat piece after (20, 5)";
        EXPECT_EQ(lift.m_nIndex, 1);
        // At (10, 5) the next point is the gap marker: the lift is gone.
        ASSERT_TRUE(RunUntil([&] { return !ref; }, 200));
    }
}

TEST_F(LiftTest, ALiftIsRemoved80UnitsShortOfItsRailsRightEnd) {
    m_stage->m_LiftRailList = {{0, 0}, {1, 4}, {100, 4}};
    Lift& lift = MakeLift({95, 4}, 500.0f);  // 50 units a second
    const engine::Ref<Lift> ref = &lift;
    // The finish is 100 - 80 = 20. The Ref is tested first, so the position is not read from a
    // lift that is already gone.
    ASSERT_TRUE(RunUntil([&] { return !ref || At(lift).x < 20.0f; }));
    ASSERT_TRUE(ref);
    // The lift is seen beyond the line once, and the next frame removes it.
    RunFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(LiftTest, ALiftKeepsToItsOwnRailSectionWhenOthersFollow) {
    // The {0, 0} at index 3 parts two sections. The finish must come from 30, the right end of the
    // lift's own section, and not from 90.
    m_stage->m_LiftRailList = {{0, 0}, {10, 5}, {30, 5}, {0, 0}, {60, 6}, {90, 6}};
    Lift& lift = MakeLift({25, 5}, 100.0f);
    const engine::Ref<Lift> ref = &lift;
    RunFrames(1);
    EXPECT_EQ(lift.m_nIndex, 1);
    EXPECT_FLOAT_EQ(lift.m_fFinishPosX, 30.0f - 80.0f);
    RunSeconds(1.0f);
    EXPECT_TRUE(ref);
    // The first frame moves it 0.2 units at 10 units a second, and the second that follows moves
    // it 10 more.
    EXPECT_NEAR(At(lift).x, 25.0f - 0.2f - 10.0f, 1e-3f);
    RunSeconds(1.0f);
    EXPECT_FALSE(ref) << "gone at its section's left end";
}

TEST_F(LiftTest, ALiftWithoutRailStandsStill) {
    // The two cases are an empty list and a rail that starts at x = 50, right of the lift at x =
    // 20. In both, index -1 stands for having no point to head for.
    for (const std::vector<Vector2>& rail :
         {std::vector<Vector2>{}, std::vector<Vector2>{{0, 0}, {50, 5}, {60, 5}}}) {
        m_stage->m_LiftRailList = rail;
        Lift& lift = MakeLift({20, 5}, 50.0f);
        RunSeconds(1.0f);
        EXPECT_EQ(lift.m_nIndex, -1);
        EXPECT_EQ(At(lift), (Vector2{20, 5}));
        engine::Destroy(&lift.gameObject());
    }
}

TEST_F(LiftTest, ARailWithoutAGapInFrontEndsTheRideInPlace) {
    // No gap marker stands before (10, 5), so after that point the index drops from 0 to -1. The
    // lift stops there instead of being removed.
    m_stage->m_LiftRailList = {{10, 5}, {30, 5}};
    Lift& lift = MakeLift({20, 5}, 500.0f);
    RunSeconds(1.0f);
    EXPECT_EQ(At(lift), (Vector2{10, 5}));
    EXPECT_EQ(lift.m_nIndex, -1);
}

TEST_F(LiftTest, ACreatureRidingARemovedLiftIsLeftWhereItWas) {
    m_stage->m_LiftRailList = {{0, 0}, {10, 5}, {30, 5}};
    Lift& lift = MakeLift({12, 5}, 100.0f);
    GameObject& rider = engine::NewObject("Tekko", &lift.gameObject());
    rider.transform().LocalPosition({0, 1.5f, 0});
    GameObject& arm = engine::NewObject("Arm", &rider);
    // The tag sits on the arm, not on the rider, so a creature has to be recognised by its
    // descendants too. It is the whole rider that is let go.
    arm.Tag("Player");
    const engine::Ref<Lift> ref = &lift;
    const engine::Ref<GameObject> riderRef = &rider;
    ASSERT_TRUE(RunUntil([&] { return !ref; }, 200));
    ASSERT_TRUE(riderRef);
    EXPECT_EQ(rider.Parent(), nullptr);
    // The ride ends at the rail's left point (10, 5), and the rider keeps its offset of 1.5 above
    // it.
    EXPECT_NEAR(rider.transform().Position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(rider.transform().Position().y, 6.5f, 1e-3f);
}

TEST_F(LiftTest, SettingTheSpeedPushesTheChair) {
    // With no rail the lift does not steer the chair, and with no gravity the push alone gives the
    // velocity.
    m_stage->m_LiftRailList = {};
    GameObject& chair =
        Build(R"(<Object name="Chair"><Rigidbody2D gravityScale="0"/><Lift/></Object>)");
    chair.GetComponent<Lift>()->SetSpeed(50.0f);
    RunFrames(1);
    // 300 along its x axis for a step, on a body of mass 1.
    EXPECT_NEAR(chair.GetComponent<engine::Rigidbody2D>()->Velocity().x, 6.0f, 1e-3f);
}

}  // namespace stage_test
