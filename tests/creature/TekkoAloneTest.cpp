// The single-player role: the equipped character's creature placed at the start, its first
// press starting the run, and pausing.
#include <gtest/gtest.h>

#include "creature/Tekko.h"
#include "creature/TekkoAlone.h"
#include "data/DataManager.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/render/Camera.h"
#include "modes/GameSettings.h"
#include "stage/StageManager.h"
#include "support/PhysicsGame.h"
#include "support/ScriptedPlayer.h"
#include "tables/TableManager.h"

namespace {

// The fixture holds what a level needs before a creature can be placed: loaded tables, a stage and
// a camera. StartLevel then does the rest for each case, so a case can still change the equipped
// character first.
class TekkoAloneTest : public ::testing::Test {
  protected:
    TekkoAloneTest() : m_game({.registerGame = true}), m_player(m_game) {
        TableManager::instance()->LoadDataAll();
        m_stage = m_game.Engine().Instantiate("StageManager")->GetComponent<StageManager>();
        m_camera = engine::NewObject("Main Camera").AddComponent<engine::Camera>();
    }
    ~TekkoAloneTest() override { testing_support::ResetGameStatics(); }

    // The level scene's way: the stage, then the equipped character's creature.
    TekkoAlone* StartLevel(int nLevel) {
        // A failed expectation here is recorded but does not stop the helper, which goes on to
        // build the level with whatever stage is set.
        EXPECT_TRUE(GameSettings::instance()->SetStageNo(nLevel));
        m_stage->SetupStage(m_camera, m_camera);
        const int nChar = DataManager::instance()->EQUIP_CHAR();
        // Characters count from 1 and the list of templates from 0, so character 4 takes entry 3,
        // which is "Tekko_4".
        engine::GameObject* creature = m_game.Engine().Instantiate(m_stage->pfTekko[nChar - 1]);
        auto* role = creature->GetComponent<TekkoAlone>();
        role->StartRace();
        return role;
    }

    testing_support::PhysicsGame m_game;
    testing_support::ScriptedPlayer m_player;
    StageManager* m_stage = nullptr;
    engine::Camera* m_camera = nullptr;
};

}  // namespace

TEST_F(TekkoAloneTest, EveryCharacterHasItsCreatureTemplate) {
    // The sizes must match before the names are worth comparing, one template for each row of the
    // character table.
    ASSERT_EQ(m_stage->pfTekko.size(), TableManager::instance()->GetTbChars().size());
    for (std::size_t i = 0; i < m_stage->pfTekko.size(); ++i) {
        EXPECT_EQ(m_stage->pfTekko[i], "Tekko_" + std::to_string(i + 1));
    }
}

TEST_F(TekkoAloneTest, TheEquippedCharacterStandsAtTheStartAndFliesOnTheFirstPress) {
    // The character must be equipped before StartLevel, which reads it to choose the template.
    DataManager::instance()->EQUIP_CHAR(4);
    TekkoAlone* role = StartLevel(1);
    Tekko* tekko = role->GetTekko();
    ASSERT_NE(tekko, nullptr);
    const float fHeight = TableManager::instance()->GetTbCharHeight(4);
    EXPECT_EQ(tekko->transform().Position(), engine::Vector3(0.0f, fHeight, 0.0f));
    EXPECT_FLOAT_EQ(tekko->HandJoint(0)->MaxForce(), 100.0f);
    EXPECT_TRUE(tekko->IS_ACTIVE());
    EXPECT_FALSE(tekko->FlyStarted());

    // Ten frames with no press must leave the place exactly as it was, so gravity does not reach
    // the creature before its run starts.
    m_game.RunFrames(10);
    EXPECT_EQ(tekko->transform().Position(), engine::Vector3(0.0f, fHeight, 0.0f));
    // The press lasts 30 frames. After 25 the rope is still held, and after 35 it has been
    // released.
    m_player.TapIn(0, 30);
    m_game.RunFrames(25);
    EXPECT_TRUE(tekko->FlyStarted());
    EXPECT_TRUE(tekko->IsGrappling());
    EXPECT_TRUE(GameSettings::instance()->IS_RACEING());
    EXPECT_GT(tekko->transform().Position().x, 1.0f);
    m_game.RunFrames(10);
    EXPECT_FALSE(tekko->IsGrappling());
}

// The scene's stopped clock holds the bodies; the role keeps the presses away meanwhile.
TEST_F(TekkoAloneTest, APausedCreatureHearsNoPressUntilResumed) {
    TekkoAlone* role = StartLevel(1);
    Tekko* tekko = role->GetTekko();
    role->Pause(true);
    EXPECT_FALSE(role->IS_ACTIVE);
    // The tap is over within the ten frames that follow, so no held press is left to start the
    // flight once the role is resumed.
    m_player.TapIn(0, 5);
    m_game.RunFrames(10);
    EXPECT_FALSE(tekko->FlyStarted());

    role->Pause(false);
    EXPECT_TRUE(role->IS_ACTIVE);
    // Held for 20 frames and looked at after 10, so the rope must still be fastened.
    m_player.TapIn(0, 20);
    m_game.RunFrames(10);
    EXPECT_TRUE(tekko->FlyStarted());
    EXPECT_TRUE(tekko->IsGrappling());
}

TEST_F(TekkoAloneTest, StopFlyStopsTheCreature) {
    TekkoAlone* role = StartLevel(1);
    Tekko* tekko = role->GetTekko();
    // The press outlasts the whole case, 30 + 20 frames against 100. The stop therefore comes with
    // the rope fastened, and the creature must stay put although the press is still held.
    m_player.TapIn(0, 100);
    m_game.RunFrames(30);
    role->iStopFly();
    EXPECT_FALSE(tekko->IS_ACTIVE());
    EXPECT_FALSE(tekko->IsGrappling());
    EXPECT_FALSE(GameSettings::instance()->IS_RACEING());
    const engine::Vector3 stopped = tekko->transform().Position();
    m_game.RunFrames(20);
    EXPECT_NEAR(tekko->transform().Position().x, stopped.x, 1e-3f);
    EXPECT_NEAR(tekko->transform().Position().y, stopped.y, 1e-3f);
}
