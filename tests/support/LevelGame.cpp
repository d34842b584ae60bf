/*
 * Prepares the shared managers, loads the level scene on top of them and drives its races by
 * setting the clock. The order in the constructor matters: tables, player data, mode and stage are
 * in place before the scene loads and sets up its first attempt. Race times are measured from
 * m_tStart, which RaceFor records, so RaceOnTo needs a RaceFor before it.
 */
#include "support/LevelGame.h"

#include "app/Global.h"
#include "data/DataManager.h"
#include "data/PrefsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "platform/PlatformServices.h"
#include "ranking/GameServiceManager.h"
#include "ranking/gRankManager.h"
#include "tables/TableManager.h"

namespace testing_support {

LevelGame::LevelGame(LevelGameOptions options) {
    platform::PlatformServices::Get().Configure({});
    Global::instance()->CheckInitSetting();
    {
        // Only the stage and character tables are replaced; the others are left empty.
        engine::LogCapture quiet;
        // The resource root points at the fixtures only while the tables load; the scene then
        // finds the shipped resources again.
        engine::Resources::Root(std::string(TEKKO_TEST_FIXTURES) + "/game");
        TableManager::instance()->LoadDataAll();
        engine::Resources::Root(TEKKO_RESOURCE_DIR);
    }
    DataManager* data = DataManager::instance();
    data->LEVEL(options.nLevel);
    data->GOLD(options.nGold);
    PrefsManager::ADS_POINT(options.nAdsPoint);
    GameSettings* settings = GameSettings::instance();
    settings->SetMode(options.eMode);
    EXPECT_TRUE(settings->SetStageNo(options.nStageNo)) << options.nStageNo;

    if (options.bSignIn) {
        GameServiceManager::instance();
        m_game.RunFrames(2);  // sign-in asked, then answered
        Services().RegisterBoards(gRankManager::instance()->BoardOrders());
    }
    Global::IS_ADMIN_VIEW = options.bAdminView;
    m_game.Engine().LoadSceneNow("Game");
    m_game.RunFrames(1);  // the first attempt is set up
}

platform::LocalGameServices& LevelGame::Services() {
    // The cast to a reference throws std::bad_cast if the configured games service is of another
    // kind.
    return dynamic_cast<platform::LocalGameServices&>(platform::PlatformServices::Get().Games());
}

void LevelGame::RaceFor(float fSeconds) {
    m_tStart = m_game.Clock().Now();
    Scene().StartRace();
    RaceOnTo(fSeconds);
}

// The time counts from the start of the race, not from the last call: RaceFor(10) and then
// RaceOnTo(12) ends at 12 seconds, not 22.
void LevelGame::RaceOnTo(float fSeconds) {
    // A frame of no length, so that the clock reads exactly what was set.
    m_game.Clock().Set(m_tStart + fSeconds);
    m_game.Engine().Frame(0.0);
}

void LevelGame::Finish(float fSeconds) {
    RaceFor(fSeconds);
    Scene().GoalPass();
    EXPECT_TRUE(RunUntilButtons());
}

// Only schedules the presses; frames must be run to play them. With nHold 5, nGap 3, nCount 2 and
// nFirstHold 10 from frame f, the presses fall on f and f + 13, the releases on f + 10 and f + 18.
void LevelGame::PressRhythm(int nHold, int nGap, int nCount, int nFirstHold) {
    int frame = m_player.NextFrame();
    for (int i = 0; i < nCount; ++i) {
        const int nHeld = i == 0 && nFirstHold > 0 ? nFirstHold : nHold;
        m_player.Script().Press(frame);
        m_player.Script().Release(frame + nHeld);
        frame += nHeld + nGap;
    }
}

void LevelGame::RunOutPresses() {
    while (m_player.Script().Remaining() > 0) m_game.RunFrames(1);
}

bool LevelGame::PlayOut() {
    // That is 2000 frames: 40 seconds at 50 frames a second.
    constexpr int kFrames = (30 + 10) * 50;  // the longest time limit of the fixture, and more
    return m_game.RunUntil(
        [this] { return Scene().STATUS() == GameState::End && !Scene().IS_BUTTONS_BLOCKED(); },
        kFrames);
}

bool LevelGame::RunUntilButtons(int maxFrames) {
    return m_game.RunUntil([this] { return !Scene().IS_BUTTONS_BLOCKED(); }, maxFrames);
}

}  // namespace testing_support
