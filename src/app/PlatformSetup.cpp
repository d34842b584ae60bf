#include "app/PlatformSetup.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "platform/LocalGameServices.h"
#include "platform/PlatformServices.h"
#include "ranking/GameServiceManager.h"
#include "ranking/gRankManager.h"
#include "services/CloudManager.h"
#include "services/RemoteManager.h"

namespace {

std::string BaseDataPath(const LaunchOptions& options) {
    return options.dataPath.empty() ? engine::DefaultPersistentDataPath() : options.dataPath;
}

// $XDG_CONFIG_HOME/tekko, else ~/.config/tekko; a run given its own data folder keeps its
// config there too, so that it does not depend on the user's settings.
std::string ConfigPath(const LaunchOptions& options) {
    if (!options.dataPath.empty()) return options.dataPath + "/config";
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        return std::string(xdg) + "/tekko";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.config/tekko";
}

// What the game-services side sets up: every board the game opens, with its order.
void RegisterLocalBoards() {
    auto* local =
        dynamic_cast<platform::LocalGameServices*>(&platform::PlatformServices::Get().Games());
    if (local != nullptr) local->RegisterBoards(gRankManager::instance()->BoardOrders());
}

}  // namespace

std::string ProfileDataFolder(const LaunchOptions& options) {
    const std::string base = BaseDataPath(options);
    return options.profile.empty() ? base : base + "/profiles/" + options.profile;
}

// Every profile shares the leaderboards file of the base data folder.
PlatformSetup::PlatformSetup(engine::Engine& engine, const LaunchOptions& options)
    : m_boards(GameServiceManager::ActionServiceConnected, RegisterLocalBoards) {
    platform::PlatformConfig config;
    config.dataFolder = engine.Device().persistentDataPath;
    config.configFolder = ConfigPath(options);
    config.boardsFile = BaseDataPath(options) + "/leaderboards.sqlite";
    config.profile = options.profile;
    config.LoadFile(config.configFolder + "/platform.json");
    if (!options.matchmakerUrl.empty()) config.matchmakerUrl = options.matchmakerUrl;
    if (!options.servicesUrl.empty()) config.servicesUrl = options.servicesUrl;
    config.showAdCards = !options.headless;
    platform::PlatformServices::Get().Configure(std::move(config));
}

void PlatformSetup::StartManagers() {
    GameServiceManager::instance();
    gRankManager::instance();
    CloudManager::instance();
    RemoteManager::instance();
}
