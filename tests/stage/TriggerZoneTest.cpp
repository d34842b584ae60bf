// A trigger zone switches its parts on at every entry of a creature's part, and only then.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SurfaceEffector2D.h"
#include "engine/render/Animator.h"
#include "stage/StageObjectFixture.h"
#include "stage/TriggerZone.h"

namespace stage_test {

namespace {

// Gate and Belt stand 20 units above and below the trigger, so a ball flying through the middle
// meets neither. Gate starts at height 20 and its Open pose puts it at 28, so its position shows
// whether the animation ran.
constexpr const char* kZone = R"(
<Object name="Zone">
  <BoxCollider2D size="2 2" isTrigger="true"/>
  <TriggerZone objActive="Lamp" aniActive="Gate" rigidActive="Gate" sufaceActive="Belt"/>
  <Object name="Lamp" active="false"/>
  <Object name="Gate" position="0 20">
    <Rigidbody2D gravityScale="0"/>
    <BoxCollider2D/>
    <Animator states="Open 1" poses="Open . 0 28 0 0 1 1" enabled="false"/>
  </Object>
  <Object name="Belt" position="0 -20">
    <BoxCollider2D/>
    <SurfaceEffector2D speed="3" enabled="false"/>
  </Object>
</Object>)";

class TriggerZoneTest : public StageObjectTest {
  protected:
    // With the zone at x 5, its trigger reaches from x 4 to 6.
    TriggerZoneTest() : m_zone(Build(kZone, {5, 0, 0})) {}

    bool LampOn() const { return m_zone.Find("Lamp")->ActiveSelf(); }
    engine::Animator& Animator() const {
        return *m_zone.Find("Gate")->GetComponent<engine::Animator>();
    }
    engine::Rigidbody2D& GateBody() const {
        return *m_zone.Find("Gate")->GetComponent<engine::Rigidbody2D>();
    }
    engine::SurfaceEffector2D& Belt() const {
        return *m_zone.Find("Belt")->GetComponent<engine::SurfaceEffector2D>();
    }
    // The gate's body counts as switched on when it is no longer simulated, the opposite sense to
    // the other parts.
    bool AllOn() const {
        return LampOn() && Animator().Enabled() && !GateBody().Simulated() && Belt().Enabled();
    }
    // Not the negation of AllOn: a zone with only some parts switched fails both.
    bool AllOff() const {
        return !LampOn() && !Animator().Enabled() && GateBody().Simulated() && !Belt().Enabled();
    }
    void SwitchOff() {
        m_zone.Find("Lamp")->SetActive(false);
        Animator().Enabled(false);
        GateBody().Simulated(true);
        Belt().Enabled(false);
    }
    // A part flying through the zone from the left.
    void Pass(GameObject& part) {
        // From x 0 at 10 units a second, one second takes the part to about x 10, in at one side
        // of the trigger and out at the other. Having left, it can enter again on the next Pass.
        part.transform().Position({0, 0, 0});
        part.GetComponent<engine::Rigidbody2D>()->Velocity({10, 0});
        RunSeconds(1.0f);
    }

    GameObject& m_zone;
};

}  // namespace

TEST_F(TriggerZoneTest, EveryEntryOfACreaturesPartSwitchesThePartsOn) {
    GameObject& hand = Ball("Hand", {-50, 0}, {0, 0}, "Player");
    EXPECT_TRUE(AllOff());
    Pass(hand);
    EXPECT_TRUE(AllOn());
    EXPECT_EQ(m_zone.Find("Gate")->transform().LocalPosition(), (Vector3{0, 28, 0}));

    // With the parts left on, the second check would hold even if the second entry did nothing.
    SwitchOff();
    Pass(hand);
    EXPECT_TRUE(AllOn()) << "the second entry acts again";
}

TEST_F(TriggerZoneTest, OtherObjectsLeaveItAlone) {
    // The same flight as the hand's, but with the default tag instead of Player.
    GameObject& rock = Ball("Rock", {-50, 0}, {0, 0});
    Pass(rock);
    EXPECT_TRUE(AllOff());
}

TEST_F(TriggerZoneTest, AbsentPartsAreSkipped) {
    // Capturing starts before Build, so errors logged while the object is made count too.
    engine::LogCapture log;
    GameObject& bare = Build(R"(
<Object name="BareZone">
  <BoxCollider2D size="2 2" isTrigger="true"/>
  <TriggerZone/>
</Object>)",
                             {5, 10, 0});
    GameObject& hand = Ball("Hand", {0, 10}, {10, 0}, "Player");
    RunSeconds(1.0f);
    EXPECT_GT(hand.transform().Position().x, 7.0f) << "it went through";
    EXPECT_TRUE(bare.ActiveSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(TriggerZoneTest, PartsOfTheWrongKindAreReported) {
    engine::LogCapture log;
    Build(R"(
<Object name="Zone">
  <TriggerZone aniActive="Lamp" rigidActive="Lamp" sufaceActive="Lamp"/>
  <Object name="Lamp"/>
</Object>)");
    // One error per attribute, and no frame has run: the parts are checked while Build makes the
    // object. Lamp exists, so what is missing is the component.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("aniActive names Lamp, which has no Animator"));
}

}  // namespace stage_test
