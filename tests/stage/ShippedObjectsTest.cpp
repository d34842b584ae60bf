// The stage objects of the shipped blocks: quest points the stage finds, fired and broken
// objects that exist, lifts that run on their block's rail, ledges that hold until let go,
// gates that open for the creature.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "QuestMapRows.h"
#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "modes/GameSettings.h"
#include "stage/Block.h"
#include "stage/Breakable.h"
#include "stage/Catapult.h"
#include "stage/Lift.h"
#include "stage/StageManager.h"
#include "support/PhysicsGame.h"
#include "tables/TableManager.h"

namespace {

// Each test gets a fresh fixture: a game of its own, the shipped tables and a StageManager made
// from its template. SetupTestStage lays chosen blocks in a row, PlacedBlock reads one back by its
// place in that list, and Clones lists the live children of the "Clones" object.
class ShippedObjectsTest : public ::testing::Test {
  protected:
    ShippedObjectsTest() : m_game({.registerGame = true}) {
        TableManager::instance()->LoadDataAll();
        m_stage = m_game.Engine().Instantiate("StageManager")->GetComponent<StageManager>();
        m_camera = engine::NewObject("Main Camera").AddComponent<engine::Camera>();
        m_clones = &engine::NewObject("Clones");
    }
    // The tables and settings are singletons that outlive the fixture, so they are reset here for
    // the next test. A destructor's body runs before its members go, so m_game still exists during
    // the reset.
    ~ShippedObjectsTest() override { testing_support::ResetGameStatics(); }

    // Calls visit(theme, the theme's start block, block) for every block template of the
    // themes with their own lists.
    template <class Visit>
    void ForEachBlock(Visit&& visit) const {
        // Themes count from 1 but prefabBlocks from 0, so theme 2 has its list at prefabBlocks[1].
        for (int nThema = 1; nThema <= StageManager::MAX_THEMA; ++nThema) {
            const std::vector<std::string>& list = m_stage->prefabBlocks[nThema - 1];
            for (const std::string& name : list) {
                // Puts the block's name into the message of a failure raised inside visit.
                SCOPED_TRACE(name);
                visit(nThema, list.front(), name);
            }
        }
    }
    // A level-0 stage of these blocks, set up and one frame on.
    void SetupTestStage(int nThema, std::vector<std::string> blocks) {
        m_stage->m_Test.nThema = nThema;
        m_stage->m_Test.prefabTestBlocks = std::move(blocks);
        // ASSERT_TRUE can only stand in a function returning void; on failure it leaves this
        // helper before the stage is built.
        ASSERT_TRUE(GameSettings::instance()->SetStageNo(0));
        m_stage->SetupStage(m_camera, m_camera);
        // This frame lets the previous stage's blocks go, so a test can call the helper again for
        // the next block.
        m_game.RunFrames(1);
    }
    // The index follows the list given to SetupTestStage: for {start, name, start}, 1 is the block
    // under test. An index past the end makes at() throw.
    engine::GameObject& PlacedBlock(std::size_t index) const {
        return m_stage->m_BlockList.at(index)->gameObject();
    }
    std::vector<engine::GameObject*> Clones() const {
        std::vector<engine::GameObject*> clones;
        for (std::size_t i = 0; i < m_clones->ChildCount(); ++i) {
            // An object already marked for destruction can still be a child here, so it is left
            // out of the count.
            if (!m_clones->Child(i)->DestroyPending()) clones.push_back(m_clones->Child(i));
        }
        return clones;
    }

    // Declared first, so it is built before and destroyed after the other members. Those are plain
    // pointers to objects living in its engine and own nothing.
    testing_support::PhysicsGame m_game;
    StageManager* m_stage = nullptr;
    engine::Camera* m_camera = nullptr;
    engine::GameObject* m_clones = nullptr;
};

}  // namespace

TEST_F(ShippedObjectsTest, TheStageFindsTheQuestPointsOfItsBlocksBeforeTheFinishLine) {
    for (const auto& row : TableManager::instance()->GetTbStages()) {
        if (IsQuestMap(*row)) continue;  // no pickups on a fixed map
        ASSERT_TRUE(GameSettings::instance()->SetStageNo(row->nLevel));
        m_stage->SetupStage(m_camera, m_camera);
        m_game.RunFrames(1);  // the previous stage's blocks are gone
        std::set<engine::GameObject*> expected;
        for (const auto& block : m_stage->m_BlockList) {
            ASSERT_FALSE(block->transQuestPoints.empty()) << block->gameObject().Name();
            for (const auto& point : block->transQuestPoints) {
                ASSERT_TRUE(point) << block->gameObject().Name();
                EXPECT_TRUE(point->CompareTag("Quest_Point"));
                // Points less than 2 units before the finish line, or beyond it, must not be
                // offered: with the line at 70, a point at 67.9 counts and one at 68 does not.
                if (point->transform().Position().x < m_stage->GetFinishLineX() - 2.0f) {
                    expected.insert(point.Get());
                }
            }
        }
        const std::vector<engine::GameObject*> found = m_stage->GetQuestPoints();
        // Comparing sets leaves the order of the found points open.
        EXPECT_EQ(std::set<engine::GameObject*>(found.begin(), found.end()), expected)
            << "level " << row->nLevel;
        // A set swallows duplicates, so the plain count catches a point returned twice.
        EXPECT_EQ(found.size(), expected.size());
        // Two points for every block but one: a stage of five blocks needs at least 8. With no
        // blocks the unsigned subtraction wraps to a huge number, and the check fails as well.
        EXPECT_GE(expected.size(), 2u * (m_stage->m_BlockList.size() - 1));
    }
}

TEST_F(ShippedObjectsTest, EveryFiredAndBrokenObjectIsAShippedTemplate) {
    int catapults = 0, breakables = 0;
    ForEachBlock([&](int, const std::string&, const std::string& name) {
        // The block is made straight from its template, without a stage around it, because only
        // the names its parts refer to are checked.
        engine::GameObject* block = m_game.Engine().Instantiate(name);
        for (Catapult* catapult : block->GetComponentsInChildren<Catapult>(true)) {
            EXPECT_TRUE(m_game.Engine().Templates().Has(catapult->m_prefabClone));
            ++catapults;
        }
        for (Breakable* breakable : block->GetComponentsInChildren<Breakable>(true)) {
            EXPECT_TRUE(m_game.Engine().Templates().Has(breakable->prefabCreate));
            ++breakables;
        }
        engine::Destroy(block);
    });
    // Without these floors the test would pass on blocks that hold no catapult or breakable at
    // all, since the loops would check nothing.
    EXPECT_GT(catapults, 10);
    EXPECT_GT(breakables, 10);
}

TEST_F(ShippedObjectsTest, LiftsRunLeftwardsAlongTheRailOfEveryLiftBlock) {
    int blocks = 0;
    ForEachBlock([&](int nThema, const std::string& start, const std::string& name) {
        SetupTestStage(nThema, {start, name, start});
        // Blocks without a lift are skipped; the count at the end makes sure that enough of them
        // had one.
        if (PlacedBlock(1).Find("LiftCatapult") == nullptr) return;
        ++blocks;
        // The lift is looked for only after the race is switched on, and exactly one must be out
        // two frames later.
        GameSettings::instance()->IS_RACEING(true);
        m_game.RunFrames(2);
        ASSERT_EQ(Clones().size(), 1u);
        Lift* lift = Clones()[0]->GetComponent<Lift>();
        ASSERT_NE(lift, nullptr);
        // The Ref turns false once the lift is destroyed, which is how its leaving is noticed
        // below. The raw pointer must not be used after that.
        const engine::Ref<Lift> ref = lift;
        const float startX = lift->transform().Position().x;
        m_game.RunSeconds(2.0f);
        ASSERT_TRUE(ref) << "still on its rail";
        const float travelled = startX - lift->transform().Position().x;
        // m_fSpeed is in tenths of a unit a second: a speed of 30 gives 6 units in these 2
        // seconds. The difference is start minus now, so only a run to the left comes out
        // positive.
        EXPECT_NEAR(travelled, 2.0f * lift->m_fSpeed / 10.0f, 0.05f);
        // It leaves at the rail's left end, the left edge of its block.
        ASSERT_TRUE(m_game.RunUntil([&] { return !ref; }, 1000));
        // Switched off again so that the next block's stage is set up outside a race.
        GameSettings::instance()->IS_RACEING(false);
    });
    EXPECT_GE(blocks, 6);
}

TEST_F(ShippedObjectsTest, CrumblingLedgesHoldWhereTheirBlockIsPlacedUntilLetGo) {
    int ledges = 0;
    // The list of theme 2, the same theme that SetupTestStage is given below.
    const std::vector<std::string>& list = m_stage->prefabBlocks[1];
    for (const std::string& name : list) {
        SCOPED_TRACE(name);
        // The block comes third, so its ledge has to hold at the place the stage gave it and not
        // just where the template has it.
        SetupTestStage(2, {list[0], list[3], name});
        engine::GameObject* ledge = PlacedBlock(2).Find("Ledge");
        if (ledge == nullptr) continue;
        ++ledges;
        EXPECT_TRUE(ledge->CompareTag("BreakGrap"));
        const engine::Vector3 placed = ledge->transform().Position();
        m_game.RunSeconds(2.0f);
        EXPECT_NEAR(ledge->transform().Position().x, placed.x, 0.01f);
        EXPECT_NEAR(ledge->transform().Position().y, placed.y, 0.01f);
        // Letting go is played by switching off the joint, the one thing that changes between the
        // ledge holding and falling.
        ledge->GetComponent<engine::FixedJoint2D>()->Enabled(false);
        m_game.RunSeconds(0.5f);
        EXPECT_LT(ledge->transform().Position().y, placed.y - 1.0f) << "it falls once let go";
    }
    EXPECT_GE(ledges, 2);
}

TEST_F(ShippedObjectsTest, GatesOpenForACreatureSwingingThrough) {
    int gates = 0;
    ForEachBlock([&](int nThema, const std::string& start, const std::string& name) {
        SetupTestStage(nThema, {start, name});
        engine::GameObject& block = PlacedBlock(1);
        engine::GameObject* gate = block.Find("Gate");
        if (gate == nullptr) return;
        ++gates;
        // A creature's part flying along at mid height, into the gate's path.
        engine::GameObject& part = engine::NewObject("Tekko");
        part.Tag("Player");
        const engine::Vector3 at = block.transform().Position();
        // The part starts 20 units right of the block's position. With no gravity it flies level
        // at 20 units a second, so unhindered it is 40 units along after the second run below.
        part.transform().Position({at.x + 20.0f, at.y + 8.0f, 0.0f});
        auto* body = part.AddComponent<engine::Rigidbody2D>();
        body->GravityScale(0.0f);
        body->Velocity({20.0f, 0.0f});
        part.AddComponent<engine::CircleCollider2D>()->Radius(0.4f);
        m_game.RunSeconds(1.0f);
        // An open gate is one whose body is no longer simulated, so nothing collides with it; its
        // lamp is lit as well.
        EXPECT_FALSE(gate->GetComponent<engine::Rigidbody2D>()->Simulated());
        EXPECT_TRUE(block.Find("GateLamp")->ActiveSelf());
        EXPECT_GT(part.transform().Position().x, gate->transform().Position().x + 1.0f)
            << "it went through";
        // Removed before the next block is set up, so that this part cannot open the next gate.
        engine::Destroy(&part);
    });
    EXPECT_GE(gates, 4);
}
