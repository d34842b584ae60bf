// Every shipped stage assembles from the shipped blocks without a warning, and every block
// number of the tables has its template. The quests' fixed maps have tests of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "QuestMapRows.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "modes/GameSettings.h"
#include "stage/BackGround.h"
#include "stage/Block.h"
#include "stage/StageManager.h"
#include "support/PhysicsGame.h"
#include "tables/TableManager.h"

// Drives the shipped tables and block templates through the stage code and the command line tool.
// The tests that need a game load the tables into the TableManager singleton, instantiate one
// StageManager, then build course after course on it and read its block lists, the captured log or
// physics rays. The singletons outlive each game, so these tests end with ResetGameStatics. The
// tool tests start TEKKO_TOOL_PATH as a separate program and judge it by its exit code, its output
// and the files it leaves.
TEST(ShippedStages, EveryStageAssemblesWithoutWarnings) {
    testing_support::PhysicsGame game({.registerGame = true});
    TableManager::instance()->LoadDataAll();
    StageManager* stage = game.Engine().Instantiate("StageManager")->GetComponent<StageManager>();
    engine::GameObject& cameraObject = engine::NewObject("Main Camera");
    auto* camera = cameraObject.AddComponent<engine::Camera>();
    const auto& stages = TableManager::instance()->GetTbStages();
    std::size_t nQuestMaps = 0;
    for (const auto& row : stages) {
        if (IsQuestMap(*row)) {
            ++nQuestMaps;
            continue;
        }
        engine::LogCapture log;
        ASSERT_TRUE(GameSettings::instance()->SetStageNo(row->nLevel));
        stage->SetupStage(camera, camera);
        int nSlots = 0;
        // A zero in nBlocks is an empty slot: a row of 101, 0, 102 expects two blocks. A block
        // whose template is missing is left out of m_BlockList, so the sizes would then differ.
        for (int n : row->nBlocks) nSlots += n != 0 ? 1 : 0;
        EXPECT_EQ(static_cast<int>(stage->m_BlockList.size()), nSlots) << row->nLevel;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << row->nLevel;
        ASSERT_TRUE(stage->m_objBackGround) << row->nLevel;
        auto* background = stage->m_objBackGround->GetComponent<BackGround>();
        ASSERT_NE(background, nullptr);
        EXPECT_GE(background->paramBackGround.size(), 3u);
        EXPECT_EQ(background->player.Get(), &cameraObject);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << row->nLevel;
        // The log counts were read before this frame, so what the frame itself logs is not judged.
        game.RunFrames(1);
    }
    // The table holds 106 rows in all, 3 of them quest maps; adding a stage means changing these
    // totals.
    EXPECT_EQ(stages.size() - nQuestMaps, 96u + 7u);
    EXPECT_EQ(nQuestMaps, 3u);
    testing_support::ResetGameStatics();
}

TEST(ShippedStages, EveryRandomListOfEveryThemeBuildsWhole) {
    testing_support::PhysicsGame game({.registerGame = true});
    TableManager::instance()->LoadDataAll();
    StageManager* stage = game.Engine().Instantiate("StageManager")->GetComponent<StageManager>();
    for (int nThema = 1; nThema <= StageManager::MAX_THEMA; ++nThema) {
        for (int nGrade = 0; nGrade <= 8; ++nGrade) {
            engine::LogCapture log;  // a trap code that does not fit its block is an error
            stage->GetRandomBlockList(nThema, nGrade, 6);
            stage->ClearStage(true);
            stage->BuildRandomBlocks(nThema);
            // The sizes are compared with each other and not with the 6 asked for, because a
            // chain's sub blocks can make the drawn list longer.
            EXPECT_EQ(stage->m_BlockList.size(), stage->m_pBlockList.size())
                << nThema << " " << nGrade;
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << nThema << " " << nGrade;
            game.RunFrames(1);
        }
    }
    testing_support::ResetGameStatics();
}

TEST(ShippedStages, TablesCheckFindsEveryBlockTemplateAndMissesARemovedOne) {
    const std::string tool = TEKKO_TOOL_PATH;
    EXPECT_EQ(std::system((tool + " tables check > /dev/null").c_str()), 0);
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "tekko_stage_check";
    fs::remove_all(dir);
    // fs::copy does not create missing parent folders, so Prefabs must exist before its Block
    // folder is copied in.
    fs::create_directories(dir / "Prefabs");
    fs::copy(TEKKO_RESOURCE_DIR "/Table", dir / "Table", fs::copy_options::recursive);
    fs::copy(TEKKO_RESOURCE_DIR "/Prefabs/Block", dir / "Prefabs/Block",
             fs::copy_options::recursive);
    fs::remove(dir / "Prefabs/Block/Block_203.xml");
    // A pipeline returns the status of its last command, here grep, so this run proves only that
    // the message is on standard output. The tool's own exit code needs the second run below.
    const int rc = std::system((tool + " tables check --resources " + dir.string() +
                                " | grep -q 'block 203 has number 203'")
                                   .c_str());
    EXPECT_EQ(rc, 0);
    EXPECT_NE(
        std::system((tool + " tables check --resources " + dir.string() + " > /dev/null").c_str()),
        0);
    fs::remove_all(dir);
}

TEST(ShippedStages, StageRenderSavesAPictureAndRefusesAnUnknownLevel) {
    namespace fs = std::filesystem;
    const std::string tool = TEKKO_TOOL_PATH;
    const fs::path file = fs::temp_directory_path() / "tekko_stage_render.png";
    fs::remove(file);
    EXPECT_EQ(
        std::system((tool + " stage render --level 6 " + file.string() + " > /dev/null").c_str()),
        0);
    EXPECT_GT(fs::file_size(file), 100u);
    // Removed again so that the last check can tell that the refused run wrote no picture.
    fs::remove(file);
    EXPECT_NE(
        std::system(
            (tool + " stage render --level 999 " + file.string() + " > /dev/null 2>&1").c_str()),
        0);
    EXPECT_FALSE(fs::exists(file));
}

// The rope flies 35 degrees forward of straight up and fastens to the first "Grap" collider
// on its line. Along every stage, wherever the creature swings, a shot fastens within a
// few units of flight. (The jump quests' maps end their holds on purpose.)
TEST(ShippedStages, TheRopeFindsAHoldAlongEveryStage) {
    testing_support::PhysicsGame game({.registerGame = true});
    TableManager::instance()->LoadDataAll();
    StageManager* stage = game.Engine().Instantiate("StageManager")->GetComponent<StageManager>();
    auto* camera = engine::NewObject("Main Camera").AddComponent<engine::Camera>();
    const float angle = 35.0f * 3.14159265f / 180.0f;
    // The angle is measured from straight up, so the sine gives x and the cosine y: about (0.57,
    // 0.82).
    const engine::Vector2 dir{std::sin(angle), std::cos(angle)};
    const int mask = engine::LayerMask::GetMask("Grap");
    constexpr float kFlight = 4.0f;  // how far the creature may fly before it must hook
    for (const auto& row : TableManager::instance()->GetTbStages()) {
        if (IsQuestMap(*row)) continue;
        ASSERT_TRUE(GameSettings::instance()->SetStageNo(row->nLevel));
        stage->SetupStage(camera, camera);
        game.RunFrames(1);
        int misses = 0;
        for (const auto& block : stage->m_BlockList) {
            const engine::Vector3 at = block->gameObject().transform().Position();
            for (float x = 0.0f; x < StageManager::BLOCK_SIZE; x += 1.0f) {
                // With blocks at 15, 55 and 95 and the finish line at 110, the last block is
                // sampled only for x from 0 to 15.
                if (at.x + x > stage->GetFinishLineX()) break;  // the run is over
                // The floor is taken as a straight slope from the block's start to its end height:
                // halfway along a block that ends 3 higher it is 1.5 above at.y.
                const float floor = at.y + block->m_Height_End * x / StageManager::BLOCK_SIZE;
                bool hooked = false;
                // Up to five shots from 5 units above the floor, at 0, 1, 2, 3 and 4 units further
                // on; the first hit ends the search.
                for (float fly = 0.0f; fly <= kFlight && !hooked; fly += 1.0f) {
                    hooked = static_cast<bool>(engine::Physics2D::Raycast(
                        {at.x + x + fly, floor + 5.0f}, dir, engine::Physics2D::kInfinity, mask));
                }
                misses += hooked ? 0 : 1;
            }
        }
        EXPECT_EQ(misses, 0) << "level " << row->nLevel;
    }
    testing_support::ResetGameStatics();
}
