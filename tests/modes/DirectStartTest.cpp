// Opening the game straight into a play scene (tekko --level N, --weekly).
#include <gtest/gtest.h>

#include "app/GameContent.h"
#include "app/LoginManager.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "modes/GameScene.h"
#include "stage/StageManager.h"
#include "support/HeadlessGame.h"

namespace {

struct DirectStart {
    explicit DirectStart(LoginManager::cDirectPlay play) {
        LoginManager::DIRECT_PLAY = play;
        GameSettings::eLobbyReturnMode = eLobbyPanel::Home;
        game.Engine().LoadSceneNow(kStartSceneName);
        game.RunFrames(3);
    }
    ~DirectStart() {
        LoginManager::DIRECT_PLAY.reset();
        GameSettings::eLobbyReturnMode = eLobbyPanel::Home;
        GameSettings::WEEK_OF_YEAR(0);
    }
    std::string SceneName() { return game.Engine().ActiveScene().Name(); }

    testing_support::HeadlessGame game{{.registerGame = true}};
};

}  // namespace

TEST(DirectStart, ALevelOpensTheGameSceneAtThatStage) {
    DirectStart start({GameMode::Level, 12});
    EXPECT_EQ(start.SceneName(), "Game");
    GameSettings* settings = GameSettings::instance();
    EXPECT_EQ(settings->STAGE_NO(), 12);
    EXPECT_EQ(settings->GAME_MODE(), GameMode::Level);
    EXPECT_EQ(GameSettings::eLobbyReturnMode, eLobbyPanel::Level);
    // Started through the start scene, the level scene keeps the stage it was given.
    start.game.RunFrames(300);
    EXPECT_EQ(settings->STAGE_NO(), 12);
    EXPECT_EQ(GameScene::instance()->STATUS(), GameState::Ready);
}

TEST(DirectStart, TheWeeklyStageIsThisWeeks) {
    // The test clock stands on Friday 15 January 2027: week 3.
    DirectStart start({GameMode::Weekly, 0});
    EXPECT_EQ(start.SceneName(), "Game");
    EXPECT_EQ(GameSettings::WEEK_OF_YEAR(), 3);
    EXPECT_EQ(GameSettings::instance()->STAGE_NO(), 203);
    EXPECT_EQ(GameSettings::instance()->GAME_MODE(), GameMode::Weekly);
    EXPECT_EQ(GameSettings::eLobbyReturnMode, eLobbyPanel::Weekly);
}

TEST(DirectStart, AStageTheTableLacksOpensTheLobby) {
    engine::LogCapture log;
    DirectStart start({GameMode::Level, 97});
    EXPECT_EQ(start.SceneName(), "Lobby");
    EXPECT_TRUE(log.Contains("# The stage table has no stage 97 to start with"));
}

// Loaded on its own, not through the start scene, the level scene plays the stage the level
// list played last, no further than the player has come: a stage of blocks, never an empty one.
TEST(DirectStart, TheGameSceneLoadedOnItsOwnPlaysTheStageLastPlayed) {
    struct Case {
        int nReached;
        int nLast;
        int nPlayed;
    };
    for (const Case c : {Case{9, 7, 7}, Case{9, 30, 9}, Case{1, 1, 1}}) {
        SCOPED_TRACE(c.nLast);
        testing_support::HeadlessGame game{{.registerGame = true}};
        PrefsManager::DB_LEVEL(c.nReached);
        PrefsManager::LAST_LEVEL_STAGE(c.nLast);
        game.Engine().LoadSceneNow("Game");
        game.RunFrames(300);
        EXPECT_EQ(game.Engine().ActiveScene().Name(), "Game");
        EXPECT_EQ(GameSettings::instance()->STAGE_NO(), c.nPlayed);
        EXPECT_EQ(GameSettings::instance()->GAME_MODE(), GameMode::Level);
        EXPECT_FALSE(StageManager::instance()->m_BlockList.empty());
        EXPECT_EQ(GameScene::instance()->STATUS(), GameState::Ready);
    }
}

TEST(DirectStart, TheGameSceneLoadedOnItsOwnWithoutAStageGoesToTheLobby) {
    testing_support::HeadlessGame game{{.registerGame = true}};
    engine::Resources::Root(std::string(TEKKO_TEST_FIXTURES) + "/tables/nested");  // no stages
    engine::LogCapture log;
    game.Engine().LoadSceneNow("Game");
    game.RunFrames(3);
    EXPECT_EQ(game.Engine().ActiveScene().Name(), "Lobby");
    EXPECT_TRUE(log.Contains("# Invalid Stage No : 1"));
}
