// The block root: what a block template tells the stage assembly, and traps by trap string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature/CameraLimit.h"
#include "creature/CameraPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "stage/Block.h"
#include "support/HeadlessGame.h"

using engine::LogLevel;
using engine::Vector3;

namespace {

class BlockTest : public ::testing::Test {
  protected:
    // The resource root points at the block fixtures only while the templates load, then goes back
    // to its former value. The templates stay registered with the engine, so tests can instantiate
    // them afterwards.
    BlockTest() : m_game({.registerGame = true}) {
        const std::string saved = engine::Resources::Root();
        engine::Resources::Root(std::string(TEKKO_TEST_FIXTURES) + "/blocks");
        engine::TemplateLoader::LoadAll(m_game.Engine());
        engine::Resources::Root(saved);
    }

    // A block built in code with traps in the given states.
    Block& BlockWithTraps(const std::vector<bool>& states) {
        // Traps are added to objTraps in the order of the states, which is the order a trap string
        // addresses them in. They are children of the block, named Trap0, Trap1 and so on.
        engine::GameObject& root = engine::NewObject("Block_Code");
        auto* block = root.AddComponent<Block>();
        for (std::size_t i = 0; i < states.size(); ++i) {
            engine::GameObject& trap = engine::NewObject("Trap" + std::to_string(i), &root);
            trap.SetActive(states[i]);
            block->objTraps.emplace_back(&trap);
        }
        return *block;
    }
    // Reads the trap's own switch, not whether its parents are active. Every entry is
    // dereferenced, so this suits blocks from BlockWithTraps but not the template block, whose
    // second trap is empty.
    static std::vector<bool> States(const Block& block) {
        std::vector<bool> states;
        for (const auto& trap : block.objTraps) states.push_back(trap->ActiveSelf());
        return states;
    }

    testing_support::HeadlessGame m_game;
};

// Gives world positions in the order the limit holds its anchors, so a comparison checks both
// order and place.
std::vector<Vector3> Positions(const CameraLimit& limit) {
    std::vector<Vector3> positions;
    for (const auto& point : limit.GetAnchorPoints()) positions.push_back(point->position());
    return positions;
}

}  // namespace

TEST_F(BlockTest, TemplateCarriesJoinsCameraBandQuestPointsTrapsAndElectricLook) {
    // The capture starts before the template is instantiated, since the bad trap path is reported
    // during that call.
    engine::LogCapture log;
    engine::GameObject* root = m_game.Engine().Instantiate("Prefabs/Block/Block_Test");
    ASSERT_NE(root, nullptr);
    // The one deliberate fault of the fixture: a trap path that names nothing.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("field objTraps names no object \"Traps/Missing\""));
    // The root moves only after it was built, so the anchors checked below must follow it: a top
    // anchor at {0, 30} under the root reads as {55, 33}.
    root->transform().LocalPosition({55, 3, 0});

    const Block* block = root->GetComponent<Block>();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(root->Name(), "Block_Test");
    EXPECT_FLOAT_EQ(block->m_Height_Start, 1.5f);
    EXPECT_FLOAT_EQ(block->m_Height_End, -2.0f);
    ASSERT_TRUE(block->cameraLimitTop);
    ASSERT_TRUE(block->cameraLimitBottom);
    EXPECT_EQ(&block->cameraLimitTop->gameObject(), root->Find("LimitTop"));
    // Anchors in the order of the template, in world space.
    EXPECT_EQ(Positions(*block->cameraLimitTop),
              (std::vector<Vector3>{{55, 33, 0}, {75, 38, 0}, {95, 33, 0}}));
    EXPECT_EQ(Positions(*block->cameraLimitBottom),
              (std::vector<Vector3>{{55, -2, 0}, {95, -2, 0}}));

    // B stands before A here, so the points keep the order they were listed in and are not sorted
    // by name.
    ASSERT_EQ(block->transQuestPoints.size(), 2u);
    EXPECT_EQ(block->transQuestPoints[0].Get(), root->Find("Points/B"));
    EXPECT_EQ(block->transQuestPoints[1].Get(), root->Find("Points/A"));
    // The unknown trap keeps its place, so that character 2 still switches the gate.
    ASSERT_EQ(block->objTraps.size(), 3u);
    EXPECT_EQ(block->objTraps[0].Get(), root->Find("Traps/Saw"));
    EXPECT_FALSE(block->objTraps[1]);
    EXPECT_EQ(block->objTraps[2].Get(), root->Find("Traps/Gate"));

    EXPECT_EQ(block->objElectric.Get(), root->Find("Ground/Electric"));
    // The id is 0 until somebody sets it.
    EXPECT_EQ(block->BLOCK_ID(), 0);

    // The ground's collider and rail come from its outline.
    const auto* ground = root->Find("Ground");
    // Four corners give the collider four points but the rails five positions, one more to come
    // back to the first corner.
    EXPECT_EQ(ground->GetComponent<engine::PolygonCollider2D>()->Points().size(), 4u);
    EXPECT_EQ(ground->GetComponent<engine::LineRenderer>()->PositionCount(), 5);
    EXPECT_EQ(root->Find("Ground/Electric")->GetComponent<engine::LineRenderer>()->PositionCount(),
              5);

    auto* traps = root->GetComponent<Block>();
    // The 0 falls on the empty second entry, which must be passed over without an error; the third
    // character still reaches the gate.
    traps->SetTrap("101");
    EXPECT_TRUE(root->Find("Traps/Saw")->ActiveSelf());
    EXPECT_TRUE(root->Find("Traps/Gate")->ActiveSelf());
    // A string shorter than the list touches only the traps it has characters for, here the saw.
    traps->SetTrap("0");
    EXPECT_FALSE(root->Find("Traps/Saw")->ActiveSelf());
    // Still the single error from instantiating: neither trap string added one.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Character i switches trap i: 0 hides it and anything else shows it. A string longer than the
// list is refused as a whole, so "101" on two traps doesn't even show the first, and the error
// names the block. An empty string changes nothing and is no error.
TEST_F(BlockTest, TrapStringSwitchesTrapsByPlace) {
    struct Case {
        const char* what;
        std::vector<bool> before;
        const char* trap;
        std::vector<bool> after;
        bool error;
    };
    const Case cases[] = {
        {"101 on three traps", {true, true, true}, "101", {true, false, true}, false},
        {"101 on two traps is refused", {false, true}, "101", {false, true}, true},
        {"1 leaves the later traps alone", {false, false, true}, "1", {true, false, true}, false},
        {"any other character shows", {false, true, false}, "2x0", {true, true, false}, false},
        {"empty string", {false, true}, "", {false, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block& block = BlockWithTraps(c.before);
        // Begins after the block is built, so only what SetTrap logs is counted.
        engine::LogCapture log;
        block.SetTrap(c.trap);
        EXPECT_EQ(States(block), c.after);
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1 : 0);
        EXPECT_EQ(log.Contains("## ERROR : Block_Code"), c.error);
    }
}

// The block has a Ground child but nothing called Electric below it, so the reference stays empty
// without any need for the field to be set.
TEST_F(BlockTest, BlockWithoutElectricDescendantHasNoElectricLook) {
    engine::GameObject& root = engine::NewObject("Block_Plain");
    engine::NewObject("Ground", &root);
    auto* block = root.AddComponent<Block>();
    EXPECT_FALSE(block->objElectric);
    block->BLOCK_ID(412);
    EXPECT_EQ(block->BLOCK_ID(), 412);
}

TEST_F(BlockTest, LimitFieldNamingAnObjectWithoutALimitIsReported) {
    engine::LogCapture log;
    // Registers the template from text under a path, which Instantiate then uses like a loaded
    // one. The capture spans both calls, so the two errors are counted whichever call reports
    // them.
    ASSERT_TRUE(engine::TemplateLoader::Load(m_game.Engine(), "Prefabs/Block/Block_Bad", R"(
      <Object><Block cameraLimitTop="Ground" m_Height_End="nan"/><Object name="Ground"/></Object>)"));
    engine::GameObject* root = m_game.Engine().Instantiate("Prefabs/Block/Block_Bad");
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("cameraLimitTop names Ground, which has no CameraLimit"));
    EXPECT_TRUE(log.Contains("field m_Height_End: nan is not finite"));
    // A rejected field doesn't stop the block from being built: the reference stays empty and the
    // height keeps 0, not the nan from the template.
    EXPECT_FALSE(root->GetComponent<Block>()->cameraLimitTop);
    EXPECT_FLOAT_EQ(root->GetComponent<Block>()->m_Height_End, 0.0f);
}
