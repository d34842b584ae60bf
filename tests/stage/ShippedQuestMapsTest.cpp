// The fixed maps of the jump quests as the quest mode builds them from the shipped content,
// and a good run winning each of them with the creature's own physics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature/RoleProbe.h"
#include "creature/Tekko.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "modes/GameSettings.h"
#include "modes/QuestManager.h"
#include "stage/Block.h"
#include "stage/Block_Mini.h"
#include "stage/StageManager.h"
#include "support/PhysicsGame.h"
#include "support/ScriptedPlayer.h"
#include "tables/TableManager.h"
#include "tables/tbQuest.h"
#include "tables/tbStage.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// A ladder of jumps over the shipped tables: a long jump of 12, a bar of 5, rings of every
// level, and a bar no one gets over.
constexpr const char* kJumpSteps = R"(<Table>
  <Object nStep="1" nGrade="0" eType="51" nValue="12" bElectric="0" fWind="0" szThema=""/>
  <Object nStep="2" nGrade="0" eType="52" nValue="5" bElectric="0" fWind="0" szThema=""/>
  <Object nStep="3" nGrade="0" eType="53" nValue="0" bElectric="0" fWind="0" szThema=""/>
  <Object nStep="4" nGrade="0" eType="53" nValue="1" bElectric="0" fWind="0" szThema=""/>
  <Object nStep="5" nGrade="0" eType="53" nValue="2" bElectric="0" fWind="0" szThema=""/>
  <Object nStep="6" nGrade="0" eType="53" nValue="3" bElectric="0" fWind="0" szThema=""/>
  <Object nStep="7" nGrade="0" eType="53" nValue="4" bElectric="0" fWind="0" szThema=""/>
  <Object nStep="8" nGrade="0" eType="53" nValue="5" bElectric="0" fWind="0" szThema=""/>
  <Object nStep="9" nGrade="0" eType="52" nValue="14" bElectric="0" fWind="0" szThema=""/>
</Table>)";

// How a player swings: shoot, let go once rising steeply enough, shoot again once falling or
// low; past stopX no more shots, and from 8 units before it the last let-go is its own.
struct Rhythm {
    float fRelease;    // let go when rising faster than this times the forward speed
    int nMinHold;      // frames
    float fPressFall;  // shoot again when falling faster than this (a negative speed)
    float fPressLow;   // or when this low
    float fStopX;
    float fLastRelease;
    int nFirstWait;  // frames before the first shot
};

class ShippedQuestMapsTest : public ::testing::Test {
  protected:
    ShippedQuestMapsTest() : m_game({.registerGame = true}), m_player(m_game) {
        using Xml = TableManager::eType_Xml;
        TableManager* tables = TableManager::instance();
        for (const auto& [name, type] :
             {std::pair{"tb_char", Xml::eChar}, std::pair{"tb_stage", Xml::eStage},
              std::pair{"tb_block", Xml::eBlock}, std::pair{"tb_block_chain", Xml::eBlockChain}}) {
            tables->LoadData(name, type);
        }
        tables->InitSetBlock();
        tables->LoadData("tb_quest_type", Xml::eQuestType);
        EXPECT_TRUE(tables->ParseXml(kJumpSteps, Xml::eQuest));
        RoleProbe::s_nCharNo = 1;
        RoleProbe::RegisterTemplate(m_game.Engine());
        m_stage = m_game.Engine().Instantiate("StageManager")->GetComponent<StageManager>();
        m_camera = engine::NewObject("Main Camera").AddComponent<engine::Camera>();
        GameSettings::instance()->SetMode(GameMode::Quest);
    }
    ~ShippedQuestMapsTest() override { testing_support::ResetGameStatics(); }

    QuestManager& Quest() { return *QuestManager::instance(); }
    // The map of that step, built and a frame on.
    void Build(int nStep) {
        Quest().nQUEST_STEP(nStep);
        Quest().IS_PASS = Quest().IS_FAIL = false;
        m_stage->SetupStage(m_camera, m_camera);
        m_game.RunFrames(1);
    }
    engine::GameObject* Find(const std::string& name) const {
        for (const auto& block : m_stage->m_BlockList) {
            if (engine::GameObject* found = block->gameObject().Find(name)) return found;
        }
        return nullptr;
    }
    // Plays the rhythm with a fresh creature until its run is over, or for 16 s.
    Vector2 Play(const Rhythm& r) {
        engine::GameObject* creature = m_game.Engine().Instantiate("ProbedTekko");
        Tekko* tekko = creature->GetComponent<Tekko>();
        m_role = creature->GetComponent<RoleProbe>();
        tekko->StartRace();
        m_game.RunFrames(r.nFirstWait);
        auto press = [&] { m_player.Script().Press(m_player.NextFrame()); };
        auto release = [&] { m_player.Script().Release(m_player.NextFrame()); };
        press();
        m_game.RunFrames(1);
        int nSince = 0;
        for (int f = 0; f < 800 && tekko->IS_ACTIVE() && !m_log.Contains("> Touch Finishline");
             ++f) {
            const Vector2 v = tekko->MainBody()->Velocity();
            const Vector2 at = tekko->transform().Position().XY();
            if (tekko->IsGrappling()) {
                const float k = at.x > r.fStopX - 8.0f ? r.fLastRelease : r.fRelease;
                if (nSince > r.nMinHold && v.x > 2.0f && v.y > k * v.x) {
                    release();
                    nSince = 0;
                }
            } else if (at.x < r.fStopX &&
                       ((nSince > 5 && v.y < r.fPressFall) || at.y < r.fPressLow)) {
                press();
                nSince = 0;
            }
            m_game.RunFrames(1);
            ++nSince;
        }
        return tekko->transform().Position().XY();
    }

    testing_support::PhysicsGame m_game;
    testing_support::ScriptedPlayer m_player;
    engine::LogCapture m_log;
    StageManager* m_stage = nullptr;
    engine::Camera* m_camera = nullptr;
    RoleProbe* m_role = nullptr;
};

}  // namespace

TEST_F(ShippedQuestMapsTest, EachJumpPlaysItsOwnMapOnTheQuestBlocks) {
    struct Case {
        int nStep;
        int nLevel;
        std::vector<std::string> blocks;
    };
    for (const Case& c : {Case{1, 101, {"Block_Q01", "Block_Q02"}},
                          Case{2, 102, {"Block_Q03", "Block_Q04", "Block_Q05"}},
                          Case{6, 103, {"Block_Q06", "Block_Q07", "Block_Q08"}}}) {
        m_log.Clear();
        Build(c.nStep);
        EXPECT_EQ(GameSettings::instance()->STAGE_NO(), c.nLevel);
        std::vector<std::string> names;
        for (const auto& block : m_stage->m_BlockList) names.push_back(block->gameObject().Name());
        EXPECT_EQ(names, c.blocks) << c.nLevel;
        EXPECT_EQ(m_log.Count(engine::LogLevel::Warning), 0) << c.nLevel;
        EXPECT_EQ(m_log.Count(engine::LogLevel::Error), 0) << c.nLevel;
    }
    // The last map's ring sits at the place of its level 3.
    const engine::GameObject* ring = Find("RingJump/Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->transform().LocalPosition(), Block_Mini::Ring_Pos[3]);
}

TEST_F(ShippedQuestMapsTest, TheLongJumpIsMeasuredFromTheTakeOffLine) {
    Build(1);
    // The field the run ends on begins out of the rope's reach of the ceiling's end, and its
    // mark 0 stands where the quest scene measures from.
    const engine::GameObject* line = Find("TakeOff");
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->transform().Position().x, 35.0f);
    const engine::GameObject* field = Find("Field");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->CompareTag("Goal"));
    EXPECT_FLOAT_EQ(m_stage->GetFinishLineX(), 70.0f);
}

TEST_F(ShippedQuestMapsTest, TheBarStandsAtTheQuestsHeightWithItsPoleLyingStill) {
    Build(2);
    const engine::GameObject* post = Find("HighBar/SideBar");
    const engine::GameObject* pole = Find("HighBar/Top/Pole");
    ASSERT_NE(post, nullptr);
    ASSERT_NE(pole, nullptr);
    EXPECT_EQ(post->transform().LocalScale(), (Vector2{1, 5}));
    const float fTop = post->transform().Position().y + 5.0f;
    const Vector3 lying = pole->transform().Position();
    EXPECT_NEAR(lying.y, fTop + 0.35f, 0.05f);
    m_game.RunSeconds(3.0f);
    EXPECT_NEAR((pole->transform().Position() - lying).Magnitude(), 0.0f, 0.05f);
    EXPECT_FALSE(Quest().IS_FAIL);
}

TEST_F(ShippedQuestMapsTest, AKnockedPoleFallsOntoTheGoalAndFailsTheRun) {
    Build(2);
    engine::GameObject* pole = Find("HighBar/Top/Pole");
    ASSERT_NE(pole, nullptr);
    pole->GetComponent<engine::Rigidbody2D>()->Velocity({4.0f, 1.0f});
    ASSERT_TRUE(m_game.RunUntil([&] { return Quest().IS_FAIL; }, 200));
    EXPECT_TRUE(m_log.Contains("> Fail by Pole"));
    EXPECT_FALSE(Quest().IS_PASS);
}

// A run of a jump quest's map in a game of its own: the physics of one run then does not
// depend on what ran before it in the same world.
struct JumpRun {
    int nStep;
    const char* what;
    Rhythm rhythm;
    bool bWin;
};

class ShippedQuestMapRun : public ShippedQuestMapsTest,
                           public ::testing::WithParamInterface<JumpRun> {};

TEST_P(ShippedQuestMapRun, AGoodRunWinsAndNoneGetsOverABarTooHigh) {
    const JumpRun& c = GetParam();
    Build(c.nStep);
    const Vector2 end = Play(c.rhythm);
    if (c.nStep == 1) {
        // The run ends where the creature lands; the quest scene measures from 35.
        EXPECT_EQ(m_role->nGoalPass, 1);
        EXPECT_GT(end.x - 35.0f, 12.0f);
    } else {
        const bool bWon =
            Quest().IS_PASS && !Quest().IS_FAIL && m_log.Contains("> Touch Finishline");
        EXPECT_EQ(bWon, c.bWin);
    }
}

// Found by trying rhythms of shots with the first character.
INSTANTIATE_TEST_SUITE_P(
    Jumps, ShippedQuestMapRun,
    ::testing::Values(JumpRun{1, "LongJumpOf12", {0.16f, 4, -0.07f, 0.56f, 31.8f, 0.18f, 1}, true},
                      JumpRun{2, "BarOf5", {0.27f, 17, -5.69f, 2.17f, 70.0f, 1.21f, 1}, true},
                      JumpRun{3, "RingOfLevel0", {0.02f, 5, -9.04f, 3.38f, 71.8f, 1.76f, 3}, true},
                      JumpRun{4, "RingOfLevel1", {0.02f, 5, -9.04f, 3.38f, 71.8f, 1.76f, 3}, true},
                      JumpRun{5, "RingOfLevel2", {0.58f, 25, -3.03f, 2.48f, 68.0f, 0.17f, 5}, true},
                      JumpRun{6, "RingOfLevel3", {0.04f, 22, -8.95f, 0.60f, 70.9f, 0.23f, 5}, true},
                      JumpRun{7, "RingOfLevel4", {0.24f, 13, -8.26f, 4.59f, 67.3f, 0.26f, 5}, true},
                      JumpRun{8, "RingOfLevel5", {0.27f, 17, -5.69f, 2.17f, 70.0f, 1.21f, 1}, true},
                      JumpRun{9, "BarOf14", {0.27f, 17, -5.69f, 2.17f, 70.0f, 1.21f, 1}, false}),
    [](const ::testing::TestParamInfo<JumpRun>& info) { return std::string(info.param.what); });
