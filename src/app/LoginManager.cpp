/*
 * Takes the game from its start scene to the lobby or straight into play. Awake prepares the
 * screen and the stored build number; Start then checks the settings and picks the next scene.
 * When DIRECT_PLAY is set, its stage is selected through the shared GameSettings or QuestManager
 * before the scene changes. A direct start that fails returns before any scene change, which lets
 * Start fall back to the lobby.
 */
#include "app/LoginManager.h"

#include "app/CommonManager.h"
#include "app/Define.h"
#include "app/Global.h"
#include "data/PrefsManager.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "modes/QuestManager.h"

void LoginManager::Awake() {
    SceneSingleton<LoginManager>::Awake();
    engine::Screen::NeverSleep();
    SetResolution();

    PrefsManager* prefs = PrefsManager::instance();
    // Written only while the stored number is 0, so later builds leave the first one in place.
    if (prefs->INSTALL_APK_VERSION() == 0) prefs->INSTALL_APK_VERSION(Define::BUNDLE_VERSION);
}

void LoginManager::Start() {
    Global::instance()->CheckInitSetting();
    if (DIRECT_PLAY && StartDirectPlay(*DIRECT_PLAY)) return;
    CommonManager::instance()->ChangeScene("Lobby");
}

bool LoginManager::StartDirectPlay(const cDirectPlay& play) {
    GameSettings* settings = GameSettings::instance();
    bool bOk = false;
    // In Quest mode nStageNo holds a step rather than a stage, so it must not reach SetStageNo.
    if (play.eMode == GameMode::Quest) return StartDirectQuest(play.nStageNo);
    if (play.eMode == GameMode::Weekly) {
        // The week is taken from the wall clock and stored before the weekly stage is chosen;
        // play.nStageNo plays no part in this mode.
        GameSettings::WEEK_OF_YEAR(GameSettings::WeekOfYear(engine::Time::WallNow()));
        bOk = settings->SetWeeklyCurStageNo();
        GameSettings::eLobbyReturnMode = eLobbyPanel::Weekly;
    } else {
        bOk = settings->SetStageNo(play.nStageNo);
        GameSettings::eLobbyReturnMode = eLobbyPanel::Level;
    }
    if (!bOk) {
        // A weekly start has no stage number of its own to report, so the settings' current one is
        // logged.
        engine::Log::Error("# The stage table has no stage {0} to start with",
                           play.eMode == GameMode::Weekly ? settings->STAGE_NO() : play.nStageNo);
        return false;
    }
    CommonManager::instance()->ChangeGameScene(play.eMode);
    return true;
}

void LoginManager::SetResolution() {
    using engine::Application;
    using engine::RuntimePlatform;
    using engine::Screen;

    if (Application::Platform() == RuntimePlatform::Android) {
        Screen::NeverSleep();
        float height = Define::SCREEN_HEIGHT;
        float width = Define::SCREEN_WIDTH;
        // With either scale factor above 1 the design size is kept on one axis and the other is
        // worked out from the A:B ratio of height to width. Otherwise the screen's own width is
        // kept and the height made 16:9: 1280 wide gives 720.
        if (Global::ScaleFactor_Height > 1.0f || Global::ScaleFactor_Width > 1.0f) {
            if (Global::ScaleFactor_Height < Global::ScaleFactor_Width) {
                width = height * Define::SCREEN_RATIO_B / Define::SCREEN_RATIO_A;
            } else {
                height = width * Define::SCREEN_RATIO_A / Define::SCREEN_RATIO_B;
            }
        } else {
            width = static_cast<float>(Screen::Width());
            height = width * 9.0f / 16.0f;
        }
        engine::Log::Debug("> change resolution : {} x {} -> {} x {}", Screen::Width(),
                           Screen::Height(), width, height);
        // The casts cut off fractions: a width of 1366 gives a height of 768.375, which becomes
        // 768.
        Screen::SetResolution(static_cast<int>(width), static_cast<int>(height), true);
    } else if (Application::Platform() == RuntimePlatform::Desktop) {
        // The desktop window has opened at the size the player left it at, or one that
        // suits the desktop; it keeps that size.
        engine::Log::Debug("> resolution : {} x {}", Screen::Width(), Screen::Height());
    }
}

bool LoginManager::StartDirectQuest(int nStep) {
    QuestManager* quest = QuestManager::instance();
    // Done before the check below, so that the check judges the step asked for and not the one
    // stored earlier. 0 leaves the stored step alone.
    if (nStep != 0) quest->nQUEST_STEP(nStep);
    if (quest->IS_MAX_STEP()) {
        engine::Log::Error("# Every quest step is done; there is no quest to start");
        return false;
    }
    GameSettings::eLobbyReturnMode = eLobbyPanel::Home;
    CommonManager::instance()->ChangeGameScene(GameMode::Quest);
    return true;
}
