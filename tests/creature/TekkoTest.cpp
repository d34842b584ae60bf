// The creature on small scenes built for each case: its aim, the rope and the hands, input
// over the UI, contacts, triggers, vehicles, water, the underwater theme and the rope left
// falling on release. A probe role stands in for the scene.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "RoleProbe.h"
#include "app/SoundManager.h"
#include "creature/EffectManager.h"
#include "creature/RopeDebris.h"
#include "creature/Tekko.h"
#include "creature/TekkoHand.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "modes/GameSettings.h"
#include "support/PhysicsGame.h"
#include "support/ScriptedPlayer.h"
#include "tables/TableManager.h"
#include "tables/tbStage.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Without a rigid body the collider is static scenery. A case that wants the box to move adds a
// body to the returned object. The position is the centre, so a box of height 1 at y = 10 has its
// underside at 9.5.
engine::GameObject& Box(const std::string& name, const std::string& tag, Vector2 centre,
                        Vector2 size, bool trigger = false) {
    engine::GameObject& object = engine::NewObject(name);
    object.Tag(tag);
    object.transform().Position({centre.x, centre.y, 0.0f});
    auto* collider = object.AddComponent<engine::BoxCollider2D>();
    collider->Size(size);
    collider->IsTrigger(trigger);
    return object;
}

// The fixture builds everything a creature meets outside itself: tables, a stage number, effects,
// and the parent for dropped ropes. Cases then spawn a creature with the probe role and drive it
// either by calling it directly or through the scripted player. m_tekko and m_role follow the
// latest spawn.
class TekkoTest : public ::testing::Test {
  protected:
    TekkoTest() : m_game({.registerGame = true}), m_player(m_game) {
        TableManager::instance()->LoadDataAll();
        GameSettings::instance()->SetStageNo(1);
        // A rope let go is put under this object, where the cases find it as a child.
        m_clones = &engine::NewObject("Clones");
        m_effects = m_game.Engine().Instantiate("EffectManager")->GetComponent<EffectManager>();
        // The template's builder and the probe both read the character number when a creature is
        // instantiated, so it is set before any spawn.
        RoleProbe::s_nCharNo = 1;
        RoleProbe::RegisterTemplate(m_game.Engine());
    }
    ~TekkoTest() override {
        // Gravity is a global setting that many cases switch off. It is put back here so that the
        // next case starts with the usual fall.
        engine::Physics2D::Gravity({0.0f, -9.81f});
        testing_support::ResetGameStatics();
    }

    // A creature ready for its run, standing at `at`.
    Tekko& Spawn(Vector2 at = {0.0f, 0.0f}) {
        engine::GameObject* object = m_game.Engine().Instantiate("ProbedTekko");
        m_tekko = object->GetComponent<Tekko>();
        m_role = object->GetComponent<RoleProbe>();
        object->transform().Position({at.x, at.y, 0.0f});
        // The creature is moved to its place before StartRace, so the run begins there and not at
        // the template's own position.
        m_tekko->StartRace();
        return *m_tekko;
    }
    // Flying with the main body alone in the world, so that it (not a limb) meets things.
    Tekko& SpawnBodyOnly(Vector2 at) {
        Tekko& tekko = Spawn(at);
        tekko.StartFly();
        // The limbs' bodies are switched off one by one; the main body is not among rigidParts and
        // stays in the world. No frame has run yet, so no limb can have touched anything.
        for (const auto& part : tekko.rigidParts) part->Simulated(false);
        return tekko;
    }
    engine::GameObject& Ceiling(float y = 10.0f, const std::string& tag = "Untagged") {
        engine::GameObject& ceiling = Box("Ceiling", tag, {0.0f, y}, {400.0f, 1.0f});
        // The shots look for something to hold, and this layer is what marks the box as a hold. At
        // 400 units wide it is met by a shot at any aim from near the origin; its underside is
        // half a unit below y.
        ceiling.Layer(engine::Layers::NameToLayer("Grap"));
        return ceiling;
    }
    // Under a ceiling, flying, its first shot fastened.
    Tekko& SpawnHooked() {
        // The ceiling has to be there before the shot, which is fired at once and would otherwise
        // find nothing to fasten to.
        Ceiling();
        Tekko& tekko = Spawn();
        tekko.StartFly();
        tekko.GrapplingOn();
        return tekko;
    }
    // Clears one case of a table away before the next.
    void Remove(std::initializer_list<engine::GameObject*> objects) {
        // Destroying takes effect during a frame. Running one here keeps an old floor or creature
        // from touching those of the next case.
        for (engine::GameObject* object : objects) engine::Destroy(object);
        m_game.RunFrames(1);
    }
    static int ActiveCopies(const ObjectPool& pool) {
        int n = 0;
        for (const auto& copy : pool.GetItemEnumerator()) n += copy && copy->ActiveSelf() ? 1 : 0;
        return n;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        // A reference to a destroyed object tests false, so an effect that has gone counts as not
        // shown.
        return object && object->ActiveSelf();
    }
    // Just under the main body of a creature standing at (0, 0).
    static engine::GameObject& Floor(const std::string& name, const std::string& tag) {
        // The box reaches from y = -0.8 to 0.2, so a creature at the origin is in contact with it
        // from the first steps.
        return Box(name, tag, {0.0f, -0.3f}, {6.0f, 1.0f});
    }
    Vector2 BodyPlace() const { return m_tekko->transform().Position().XY(); }

    testing_support::PhysicsGame m_game;
    testing_support::ScriptedPlayer m_player;
    engine::GameObject* m_clones = nullptr;
    EffectManager* m_effects = nullptr;
    Tekko* m_tekko = nullptr;
    RoleProbe* m_role = nullptr;
};

}  // namespace

TEST_F(TekkoTest, TheAimSteepensWithForwardSpeedWithinItsBounds) {
    Tekko& tekko = Spawn();
    struct Case {
        float fSpeedX;
        float fAimX;
    };
    // The sideways part falls by a thirtieth for each unit of forward speed and is then held
    // between 0.18 and 1. At speed 10 it is 0.7002 - 0.3333 = 0.3669; at -15 it would be 1.2002
    // and is held at 1.
    const Case cases[] = {
        {0.0f, 0.7002f},   // tan 35 degrees at rest
        {10.0f, 0.3669f},  // a third less at speed 10
        {30.0f, 0.18f},    // one less would be -0.30: held at the steepest
        {-15.0f, 1.0f},    // backwards: never flatter than one across per unit up
    };
    for (const Case& c : cases) {
        // The downward speed of 3 is there to show that the aim follows the horizontal speed
        // alone.
        tekko.MainBody()->Velocity({c.fSpeedX, -3.0f});
        const Vector2 aim = tekko.GrapDirection();
        EXPECT_NEAR(aim.x, c.fAimX, 1e-4f) << c.fSpeedX;
        // The aim is not a unit vector: its upward part stays 1, so x reads directly as the
        // distance across for each unit up.
        EXPECT_FLOAT_EQ(aim.y, 1.0f);
    }
}

TEST_F(TekkoTest, APressOverAUiControlDoesNothing) {
    Ceiling();
    engine::NewObject("EventSystem").AddComponent<engine::UIEventSystem>();
    engine::GameObject& ui = engine::NewObject("UI Root");
    ui.AddComponent<engine::UIRoot>();
    engine::GameObject& button = engine::NewObject("PauseBtn", &ui);
    // The widget must take raycasts, or the press would pass through it to the game and the
    // creature would fly.
    button.AddComponent<engine::UIWidget>()->RaycastTarget(true);
    button.AddComponent<engine::UIButton>();
    Tekko& tekko = Spawn();

    // The tap lasts 5 of the 10 frames, so both its press and its release have been seen, and
    // ignored, before the press beside the button.
    m_player.Script().Tap(m_player.NextFrame(), 5, Vector2{640.0f, 360.0f});  // on the button
    m_game.RunFrames(10);
    EXPECT_FALSE(tekko.FlyStarted());
    EXPECT_EQ(m_role->nStartFly, 0);
    EXPECT_TRUE(m_role->grapOn.empty());

    m_player.Script().Press(m_player.NextFrame(), Vector2{20.0f, 20.0f});  // beside it
    m_game.RunFrames(2);
    EXPECT_TRUE(tekko.FlyStarted());
    EXPECT_EQ(m_role->nStartFly, 1);
    EXPECT_TRUE(tekko.IsGrappling());
}

TEST_F(TekkoTest, EachRopeShotUsesTheOtherHand) {
    Ceiling();
    Tekko& tekko = Spawn();
    tekko.StartFly();
    // The hand number starts at 0 and a shot that fastens switches it first, so the first rope
    // goes to hand 1 and the rest alternate. At any moment at most one hand's joint is on.
    for (int nExpected : {1, 0, 1, 0}) {
        tekko.GrapplingOn();
        EXPECT_EQ(tekko.HandNo(), nExpected);
        EXPECT_TRUE(tekko.HandJoint(nExpected)->Enabled());
        EXPECT_FALSE(tekko.HandJoint(1 - nExpected)->Enabled());
        m_game.RunFrames(5);
        tekko.GrapplingOff();
        EXPECT_FALSE(tekko.HandJoint(nExpected)->Enabled());
    }
    EXPECT_EQ(m_role->grapOn.size(), 4u);
}

// Shooting again without a release must undo the first hold completely. If hand 1 stayed on, two
// joints would pull at once; if its half second ran on, it would break the new hold, which is not
// a breaking one.
TEST_F(TekkoTest, ASecondShotWhileTheRopeHoldsLetsTheFirstHandAndItsCountGo) {
    engine::GameObject& ledge = Ceiling(10.0f, "BreakGrap");
    Tekko& tekko = Spawn();
    tekko.StartFly();
    tekko.GrapplingOn();
    EXPECT_FLOAT_EQ(tekko.GrapTimer(), 0.5f);
    // With the lower ledge switched off, the second shot passes it and reaches the plain ceiling
    // at 12.
    ledge.SetActive(false);
    Ceiling(12.0f);
    tekko.GrapplingOn();  // its release was never heard
    EXPECT_TRUE(tekko.HandJoint(0)->Enabled());
    EXPECT_FALSE(tekko.HandJoint(1)->Enabled());
    EXPECT_FLOAT_EQ(tekko.GrapTimer(), 0.0f);
}

TEST_F(TekkoTest, AShotFastensAlongTheAimAndOnlyAHitPlaysTheRope) {
    engine::AudioSource* rope = SoundManager::instance()->GrapSource();
    Tekko& tekko = Spawn();
    tekko.StartFly();
    tekko.GrapplingOn();  // nothing to hold
    EXPECT_FALSE(rope->IsPlaying());
    EXPECT_FALSE(tekko.IsGrappling());
    // A miss leaves the hand number alone. The next shot that does fasten still takes the hand
    // whose turn it was.
    EXPECT_EQ(tekko.HandNo(), 0);
    EXPECT_TRUE(m_role->grapOn.empty());

    engine::GameObject& ceiling = Ceiling(10.0f);
    tekko.GrapplingOn();
    EXPECT_TRUE(rope->IsPlaying());
    ASSERT_EQ(m_role->grapOn.size(), 1u);
    // From half a unit above the creature, 0.7002 across per unit up, to the ceiling's
    // underside at 9.5.
    const Vector2 at = m_role->grapOn[0];
    EXPECT_NEAR(at.y, 9.5f, 1e-3f);
    // With the creature at y = 0 the shot climbs from 0.5 to 9.5, nine units, and so travels
    // 0.7002 x 9 = 6.30 across.
    EXPECT_NEAR(at.x, BodyPlace().x + 0.7002f * (9.5f - BodyPlace().y - 0.5f), 1e-2f);
    EXPECT_EQ(tekko.GrapObject(), &ceiling);
    ASSERT_NE(tekko.GrapMark(), nullptr);
    // The mark is a child of what it is fastened to, so it moves with a moving hold and goes when
    // the hold is destroyed.
    EXPECT_EQ(tekko.GrapMark()->Parent(), &ceiling);
}

TEST_F(TekkoTest, TheRopeIsDrawnFromTheHandToTheMarkWhichTheHandIsPulledTowards) {
    Ceiling();
    Tekko& tekko = Spawn();
    m_player.Script().Press(m_player.NextFrame());
    m_game.RunFrames(20);
    const engine::LineRenderer& line = *tekko.m_Rope.lineRope;
    const Vector3 mark = tekko.GrapMark()->transform().Position();
    EXPECT_EQ(line.GetPosition(0), tekko.transHands[1]->transform().Position());
    EXPECT_EQ(line.GetPosition(1), mark);
    // The joint's target and the far end of the drawn rope must be the same point, or the creature
    // would swing about a place other than the one the rope shows.
    EXPECT_EQ(tekko.HandJoint(1)->Target(), mark.XY());
    EXPECT_GT(tekko.transform().Position().x, 0.5f);  // pulled towards the mark
}

TEST_F(TekkoTest, TheSpeedIsReportedAfterEveryFrameAndStreaksShowAboveEight) {
    // Without gravity, and with the limbs out of the world, the set speed is what is reported a
    // frame later, less a little drag. The two speeds stand on either side of the threshold of 8.
    engine::Physics2D::Gravity({0.0f, 0.0f});
    Tekko& tekko = SpawnBodyOnly({0.0f, 5.0f});
    for (float fSpeed : {6.0f, 9.0f}) {
        tekko.MainBody()->Velocity({fSpeed, 0.0f});
        m_game.RunFrames(1);
        EXPECT_NEAR(m_role->fLastSpeedX, fSpeed, 0.05f);
        EXPECT_EQ(Shown(tekko.m_Fx.objSpeed), fSpeed > 8.0f);
    }
}

TEST_F(TekkoTest, ABounceLeavesMirroredAtLeastAtSpeedTen) {
    struct Case {
        float fSpeedIn;
        float fSpeedOut;
    };
    // Arriving at 4, the creature leaves at the minimum of 10; arriving at 20, it keeps its 20.
    // The two cases cover both sides of that minimum.
    for (const Case c : {Case{4.0f, 10.0f}, Case{20.0f, 20.0f}}) {
        SCOPED_TRACE(c.fSpeedIn);
        engine::Physics2D::Gravity({0.0f, 0.0f});
        engine::GameObject& pad = Box("Pad", "Bounce", {0.0f, -1.0f}, {6.0f, 1.0f});
        Tekko& tekko = SpawnBodyOnly({0.0f, 0.5f});
        // Drag would slow the creature on its way down, and the speed out could no longer be
        // compared exactly with the speed in.
        tekko.MainBody()->Drag(0.0f);
        tekko.MainBody()->Velocity({0.0f, -c.fSpeedIn});
        // A new capture for each case, so that the second does not stop on the first one's "Bounce
        // Out".
        engine::LogCapture log;
        // The run stops in the very frame that logs the bounce. The mirrored speed has to be read
        // then, because the kick of the next step would already be added to it.
        ASSERT_TRUE(m_game.RunUntil([&] { return log.Contains("Bounce Out"); }, 50));
        const Vector2 out = tekko.MainBody()->Velocity();
        EXPECT_NEAR(out.x, 0.0f, 1e-3f);
        EXPECT_NEAR(out.y, c.fSpeedOut, 1e-3f);
        EXPECT_TRUE(log.Contains("Bounce In : Pad"));
        // The upward kick comes on top at the next step.
        m_game.RunFrames(1);
        EXPECT_GT(tekko.MainBody()->Velocity().y, c.fSpeedOut + 1.0f);
        Remove({&tekko.gameObject(), &pad});
    }
}

TEST_F(TekkoTest, WhatAContactDoesDependsOnTheTagAndTheRails) {
    struct Case {
        const char* tag;
        bool bRailsOn;
        bool bCrash;
        int nDead;
        bool bElectric;
    };
    // Electric is the tag whose effect depends on the rails: with them off it is an ordinary
    // crash, with them on it kills and shows the shock. DeadZone kills with the rails off too, and
    // NoCollision does not even give a puff.
    const Case cases[] = {
        {"DeadZone", false, true, 1, false}, {"Electric", false, true, 0, false},
        {"Electric", true, true, 1, true},   {"NoCollision", false, false, 0, false},
        {"Untagged", false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.bRailsOn ? " on" : ""));
        // The rails are a game-wide setting, so each case sets it, on or off, before its creature
        // can touch anything.
        GameSettings::instance()->SetRailElectric(c.bRailsOn);
        engine::GameObject& floor = Floor("Floor", c.tag);
        Tekko& tekko = SpawnBodyOnly({0.0f, 0.0f});
        m_game.RunFrames(15);
        EXPECT_EQ(ActiveCopies(m_effects->CrashPool()) > 0, c.bCrash);
        EXPECT_EQ(m_role->nDead, c.nDead);
        EXPECT_EQ(tekko.IS_ACTIVE(), c.nDead == 0);
        EXPECT_EQ(Shown(tekko.m_Fx.objDead), c.nDead > 0);
        EXPECT_EQ(Shown(tekko.m_Fx.objElectric), c.bElectric);
        Remove({&tekko.gameObject(), &floor});
        m_game.RunFrames(60);  // the crash puff goes back to its pool
    }
}

TEST_F(TekkoTest, ADeathTheSceneRefusesLeavesTheCreatureFlying) {
    Floor("Spikes", "DeadZone");
    Tekko& tekko = Spawn({0.0f, 0.0f});
    // The answer is changed before any frame runs, so the first contact already meets the refusal.
    m_role->bDeadAnswer = false;
    tekko.StartFly();
    for (const auto& part : tekko.rigidParts) part->Simulated(false);
    m_game.RunFrames(15);
    // At least one, not exactly one: a creature that flies on may touch the spikes again and ask
    // again.
    EXPECT_GE(m_role->nDead, 1);
    EXPECT_TRUE(tekko.IS_ACTIVE());
    EXPECT_FALSE(Shown(tekko.m_Fx.objDead));
}

TEST_F(TekkoTest, TheDeathBurstShowsOverTheCreature) {
    Floor("Spikes", "DeadZone");
    Tekko& tekko = SpawnBodyOnly({0.0f, 0.0f});
    m_game.RunFrames(15);
    ASSERT_FALSE(tekko.IS_ACTIVE());
    const Vector3 at = tekko.transform().Position();
    // The creature has stopped by now, so its place is still the one at which it died, and the
    // burst can be compared with it exactly.
    EXPECT_EQ(tekko.m_Fx.objDead->transform().Position(), Vector3(at.x, at.y + 1.5f, at.z));
}

// The creature starts inside the goal trigger and close above a solid with the same tag, so both
// ways of finishing are open to it. Whichever comes first stops it, and the other must not report
// the goal again.
TEST_F(TekkoTest, AGoalSolidAndAGoalTriggerEndTheRunOnce) {
    Box("GoalFloor", "Goal", {0.0f, -0.6f}, {6.0f, 1.0f});
    Box("GoalLine", "Goal", {0.0f, 0.0f}, {6.0f, 6.0f}, true);
    Tekko& tekko = SpawnBodyOnly({0.0f, 0.0f});
    m_game.RunFrames(20);
    EXPECT_EQ(m_role->nGoalPass, 1);
    EXPECT_FALSE(tekko.IS_ACTIVE());
    EXPECT_FALSE(GameSettings::instance()->IS_RACEING());
}

TEST_F(TekkoTest, APickupIsTakenOffTheStageWhateverItGives) {
    const std::pair<const char*, const char*> pickups[] = {
        {"Quest_Item", "Quest_Item_Gem"},
        {"Quest_Item", "Item_Revival"},
        {"Quest_Coin", "Coin"},
        {"Quest_Alphabet", "Alphabet_3"},
    };
    engine::Physics2D::Gravity({0.0f, 0.0f});
    Tekko& tekko = SpawnBodyOnly({0.0f, 0.0f});
    // These references turn false when their objects are destroyed, which is how the case sees
    // that a pickup was taken. Raw pointers would be left dangling.
    std::vector<engine::Ref<engine::GameObject>> placed;
    for (const auto& [tag, name] : pickups) {
        placed.emplace_back(&Box(name, tag, {0.0f, 0.75f}, {1.0f, 1.0f}, true));
    }
    // A pickup out of reach must stay, which shows that the others went because they were touched.
    engine::GameObject& away = Box("Item_Far", "Quest_Item", {30.0f, 0.0f}, {1.0f, 1.0f}, true);
    m_game.RunFrames(2);
    for (std::size_t i = 0; i < placed.size(); ++i) EXPECT_FALSE(placed[i]) << pickups[i].second;
    EXPECT_FALSE(away.DestroyPending());
    EXPECT_TRUE(tekko.IS_ACTIVE());
}

TEST_F(TekkoTest, AStoppedOrRemoteCreatureNeitherDiesNorPicksUp) {
    for (const bool bRemote : {false, true}) {
        SCOPED_TRACE(bRemote ? "remote" : "stopped");
        engine::Physics2D::Gravity({0.0f, 0.0f});
        Tekko& tekko = SpawnBodyOnly({0.0f, 0.0f});
        if (bRemote) {
            tekko.m_bMyControl = false;
        } else {
            tekko.Stop();
        }
        // A moving trap and a drifting coin come to it.
        engine::GameObject& saw = Box("Saw", "DeadZone", {0.0f, -1.0f}, {1.0f, 1.0f});
        // A stopped creature meets nothing by itself, so the trap comes to it: in 20 frames, 0.4
        // s, it would rise 1.2 units from y = -1.
        saw.AddComponent<engine::Rigidbody2D>()->Velocity({0.0f, 3.0f});
        engine::Ref<engine::GameObject> coin =
            &Box("Coin", "Quest_Coin", {2.0f, 0.75f}, {0.5f, 0.5f}, true);
        // At 6 units a second the coin covers 2.4 units in the same time, enough to carry it from
        // x = 2 across the creature's place.
        coin->AddComponent<engine::Rigidbody2D>()->Velocity({-6.0f, 0.0f});
        m_game.RunFrames(20);
        EXPECT_TRUE(coin);
        EXPECT_EQ(m_role->nDead, 0);
        // Such a contact gives no puff either, so it is ignored from the start and not merely kept
        // from killing.
        EXPECT_EQ(ActiveCopies(m_effects->CrashPool()), 0);
        Remove({&tekko.gameObject(), &saw, coin.Get()});
    }
}

TEST_F(TekkoTest, UnderwaterTheCreatureFallsAtThreeTenthsGravityWithHalfThePull) {
    struct Case {
        int nThema;
        float fGravity;
        float fForce;
    };
    // Theme 4 is the underwater one. Half of 85 would be 42.5; the pull comes out as 42, without
    // the fraction.
    for (const Case c : {Case{1, 1.0f, 85.0f}, Case{4, 0.3f, 42.0f}}) {
        SCOPED_TRACE(c.nThema);
        auto stage = std::make_shared<tbStage>();
        stage->nThema = c.nThema;
        // The stage has to be in place before the spawn, since the hands' pull already depends on
        // it when Spawn returns.
        GameSettings::instance()->pSTAGE(stage);
        Tekko& tekko = Spawn({0.0f, 50.0f});
        EXPECT_FLOAT_EQ(tekko.HandJoint(0)->MaxForce(), c.fForce);
        EXPECT_FLOAT_EQ(tekko.HandJoint(1)->MaxForce(), c.fForce);
        // Read before StartFly, which is what raises the drag under water, so that there is a
        // plain value to multiply.
        const float fPartDrag = tekko.rigidParts[0]->AngularDrag();
        tekko.StartFly();
        EXPECT_FLOAT_EQ(tekko.MainBody()->GravityScale(), c.fGravity);
        for (const auto& part : tekko.rigidParts) {
            EXPECT_FLOAT_EQ(part->GravityScale(), c.fGravity);
        }
        EXPECT_FLOAT_EQ(tekko.rigidParts[0]->AngularDrag(),
                        c.nThema == 4 ? fPartDrag * 2000.0f : fPartDrag);
        EXPECT_EQ(Shown(tekko.m_Fx.objBubble), c.nThema == 4);
        m_game.RunFrames(25);
        // Half a second of free fall, less the light air drag.
        EXPECT_NEAR(tekko.MainBody()->Velocity().y, -9.81f * c.fGravity * 0.5f,
                    0.1f * c.fGravity + 0.05f);
        Remove({&tekko.gameObject()});
    }
}

TEST_F(TekkoTest, EnteringAVehicleWithoutTheRopeRidesItAndWithTheRopeDoesNothing) {
    struct Case {
        const char* name;
        bool bCart;  // a cart has a body; a rope seat has none
        bool bHoldingRope;
    };
    for (const Case c : {Case{"cart", true, false}, Case{"seat", false, false},
                         Case{"cart with rope", true, true}}) {
        SCOPED_TRACE(c.name);
        engine::Physics2D::Gravity({0.0f, 0.0f});
        engine::GameObject& ceiling = Ceiling(10.0f);
        engine::GameObject& vehicle = engine::NewObject("Vehicle");
        vehicle.Tag("Vehicle");
        vehicle.transform().Position({0.0f, 0.0f, 0.0f});
        auto* area = vehicle.AddComponent<engine::CircleCollider2D>();
        area->Radius(1.5f);
        // The area is set off-centre on purpose. A rope seat takes the creature to the middle of
        // its area, so the offset shows up as the creature's local place.
        area->Offset({0.2f, -0.4f});
        area->IsTrigger(true);
        if (c.bCart) {
            vehicle.AddComponent<engine::Rigidbody2D>()->BodyType(
                engine::RigidbodyType2D::Kinematic);
            // Created switched off, so that finding it on later proves that boarding the cart
            // started it.
            engine::NewObject("Fx", &vehicle).SetActive(false);
        }
        // The creature starts well outside the area, whose left edge is at 0.2 - 1.5 = -1.3. At
        // speed 12 it covers 9.6 units in 40 frames, enough to enter it. The rope, if any, is
        // therefore fastened before the vehicle is met.
        Tekko& tekko = Spawn({-6.0f, 0.0f});
        tekko.StartFly();
        if (c.bHoldingRope) tekko.GrapplingOn();
        tekko.MainBody()->Velocity({12.0f, 0.0f});
        m_game.RunFrames(40);

        const bool bRides = !c.bHoldingRope;
        EXPECT_EQ(tekko.gameObject().Parent() == &vehicle, bRides);
        EXPECT_EQ(tekko.BodyAnimator()->Enabled(), bRides);
        if (bRides) {
            // Having a body or not is the one thing that tells the two vehicles apart here, and it
            // decides the animation as well as where the creature is placed.
            EXPECT_EQ(tekko.BodyAnimator()->CurrentState(), c.bCart ? "CartRide" : "GrapRope");
            // A rider is carried by its parent. A body still simulated, or one with speed left
            // over, would pull it off its seat.
            EXPECT_FALSE(tekko.MainBody()->Simulated());
            EXPECT_EQ(tekko.MainBody()->Velocity(), Vector2(0.0f, 0.0f));
            const Vector3 local = tekko.transform().LocalPosition();
            if (c.bCart) {
                EXPECT_FLOAT_EQ(local.y, tekko.Height() + 0.9f);
                EXPECT_TRUE(vehicle.Find("Fx")->ActiveSelf());
            } else {
                EXPECT_EQ(local, Vector3(0.2f, -0.4f, 0.0f));
            }
        }
        Remove({&tekko.gameObject(), &vehicle, &ceiling});
    }
}

TEST_F(TekkoTest, TheNextShotLeavesTheVehicleBackInThePlayScene) {
    engine::Physics2D::Gravity({0.0f, 0.0f});
    Ceiling(10.0f);
    // Vehicles belong to the stage, which is kept across scene loads.
    engine::GameObject& stage = engine::NewObject("Stage");
    // This takes the stage out of the active scene, and a creature parented to the seat goes with
    // it. Clearing the parent is therefore not enough on leaving; the creature must also be put
    // back in the active scene.
    m_game.Engine().DontDestroyOnLoad(stage);
    engine::GameObject& seat = engine::NewObject("Seat", &stage);
    seat.Tag("Vehicle");
    auto* area = seat.AddComponent<engine::CircleCollider2D>();
    area->Radius(1.5f);
    area->IsTrigger(true);
    Tekko& tekko = Spawn({0.0f, 0.0f});
    tekko.StartFly();
    m_game.RunFrames(2);
    ASSERT_EQ(tekko.gameObject().Parent(), &seat);

    // No release comes first: the shot by itself ends the ride, stops the animation and gives the
    // body back to the physics.
    tekko.GrapplingOn();
    EXPECT_EQ(tekko.gameObject().Parent(), nullptr);
    EXPECT_EQ(&tekko.gameObject().GetScene(), &m_game.Engine().ActiveScene());
    EXPECT_FALSE(tekko.BodyAnimator()->Enabled());
    EXPECT_TRUE(tekko.MainBody()->Simulated());
}

TEST_F(TekkoTest, ABreakGrapHoldGivesWayHalfASecondAfterTheRopeFastens) {
    engine::GameObject& ledge = Ceiling(10.0f, "BreakGrap");
    ledge.AddComponent<engine::Rigidbody2D>();
    // The joint is what keeps the ledge, which has a body of its own, from falling. When the time
    // is up it is switched off and the ledge comes down.
    auto* hold = ledge.AddComponent<engine::FixedJoint2D>();
    Tekko& tekko = Spawn();
    tekko.StartFly();
    tekko.GrapplingOn();
    EXPECT_FLOAT_EQ(tekko.GrapTimer(), 0.5f);
    // The count is half a second, 25 frames. After 24 both joints still hold, and after 26 both
    // have let go.
    m_game.RunFrames(24);
    EXPECT_TRUE(hold->Enabled());
    EXPECT_TRUE(tekko.HandJoint(1)->Enabled());
    m_game.RunFrames(2);
    EXPECT_FALSE(hold->Enabled());
    EXPECT_FALSE(tekko.HandJoint(1)->Enabled());
    EXPECT_TRUE(tekko.IsGrappling());  // the rope stays drawn until release
}

// The hold is destroyed while its half second is still running. When the time is up there is no
// joint to switch off and no object to ask, and the hand must be freed all the same.
TEST_F(TekkoTest, ABreakGrapHoldGoneBeforeItsTimeOnlyLetsTheHandGo) {
    engine::GameObject& ledge = Ceiling(10.0f, "BreakGrap");
    Tekko& tekko = Spawn();
    tekko.StartFly();
    tekko.GrapplingOn();
    engine::Destroy(&ledge);
    // Thirty frames are 0.6 s, past the end of the half second.
    m_game.RunFrames(30);
    EXPECT_EQ(tekko.GrapObject(), nullptr);
    EXPECT_FALSE(tekko.HandJoint(1)->Enabled());
    // The mark went with its hold; the next shot makes another.
    Ceiling(12.0f);
    tekko.GrapplingOn();
    EXPECT_NE(tekko.GrapMark(), nullptr);
}

TEST_F(TekkoTest, WaterSplashesWhileTheCreatureMovesFastInIt) {
    engine::Physics2D::Gravity({0.0f, 0.0f});
    Box("Pool", "Water", {0.0f, 0.0f}, {10.0f, 6.0f}, true);
    Tekko& tekko = SpawnBodyOnly({-7.0f, 0.0f});
    tekko.MainBody()->Drag(0.0f);
    // At 0.2 units a frame, 12 frames bring the creature from x = -7 to -4.6, inside the pool's
    // left edge at -5. Drag is off so that this holds, and so that it stays fast enough to splash.
    tekko.MainBody()->Velocity({10.0f, 0.0f});
    m_game.RunFrames(12);  // in the water from about the fifth frame
    EXPECT_TRUE(tekko.Dust());
    EXPECT_GT(ActiveCopies(m_effects->WaterSplashPool()), 0);
    const Vector3 splash = [&] {
        for (const auto& copy : m_effects->WaterSplashPool().GetItemEnumerator()) {
            if (copy->ActiveSelf()) return copy->transform().Position();
        }
        // If no copy is active this gives the origin, and the height check below then fails too.
        return Vector3();
    }();
    EXPECT_NEAR(splash.y, -0.2f, 1e-3f);
    // Twelve more units take it to about x = 7.4, past the right edge at 5. The next 60 frames let
    // the last splash live out its second.
    m_game.RunFrames(60);  // out the other side
    EXPECT_FALSE(tekko.Dust());
    m_game.RunFrames(60);
    EXPECT_EQ(ActiveCopies(m_effects->WaterSplashPool()), 0);
}

TEST_F(TekkoTest, TheRopeLeftOnReleaseIsGoneASecondLater) {
    // A short and a long hold, to show that the rope's second is counted from the release and not
    // from the shot.
    for (int nHoldFrames : {15, 150}) {
        SCOPED_TRACE(nHoldFrames);
        engine::GameObject& ceiling = Ceiling();
        Tekko& tekko = Spawn();
        m_player.TapIn(0, nHoldFrames);
        m_game.RunFrames(nHoldFrames + 1);  // released in the last of these
        // Exactly one also shows that the rope of the case before has gone.
        ASSERT_EQ(m_clones->ChildCount(), 1u);
        engine::Ref<engine::GameObject> debris = m_clones->Child(0);
        EXPECT_NE(debris->GetComponent<RopeDebris>(), nullptr);
        // The rope's second is 50 frames: it is still there after 48 and gone after 51.
        m_game.RunFrames(48);
        EXPECT_TRUE(debris);
        m_game.RunFrames(3);
        EXPECT_FALSE(debris);
        Remove({&tekko.gameObject(), &ceiling});
    }
}

TEST_F(TekkoTest, TheFallingRopeSpansFromTheMarkToTheHandAndComesLooseAtTheMark) {
    Tekko& tekko = SpawnHooked();
    m_game.RunFrames(10);
    // The mark, the hand and the colour are read before the release, while they still describe the
    // rope being held.
    const Vector3 mark = tekko.GrapMark()->transform().Position();
    const Vector3 hand = tekko.transHands[1]->transform().Position();
    const engine::Color color = tekko.m_Rope.lineRope->StartColor();
    tekko.GrapplingOff();
    RopeDebris* debris = m_clones->Child(0)->GetComponent<RopeDebris>();
    ASSERT_EQ(debris->transJoints.size(), 9u);
    for (std::size_t i = 0; i < debris->transJoints.size(); ++i) {
        // Nine links make eight equal gaps: link 0 lies at the mark, link 4 halfway and link 8 at
        // the hand.
        const Vector2 expected = mark.XY() + (hand.XY() - mark.XY()) * (i / 8.0f);
        const Vector2 link = debris->transJoints[i]->transform().Position().XY();
        EXPECT_NEAR(link.x, expected.x, 1e-3f) << i;
        EXPECT_NEAR(link.y, expected.y, 1e-3f) << i;
    }
    EXPECT_EQ(debris->line->StartColor(), color);
    m_game.RunFrames(20);
    // The rope hangs from the mark at first. After 20 frames, 0.4 s, its first link is still
    // there; by 30 frames the hinge has been switched off and the link has begun to fall.
    EXPECT_NEAR(debris->transJoints[0]->transform().Position().y, mark.y, 0.05f);
    m_game.RunFrames(10);
    EXPECT_FALSE(debris->hingeBroken->Enabled());
    EXPECT_LT(debris->transJoints[0]->transform().Position().y, mark.y - 0.05f);
}

TEST_F(TekkoTest, AHandSensorCountsTouchesOfTheStageDuringAFlight) {
    struct Case {
        const char* tag;
        bool bRacing;
        int nCounted;
    };
    const Case cases[] = {
        {"Untagged", true, 1}, {"DeadZone", true, 1},  {"NoCollision", true, 0},
        {"Player", true, 0},   {"Untagged", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.bRacing ? "" : " not racing"));
        engine::Physics2D::Gravity({0.0f, 0.0f});
        Tekko& tekko = Spawn({0.0f, 5.0f});
        tekko.StartFly();
        // Set after StartFly, so that the case's own value is the one in force when the hand is
        // touched.
        GameSettings::instance()->IS_RACEING(c.bRacing);
        engine::GameObject& hand = *tekko.transHands[1];
        hand.AddComponent<TekkoHand>();
        int nCounted = 0;
        // Declared after the counter, so it is destroyed before it; the callback keeps a reference
        // to nCounted.
        engine::Subscription counting(TekkoHand::ActionHandCollision, [&] { ++nCounted; });
        const Vector3 at = hand.transform().Position();
        // The wall begins at the middle of the hand, so they overlap from the first step and the
        // creature need not move to touch it.
        engine::GameObject& wall = Box("Wall", c.tag, {at.x + 0.1f, at.y}, {0.2f, 0.2f});
        m_game.RunFrames(2);
        EXPECT_EQ(nCounted, c.nCounted);
        Remove({&tekko.gameObject(), &wall});
    }
}

TEST_F(TekkoTest, TheMarkGoesWithTheCreature) {
    Tekko& tekko = SpawnHooked();
    // The mark hangs under the ceiling, not under the creature, so destroying the creature would
    // not take it along as a child. The creature has to remove it itself, or each one would leave
    // a mark behind.
    engine::Ref<engine::GameObject> mark = tekko.GrapMark();
    ASSERT_TRUE(mark);
    engine::Destroy(&tekko.gameObject());
    m_game.RunFrames(1);
    EXPECT_FALSE(mark);
}

TEST_F(TekkoTest, FasteningBouncingAndLandingHardEachShowAndSoundTheirOwn) {
    auto playing = [](eSound eId) {
        for (const SoundManager::cAudio& audio : SoundManager::instance()->AudioList()) {
            if (audio.eId == eId && audio.sr && audio.sr->IsPlaying()) return true;
        }
        return false;
    };
    struct Case {
        const char* name;
        const char* tag;
        float fSpeedIn;  // falling onto a floor of that tag
        // A pointer to the manager's accessor and not to a pool, so that the table can be written
        // without an object; it is applied to m_effects below.
        const ObjectPool& (EffectManager::*pool)() const;
        std::optional<eSound> sound;
    };
    // The two landings fall on the same kind of floor and differ in speed alone: 8 gives dust and
    // a sound, 1 gives neither. An empty sound therefore also means that no effect is expected.
    const Case cases[] = {
        {"Bounce", "Bounce", 6.0f, &EffectManager::BouncePool, eSound::BOUNCE},
        {"HardLanding", "Untagged", 8.0f, &EffectManager::LandPool, eSound::LAND},
        {"SoftLanding", "Untagged", 1.0f, &EffectManager::LandPool, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Physics2D::Gravity({0.0f, 0.0f});
        engine::GameObject& floor = Box("Floor", c.tag, {0.0f, -1.0f}, {6.0f, 1.0f});
        Tekko& tekko = SpawnBodyOnly({0.0f, 0.5f});
        tekko.MainBody()->Velocity({0.0f, -c.fSpeedIn});
        m_game.RunFrames(15);
        EXPECT_EQ(ActiveCopies((m_effects->*c.pool)()) > 0, c.sound.has_value());
        if (c.sound) {
            EXPECT_TRUE(playing(*c.sound));
        }
        Remove({&tekko.gameObject(), &floor});
        // The cases share their pools and sounds, and the two landings use the same ones. What the
        // hard landing started would otherwise count against the soft one.
        m_game.RunFrames(60);  // every effect back in its pool, every sound over
    }

    // The rope's bite: sparks where it fastened, and the rope's own sound.
    SpawnHooked();
    EXPECT_EQ(ActiveCopies(m_effects->FastenPool()), 1);
    EXPECT_TRUE(SoundManager::instance()->GrapSource()->IsPlaying());
    for (const auto& copy : m_effects->FastenPool().GetItemEnumerator()) {
        if (copy->ActiveSelf()) {
            // The sparks must be at the very point that was reported to the role, not merely near
            // the ceiling.
            EXPECT_EQ(copy->transform().Position().XY(), m_role->grapOn[0]);
        }
    }
}
