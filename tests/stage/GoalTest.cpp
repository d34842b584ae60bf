// The jump quests' triggers: the goal a run ends at half a second after the creature comes,
// obstacles and knocked poles that fail it, the ring or clearance that passes the jump.
#include <gtest/gtest.h>

#include <string>

#include "StageObjectFixture.h"
#include "engine/core/Log.h"
#include "modes/QuestManager.h"
#include "stage/Goal.h"

namespace {

using stage_test::GameObject;
using stage_test::Vector3;

// Each test sets triggers along the x axis and flies one tagged ball through them. The outcome is
// read from the flags of the QuestManager singleton and from the log, so a LogCapture has to exist
// before the ball moves.
class GoalTest : public stage_test::StageObjectTest {
  protected:
    GoalTest() { QuestManager::instance(); }  // a quest is being played
    // A goal trigger of that type, two units wide, at x.
    GameObject& Trigger(const std::string& type, float x) {
        // The type is spliced into the template text, so a name, a digit and an unknown word all
        // take the same path through the attribute parser.
        return Build(R"(<Object name="Zone"><BoxCollider2D size="2 4" isTrigger="true"/>
                          <Goal eType=")" +
                         type + R"("/></Object>)",
                     Vector3{x, 0, 0});
    }
    // Something of that tag flying right from x = 0 at 10 units a second.
    void Fly(const std::string& tag) { Ball(tag, {0, 0}, {10, 0}, tag); }
    QuestManager& Quest() { return *QuestManager::instance(); }
};

}  // namespace

TEST_F(GoalTest, ACreatureMeetingEachKindOfTrigger) {
    struct Case {
        const char* type;
        bool bPass;
        bool bFail;
        const char* line;
    };
    // "2" is the numeric form of Passthrough, so it must give the same flag and the same log line
    // as the name.
    for (const Case& c : {Case{"Obstacle", false, true, "> Fail by Obstacle"},
                          Case{"Passthrough", true, false, "> Passthrough Ring"},
                          Case{"2", true, false, "> Passthrough Ring"}}) {
        // The flags live in the shared manager and outlast a case. Without this the failure from
        // the obstacle would still be set when the ring is checked.
        Quest().IS_PASS = Quest().IS_FAIL = false;
        engine::LogCapture log;
        GameObject& zone = Trigger(c.type, 3.0f);
        Fly("Player");
        // At 10 units a second the ball covers 5 units, past the zone that spans x 2 to 4.
        RunSeconds(0.5f);
        EXPECT_EQ(Quest().IS_PASS, c.bPass) << c.type;
        EXPECT_EQ(Quest().IS_FAIL, c.bFail) << c.type;
        EXPECT_TRUE(log.Contains(c.line)) << c.type;
        // The next case puts its trigger at the same place, so this one has to go first.
        engine::Destroy(&zone);
    }
}

TEST_F(GoalTest, TheGoalEndsTheRunHalfASecondAfterTheCreatureComes) {
    engine::LogCapture log;
    Trigger("Goal", 3.0f);
    Fly("Player");
    ASSERT_TRUE(RunUntil([&] { return log.Contains("> Touch Finishline"); }, 100));
    // The ball meets the trigger's edge after 0.2 s.
    EXPECT_NEAR(Engine().TimeNow().time, 0.2f + 0.5f, 0.05f);
    EXPECT_FALSE(Quest().IS_FAIL);
}

TEST_F(GoalTest, AGoalTouchedAfterAnObstacleDoesNotFinish) {
    engine::LogCapture log;
    Trigger("Obstacle", 3.0f);
    Trigger("Goal", 7.0f);
    Fly("Player");
    // The goal's edge at x = 6 is met after 0.6 s, so its line would be due at about 1.1 s. Two
    // seconds leave it ample time to show up wrongly.
    RunSeconds(2.0f);
    EXPECT_TRUE(Quest().IS_FAIL);
    EXPECT_FALSE(log.Contains("> Touch Finishline"));
}

TEST_F(GoalTest, APoleReachingAnyTriggerFailsTheRun) {
    for (const char* type : {"Goal", "Passthrough"}) {
        Quest().IS_PASS = Quest().IS_FAIL = false;
        engine::LogCapture log;
        GameObject& zone = Trigger(type, 3.0f);
        Fly("Finish");
        // The pole meets the edge after 0.2 s and a finish would follow at 0.7 s, so one second
        // covers the delay too.
        RunSeconds(1.0f);
        EXPECT_TRUE(Quest().IS_FAIL) << type;
        EXPECT_FALSE(Quest().IS_PASS) << type;
        EXPECT_TRUE(log.Contains("> Fail by Pole")) << type;
        EXPECT_FALSE(log.Contains("> Touch Finishline")) << type;
        engine::Destroy(&zone);
    }
}

// This uses plain TEST because the constructor of GoalTest calls QuestManager::instance(), and
// here no manager may exist.
TEST(GoalScenery, WithoutAQuestBeingPlayedAGoalDoesNothing) {
    testing_support::PhysicsGame game;
    RegisterStageComponents(game.Engine().Components());
    ASSERT_TRUE(engine::TemplateLoader::Load(game.Engine(), "Test/Zone", R"(<Object name="Zone">
      <BoxCollider2D size="2 4" isTrigger="true"/><Goal eType="Obstacle"/></Object>)"));
    game.Engine().Instantiate("Test/Zone")->transform().Position({3, 0, 0});
    engine::GameObject& pole = engine::NewObject("Pole");
    pole.Tag("Finish");
    auto* body = pole.AddComponent<engine::Rigidbody2D>();
    // Without gravity the pole stays level and passes through the zone.
    body->GravityScale(0.0f);
    body->Velocity({10, 0});
    pole.AddComponent<engine::CircleCollider2D>()->Radius(0.25f);
    game.RunSeconds(1.0f);
    // The trigger must not bring a manager into being just by asking for one.
    EXPECT_FALSE(QuestManager::HasInstance());
}

TEST_F(GoalTest, AnUnknownTypeIsOneLineAndStaysAGoal) {
    engine::LogCapture log;
    GameObject& zone = Trigger("Trampoline", 3.0f);
    EXPECT_TRUE(
        log.Contains("eType = \"Trampoline\" is not Goal, Obstacle or Passthrough (0 to 2)"));
    EXPECT_EQ(zone.GetComponent<Goal>()->eType, Goal::PassType::Goal);
}
