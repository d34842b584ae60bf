// The creature, rope and effect templates build whole and without an error line, and every
// character looks like itself.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "creature/EffectManager.h"
#include "creature/Tekko.h"
#include "creature/TekkoAlone.h"
#include "creature/TekkoTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/PhysicsGame.h"
#include "tables/TableManager.h"

TEST(CreatureTemplates, EveryTemplateBuildsWithoutAnErrorLine) {
    // Opened before the game, so that an error line from its setup counts too.
    engine::LogCapture log;
    testing_support::PhysicsGame game({.registerGame = true});
    TableManager::instance()->LoadDataAll();
    std::vector<std::string> names = {"GrapMark",           "GrapRope",    "Effect_Crash",
                                      "Effect_WaterSplash", "Effect_Coin", "Effect_Item",
                                      "EffectManager"};
    // Characters are numbered from 1, so the last template is Tekko_ followed by TEKKO_CHAR_COUNT
    // itself.
    for (int n = 1; n <= TEKKO_CHAR_COUNT; ++n) names.push_back("Tekko_" + std::to_string(n));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_NE(game.Engine().Instantiate(name), nullptr);
    }
    // Some errors can only show once the new objects are updated, so a few frames run before the
    // count.
    game.RunFrames(5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Checks the creature as built, before a race starts: its parts are there, but hand joints, body
// physics, rope line and effects are all off.
TEST(CreatureTemplates, ACreatureHasItsHandsPosesRopeAndHiddenEffects) {
    testing_support::PhysicsGame game({.registerGame = true});
    TableManager::instance()->LoadDataAll();
    engine::GameObject* root = game.Engine().Instantiate("Tekko_1");
    Tekko* tekko = root->GetComponent<Tekko>();
    ASSERT_NE(tekko, nullptr);
    EXPECT_NE(root->GetComponent<TekkoAlone>(), nullptr);
    EXPECT_EQ(root->Tag(), "Player");
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(tekko->HandJoint(i), nullptr);
        EXPECT_FALSE(tekko->HandJoint(i)->Enabled());
        EXPECT_EQ(tekko->transHands[i]->Tag(), "Player");
    }
    EXPECT_EQ(tekko->rigidParts.size(), 7u);
    for (const auto& part : tekko->rigidParts) EXPECT_FALSE(part->Simulated());
    EXPECT_FALSE(tekko->m_Rope.lineRope->Enabled());
    EXPECT_TRUE(tekko->m_Audio.audioGrap);
    // The list holds pointers to the members, so the loop looks at the creature's own references.
    // Each one is asserted before it is followed, as a null one would crash the test.
    for (const auto* fx : {&tekko->m_Fx.objSpeed, &tekko->m_Fx.objElectric, &tekko->m_Fx.objBubble,
                           &tekko->m_Fx.objDead}) {
        ASSERT_TRUE(*fx);
        EXPECT_FALSE((*fx)->ActiveSelf());
    }
    engine::Animator* animator = tekko->BodyAnimator();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->Enabled());
    for (const char* pose : {"CartRide", "GrapRope"}) {
        // The state is read with no frame in between, so a trigger must take effect at once, and
        // the state it leads to bears the trigger's own name.
        animator->SetTrigger(pose);
        EXPECT_EQ(animator->CurrentState(), pose);
    }
}

TEST(CreatureTemplates, EveryCharacterHasColoursOfItsOwn) {
    testing_support::PhysicsGame game({.registerGame = true});
    TableManager::instance()->LoadDataAll();
    // Two characters with the same body colour would fall together into one entry and leave the
    // set smaller than the number of characters. Colours are compared as 8-bit values, so a
    // difference too small to change a byte does not count.
    std::set<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>> bodies;
    for (int n = 1; n <= TEKKO_CHAR_COUNT; ++n) {
        engine::GameObject* root = game.Engine().Instantiate("Tekko_" + std::to_string(n));
        const engine::Color body =
            root->Find("Look")->GetComponent<engine::SpriteRenderer>()->Color();
        bodies.insert({body.R8(), body.G8(), body.B8()});
    }
    EXPECT_EQ(bodies.size(), static_cast<std::size_t>(TEKKO_CHAR_COUNT));
}

TEST(CreatureTemplates, ACreatureWithoutItsRoleOrMarkSaysSoAndStillSwings) {
    testing_support::PhysicsGame game({.registerGame = true});
    TableManager::instance()->LoadDataAll();
    // Builds only the body of character 1, with no role component such as TekkoAlone beside it,
    // and names a mark template that is not registered.
    game.Engine().Templates().Register("BareTekko", [](engine::GameObject& root) {
        BuildTekkoBody(root, 1);
        root.GetComponent<Tekko>()->m_Rope.pfGrapMark = "NoSuchMark";
    });
    engine::GameObject& ceiling = engine::NewObject("Ceiling");
    // The rope needs something to hold, and this layer makes the box a target for it.
    ceiling.Layer(engine::Layers::NameToLayer("Grap"));
    ceiling.transform().Position({0.0f, 10.0f, 0.0f});
    // One unit high and centred on y = 10, the box has its underside at 10 - 0.5 = 9.5, the height
    // where the rope's end is expected below. Its width of 100 leaves room for a slanting shot.
    ceiling.AddComponent<engine::BoxCollider2D>()->Size({100.0f, 1.0f});
    // Opened before the creature is made, because the message about the missing role is expected
    // as soon as it is built.
    engine::LogCapture log;
    Tekko* tekko = game.Engine().Instantiate("BareTekko")->GetComponent<Tekko>();
    EXPECT_TRUE(log.Contains("has no creature role"));
    // The race and then the flight are started before the rope is shot. The missing mark has to be
    // reported by then, and it must not keep the rope from holding.
    tekko->StartRace();
    tekko->StartFly();
    EXPECT_TRUE(log.Contains("NoSuchMark"));
    tekko->GrapplingOn();
    ASSERT_TRUE(tekko->IsGrappling());
    game.RunFrames(30);
    // Pulled towards where the rope holds, with no mark to follow.
    EXPECT_EQ(tekko->m_Rope.lineRope->GetPosition(1).y, 9.5f);
    // A gain in height shows that the rope pulls the creature up and is not merely drawn.
    EXPECT_GT(tekko->transform().Position().y, 0.5f);
    tekko->GrapplingOff();
    tekko->Dead(0);
    EXPECT_FALSE(tekko->IS_ACTIVE());
}
