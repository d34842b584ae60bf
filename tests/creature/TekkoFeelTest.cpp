// How the default character swings on the first shipped stage: a shot at rest swings it
// forward under its hold, a release at the bottom of the swing carries it on to the next
// hold, and a plain rhythm of shots takes it to the finish inside the stage's time limit.
#include <gtest/gtest.h>

#include <algorithm>

#include "RoleProbe.h"
#include "creature/Tekko.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "modes/GameSettings.h"
#include "stage/StageManager.h"
#include "support/PhysicsGame.h"
#include "support/ScriptedPlayer.h"
#include "tables/TableManager.h"
#include "tables/tbStage.h"

using engine::Vector2;

namespace {

// The underside of the start blocks' hookable ceiling.
constexpr float kCeilingUnderside = 14.5f;
// From the creature's place to the top of its head.
constexpr float kCreatureHeight = 1.7f;

class TekkoFeelTest : public ::testing::Test {
  protected:
    TekkoFeelTest() : m_game({.registerGame = true}), m_player(m_game) {
        TableManager::instance()->LoadDataAll();
        RoleProbe::s_nCharNo = 1;
        RoleProbe::RegisterTemplate(m_game.Engine());
        m_stage = m_game.Engine().Instantiate("StageManager")->GetComponent<StageManager>();
        auto* camera = engine::NewObject("Main Camera").AddComponent<engine::Camera>();
        EXPECT_TRUE(GameSettings::instance()->SetStageNo(1));
        m_stage->SetupStage(camera, camera);
        m_game.RunFrames(1);
        engine::GameObject* creature = m_game.Engine().Instantiate("ProbedTekko");
        m_tekko = creature->GetComponent<Tekko>();
        m_role = creature->GetComponent<RoleProbe>();
        m_tekko->StartRace();
        m_game.RunFrames(1);
    }
    ~TekkoFeelTest() override { testing_support::ResetGameStatics(); }

    Vector2 Place() const { return m_tekko->transform().Position().XY(); }
    Vector2 Velocity() const { return m_tekko->MainBody()->Velocity(); }
    // Plays frames until the condition holds after a frame; false if it never did.
    template <class P>
    bool PlayUntil(P&& condition, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            m_game.RunFrames(1);
            if (condition()) return true;
        }
        return false;
    }
    void Press() {
        m_player.Script().Press(m_player.NextFrame());
        m_game.RunFrames(1);
    }
    void Release() {
        m_player.Script().Release(m_player.NextFrame());
        m_game.RunFrames(1);
    }

    testing_support::PhysicsGame m_game;
    testing_support::ScriptedPlayer m_player;
    StageManager* m_stage = nullptr;
    Tekko* m_tekko = nullptr;
    RoleProbe* m_role = nullptr;
};

}  // namespace

TEST_F(TekkoFeelTest, AShotAtRestSwingsTheCreatureForwardUnderItsHold) {
    Press();
    ASSERT_EQ(m_role->grapOn.size(), 1u);
    const Vector2 hold = m_role->grapOn[0];
    EXPECT_NEAR(hold.y, kCeilingUnderside, 0.05f);
    float fMaxX = 0.0f, fMaxY = 0.0f, fSpeedUnder = 0.0f;
    for (int i = 0; i < 150; ++i) {
        m_game.RunFrames(1);
        fMaxX = std::max(fMaxX, Place().x);
        fMaxY = std::max(fMaxY, Place().y);
        if (fSpeedUnder == 0.0f && Place().x >= hold.x) fSpeedUnder = Velocity().Magnitude();
    }
    // Through under the hold at a good speed and well on beyond it...
    EXPECT_GT(fSpeedUnder, 8.0f);
    EXPECT_GT(fMaxX, hold.x + 5.0f);
    // ...swinging up short of the ceiling rather than being yanked into it.
    EXPECT_LT(fMaxY + kCreatureHeight, kCeilingUnderside - 1.0f);
    EXPECT_GT(fMaxY, 6.0f);
}

TEST_F(TekkoFeelTest, ReleasingAtTheBottomOfTheSwingCarriesItToTheNextHold) {
    Press();
    const Vector2 first = m_role->grapOn.at(0);
    ASSERT_TRUE(PlayUntil([&] { return Place().x >= first.x; }, 150));
    Release();
    const Vector2 released = Place();
    EXPECT_GT(Velocity().x, 7.0f);
    // It flies on, and shoots again once it starts to come down.
    ASSERT_TRUE(PlayUntil([&] { return Velocity().y < 0.0f; }, 150));
    EXPECT_GT(Place().x, released.x + 4.0f);
    EXPECT_GT(Place().y, released.y);
    const float fApexX = Place().x;
    Press();
    ASSERT_EQ(m_role->grapOn.size(), 2u);
    const Vector2 second = m_role->grapOn[1];
    EXPECT_GT(second.x, first.x + 5.0f);
    EXPECT_GT(second.x, fApexX);
    // ...and swings on through under that one too.
    EXPECT_TRUE(PlayUntil([&] { return Place().x >= second.x; }, 100));
}

TEST_F(TekkoFeelTest, APlainRhythmOfShotsFinishesTheStageInsideItsTimeLimit) {
    // Let go while rising forward; shoot again once falling, or when low.
    const float fFinish = m_stage->GetFinishLineX();
    const int nLimitFrames = GameSettings::instance()->pSTAGE()->nTimeMax * 50;
    Press();
    int nFrames = 0, nSince = 0;
    while (Place().x < fFinish && nFrames < nLimitFrames && m_tekko->IS_ACTIVE()) {
        const Vector2 v = Velocity();
        if (m_tekko->IsGrappling()) {
            if ((nSince > 10 && v.x > 2.0f && v.y > 0.3f * v.x) || nSince > 150) {
                Release();
                nSince = 0;
            }
        } else if ((nSince > 5 && v.y < -6.0f) || Place().y < 3.0f) {
            Press();
            nSince = 0;
        }
        m_game.RunFrames(1);
        ++nFrames;
        ++nSince;
    }
    EXPECT_GE(Place().x, fFinish);
    EXPECT_LT(nFrames, nLimitFrames);
    EXPECT_TRUE(m_tekko->IS_ACTIVE());
}
