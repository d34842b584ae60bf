#include "support/HeadlessGame.h"

#include "app/GameContent.h"
#include "app/Global.h"
#include "engine/core/Resources.h"

namespace testing_support {

HeadlessGame::HeadlessGame(HeadlessOptions options) {
    ResetGameStatics();
    engine::Resources::Root(TEKKO_RESOURCE_DIR);
    engine::EngineSettings settings;
    auto clock = std::make_unique<engine::SteppedWallClock>(1'800'000'000.0);
    m_clock = clock.get();
    settings.clock = std::move(clock);
    settings.device.platform = options.platform;
    settings.device.screenWidth = options.screenWidth;
    settings.device.screenHeight = options.screenHeight;
    settings.device.systemLanguage = options.systemLanguage;
    settings.device.persistentDataPath = ::testing::TempDir() + "tekko-test-data";
    m_engine = std::make_unique<engine::Engine>(std::move(settings));
    if (options.registerGame) RegisterGameContent(*m_engine);
}

HeadlessGame::~HeadlessGame() = default;

void ResetGameStatics() {
    Global::ScaleFactor_Height = 0.0f;
    Global::ScaleFactor_Width = 0.0f;
    Global::IS_ADMIN_VIEW = false;
    Global::LANG_CODE = "English";
}

}  // namespace testing_support
