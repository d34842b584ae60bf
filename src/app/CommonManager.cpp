/*
 * Moves the game between scenes and keeps the names of the last two loaded. Both ways of changing
 * scene end in LoadAndRecord, which shifts that history once the engine has accepted the load. The
 * scene tests ask the engine for the active scene instead, so until a pending load takes effect
 * they can still answer for the old one.
 */
#include "app/CommonManager.h"

#include "app/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/AdsManager.h"
#include "services/RemoteManager.h"

bool CommonManager::IS_LOBBY_SCENE() const {
    const std::string name = GetSceneName();
    return name == "Lobby" || name == "Special";
}

bool CommonManager::IS_MULTI_SCENE() const {
    return GetSceneName() == "Multi";
}

std::string CommonManager::GetSceneName() const {
    return engine::Engine::Current().ActiveScene().Name();
}

void CommonManager::ChangeScene(const std::string& strScene) {
    LoadAndRecord(strScene);
}

void CommonManager::ChangeGameScene(GameMode eMode) {
    AdsManager::instance()->HideBandBanner();
    HideRemotePanels();
    GameSettings::instance()->SetMode(eMode);
    SoundManager::instance()->StopBgm();
    LoadAndRecord(eMode == GameMode::Quest ? "Quest" : "Game");
}

void CommonManager::HideRemotePanels() {
    // The panels exist once the remote settings have been asked for; never made here.
    if (RemoteManager::HasInstance()) RemoteManager::instance()->HideRemotePanels();
}

void CommonManager::Exit() {
    engine::Log::Debug("> Exit");
    engine::Application::Quit();
}

void CommonManager::LoadAndRecord(const std::string& strScene) {
    if (!engine::Engine::Current().LoadScene(strScene)) return;
    // The older name must move first. Lobby followed by Game leaves "Lobby" and "Game"; loading
    // Game again leaves "Game" in both.
    strScenePrev = strSceneCur;
    strSceneCur = strScene;
}
