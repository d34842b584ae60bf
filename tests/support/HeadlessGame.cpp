/*
 * Builds an engine on a stepped clock and a private data folder, and removes the folder after the
 * engine is gone. The game's statics outlive any one engine, so they are reset before each new one
 * is built.
 */
#include "support/HeadlessGame.h"

#include <unistd.h>

#include <filesystem>

#include "app/GameContent.h"
#include "app/Global.h"
#include "engine/core/Resources.h"
#include "modes/GameSettings.h"
#include "ranking/gRankManager.h"

namespace testing_support {

HeadlessGame::HeadlessGame(HeadlessOptions options) {
    ResetGameStatics();
    engine::Resources::Root(TEKKO_RESOURCE_DIR);
    engine::EngineSettings settings;
    // The settings take ownership of the clock, so the plain pointer for Clock() is taken first.
    auto clock = std::make_unique<engine::SteppedWallClock>(1'800'000'000.0);
    m_clock = clock.get();
    settings.clock = std::move(clock);
    settings.device.platform = options.platform;
    settings.device.screenWidth = options.screenWidth;
    settings.device.screenHeight = options.screenHeight;
    settings.device.systemLanguage = options.systemLanguage;
    // Each game gets a data folder of its own, removed with it.
    static int s_nGames = 0;
    // The process id keeps parallel test programs apart and the counter keeps games within one
    // program apart. A folder left by an earlier process with the same id is emptied first.
    m_dataPath = ::testing::TempDir() + "tekko-test-" + std::to_string(::getpid()) + "-" +
                 std::to_string(++s_nGames);
    std::filesystem::remove_all(m_dataPath);
    std::filesystem::create_directories(m_dataPath);
    settings.device.persistentDataPath = m_dataPath;
    m_engine = std::make_unique<engine::Engine>(std::move(settings));
    if (options.registerGame) RegisterGameContent(*m_engine);
}

HeadlessGame::~HeadlessGame() {
    // Members would be destroyed only after this body, so the engine is reset by hand before its
    // folder goes. The error code overload keeps a failed removal from throwing out of a
    // destructor.
    m_engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_dataPath, ec);
}

void ResetGameStatics() {
    Global::ScaleFactor_Height = 0.0f;
    Global::ScaleFactor_Width = 0.0f;
    Global::IS_ADMIN_VIEW = false;
    Global::LANG_CODE = "English";
    gRankManager::WEEKLY_LAST_RANK_DISABLE = false;
    GameSettings::WEEK_OF_YEAR(0);
}

}  // namespace testing_support
