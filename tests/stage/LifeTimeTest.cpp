// Timed removal of created objects, and effects that replay their tweens each time they show.
#include <gtest/gtest.h>

#include "engine/ui/TweenPosition.h"
#include "stage/StageObjectFixture.h"
#include "stage/TweenReset.h"

namespace stage_test {

TEST_F(StageObjectTest, ALifeTimeRemovesItsObjectThatManySecondsAfterItsFirstFrame) {
    // A Ref turns false once its object is destroyed, so the test can watch the object without
    // holding a dangling pointer.
    const engine::Ref<GameObject> brief =
        &Build(R"(<Object name="Piece"><LifeTime m_LifeTime="2"/></Object>)");
    const engine::Ref<GameObject> lasting = &Build(R"(<Object name="Piece"><LifeTime/></Object>)");
    RunSeconds(1.9f);
    EXPECT_TRUE(brief);
    // The two checks, at 1.9 s and 2.1 s, bracket the 2 s life time and leave room for frame
    // steps.
    RunSeconds(0.2f);
    EXPECT_FALSE(brief);
    RunSeconds(10.0f);
    EXPECT_TRUE(lasting) << "0 keeps it";
}

TEST_F(StageObjectTest, ALifeTimeLeavesARidingCreatureBehind) {
    GameObject& cart =
        Build(R"(<Object name="Cart"><LifeTime m_LifeTime="1"/></Object>)", {4, 2, 0});
    GameObject& rider = engine::NewObject("Tekko", &cart);
    rider.Tag("Player");
    const engine::Ref<GameObject> riderRef = &rider;
    RunSeconds(1.1f);
    ASSERT_TRUE(riderRef);
    // The rider is let go before the cart is destroyed, since a child would otherwise go with it.
    // Its local offset is zero, so its world position stays that of the cart, (4, 2).
    EXPECT_EQ(rider.Parent(), nullptr);
    EXPECT_EQ(rider.transform().Position(), (Vector3{4, 2, 0}));
}

namespace {

// A flash that slides from 0 to 10 in a second and hides itself after half a second.
constexpr const char* kFlash = R"(
<Object name="Flash">
  <TweenPosition from="0 0" to="10 0" duration="1"/>
  <TweenReset _tweenPosition="." AutoDisableTime="0.5"/>
</Object>)";

float X(const GameObject& object) {
    return object.transform().LocalPosition().x;
}

}  // namespace

TEST_F(StageObjectTest, ATweenResetReplaysItsTweenEachTimeItShowsAndHidesAfterItsTime) {
    GameObject& flash = Build(kFlash);
    RunSeconds(0.3f);
    // Ten units in one second make 3 units after 0.3 s.
    EXPECT_NEAR(X(flash), 3.0f, 0.01f);
    RunSeconds(0.3f);
    EXPECT_FALSE(flash.ActiveSelf());

    // Showing the object rewinds the tween at once: x is checked before another frame runs.
    flash.SetActive(true);
    EXPECT_EQ(X(flash), 0.0f) << "back to its start";
    RunSeconds(0.2f);
    EXPECT_NEAR(X(flash), 2.0f, 0.01f);
}

TEST_F(StageObjectTest, ATweenResetSwitchedOffEarlyForgetsItsPendingHide) {
    GameObject& flash = Build(kFlash);
    auto* reset = flash.GetComponent<TweenReset>();
    RunSeconds(0.3f);
    // The hide was due at 0.5 s. Switching the component off has to drop it, or it would strike in
    // the middle of the second show.
    reset->Enabled(false);
    RunSeconds(0.1f);
    reset->Enabled(true);
    RunSeconds(0.3f);  // 0.7 s after the first show, 0.3 s after the second
    EXPECT_TRUE(flash.ActiveSelf());
    // The second show began at 0.4 s, so its hide is due at 0.9 s and this run ends at 0.95 s.
    RunSeconds(0.25f);
    EXPECT_FALSE(flash.ActiveSelf());
}

TEST_F(StageObjectTest, ATweenResetWithoutTimeStaysShown) {
    GameObject& flash = Build(R"(
<Object name="Flash">
  <TweenPosition from="0 0" to="10 0" duration="1"/>
  <TweenReset _tweenPosition="."/>
</Object>)");
    // Two seconds also outlast the tween, which then rests at its end value.
    RunSeconds(2.0f);
    EXPECT_TRUE(flash.ActiveSelf());
    EXPECT_EQ(X(flash), 10.0f);
}

}  // namespace stage_test
