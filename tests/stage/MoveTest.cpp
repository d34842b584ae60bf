// A mover starts at its first end, sets off for the second, and turns within 0.1 of an end.
#include <gtest/gtest.h>

#include <algorithm>

#include "stage/Move.h"
#include "stage/StageObjectFixture.h"

namespace stage_test {

namespace {

// 10 tenths: one unit a second, 0.02 a step.
constexpr const char* kMover = R"(
<Object name="Mover">
  <Move transPos1="Pos1" transPos2="Pos2" transBody="Body" Speed="10"/>
  <Object name="Pos1" position="1 0"/>
  <Object name="Pos2" position="3 0"/>
  <Object name="Body" position="9 9"/>
</Object>)";

float BodyX(const GameObject& mover) {
    return mover.Find("Body")->transform().LocalPosition().x;
}

}  // namespace

TEST_F(StageObjectTest, AMoverSetsOffTowardsItsSecondEndAndComesBack) {
    GameObject& mover = Build(kMover, {5, 5, 0});
    EXPECT_EQ(mover.Find("Body")->transform().LocalPosition(), (Vector3{1, 0, 0}));
    RunSeconds(1.0f);
    EXPECT_NEAR(BodyX(mover), 2.0f, 1e-3f);
    EXPECT_EQ(mover.GetComponent<Move>()->m_nDir, 1);
    // It turns 0.08 short of the second end, the first step that ends within 0.1 of it.
    float farthest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        RunFrames(1);
        farthest = std::max(farthest, BodyX(mover));
    }
    EXPECT_NEAR(farthest, 2.92f, 1e-3f);
    EXPECT_EQ(mover.GetComponent<Move>()->m_nDir, 0);
    EXPECT_NEAR(BodyX(mover), 2.92f - 1.08f, 1e-3f);
}

TEST_F(StageObjectTest, AMoverTurnsWithinATenthOfAnEnd) {
    struct Case {
        float x;
        float next;  // after one step
    };
    for (const Case& c : {Case{2.85f, 2.87f}, Case{2.91f, 2.89f}, Case{3.0f, 2.98f}}) {
        GameObject& mover = Build(kMover);
        RunFrames(1);  // now heading for the second end
        mover.Find("Body")->transform().LocalPosition({c.x, 0, 0});
        RunFrames(1);
        EXPECT_NEAR(BodyX(mover), c.next, 1e-4f) << "from " << c.x;
        engine::Destroy(&mover);
    }
}

TEST_F(StageObjectTest, AMoverStaysWhenDeadOrWithoutItsParts) {
    GameObject& dead = Build(R"(
<Object name="Mover">
  <Move transPos1="Pos1" transPos2="Pos2" transBody="Body" Speed="10" m_bDead="true"/>
  <Object name="Pos1" position="1 0"/><Object name="Pos2" position="3 0"/><Object name="Body"/>
</Object>)");
    GameObject& partless = Build(R"(
<Object name="Mover">
  <Move transPos1="Pos1" transBody="Body" Speed="10"/>
  <Object name="Pos1" position="1 0"/><Object name="Body" position="7 0"/>
</Object>)");
    RunSeconds(1.0f);
    EXPECT_EQ(BodyX(dead), 1.0f);
    EXPECT_EQ(BodyX(partless), 7.0f);
}

}  // namespace stage_test
