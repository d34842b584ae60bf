// A breakable gives way only to contacts at or above its explosion force, once.
#include <gtest/gtest.h>

#include "stage/Breakable.h"
#include "stage/StageObjectFixture.h"

namespace stage_test {

namespace {

// Its pieces are a ball; it lingers for a second once broken.
constexpr const char* kPane = R"(
<Object name="Pane">
  <BoxCollider2D size="0.4 4"/>
  <Breakable prefabCreate="Test/Ball" DestroyDelay="1"/>
</Object>)";

struct Hit {
    float speed;
    bool breaks;
};

class BreakableSpeedTest : public StageObjectTest, public ::testing::WithParamInterface<Hit> {};

}  // namespace

TEST_P(BreakableSpeedTest, BreaksOnlyAtItsExplosionForce) {
    const engine::Ref<GameObject> pane = &Build(kPane, {3, 1, 0});
    Ball("Creature", {0, 1}, {GetParam().speed, 0});
    RunSeconds(3.5f);
    EXPECT_EQ(static_cast<bool>(pane), !GetParam().breaks);
    EXPECT_EQ(Clones().size(), GetParam().breaks ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BreakableSpeedTest,
                         ::testing::Values(Hit{1.0f, false}, Hit{1.9f, false}, Hit{2.0f, true},
                                           Hit{6.0f, true}));

TEST_F(StageObjectTest, ABreakableLeavesOneSetOfPiecesWhereItStoodAndGoesAfterItsDelay) {
    GameObject& pane = Build(kPane, {3, 1, 0});
    pane.transform().Rotation(30.0f);
    const engine::Ref<GameObject> paneRef = &pane;
    auto* breakable = pane.GetComponent<Breakable>();
    Ball("First", {0, 0}, {5, 0});
    Ball("Second", {-1, 2}, {5, 0});
    ASSERT_TRUE(RunUntil([&] { return breakable->IsBroken(); }));
    ASSERT_EQ(Clones().size(), 1u);
    EXPECT_EQ(Clones()[0]->transform().Position(), (Vector3{3, 1, 0}));
    EXPECT_EQ(Clones()[0]->transform().Rotation(), 0.0f);

    // The second ball meets it while it lingers: no second set of pieces.
    RunSeconds(0.9f);
    EXPECT_TRUE(paneRef);
    EXPECT_EQ(Clones().size(), 1u);
    RunSeconds(0.15f);
    EXPECT_FALSE(paneRef);
}

}  // namespace stage_test
