/*
 * Creates the outside services lazily: a getter makes its service the first time it is asked, from
 * a config whose empty paths are filled in just before first use. Reset drops the services in a
 * fixed order and serves both Configure and the destructor; after a Configure the getters build
 * new ones. The dispatcher is registered with the engine for the whole life of the object, so it
 * stays in place across a Configure.
 */
#include "platform/PlatformServices.h"

#include "engine/core/Device.h"
#include "engine/core/Resources.h"
#include "platform/LocalAdsService.h"
#include "platform/LocalAnalytics.h"
#include "platform/LocalCloudStorage.h"
#include "platform/LocalDeviceFacts.h"
#include "platform/LocalGameServices.h"
#include "platform/LocalRemoteSettings.h"
#include "platform/LocalVideoAdsService.h"
#include "platform/RemoteGameServices.h"

namespace platform {

PlatformServices::PlatformServices() : m_engine(&engine::Engine::Current()) {
    m_engine->AddSystem(m_dispatcher);
}

PlatformServices::~PlatformServices() {
    Reset();
    m_engine->RemoveSystem(m_dispatcher);
}

PlatformServices& PlatformServices::Get() {
    return engine::Engine::Current().Service<PlatformServices>();
}

void PlatformServices::Reset() {
    // Workers are joined here, while the dispatcher they post to still exists.
    m_cloud.reset();
    m_video.reset();
    m_ads.reset();
    m_games.reset();
    m_remote.reset();
    m_analytics.reset();
    m_device.reset();
}

// References taken from the getters before this call dangle afterwards, and implementations put in
// through the setters are dropped too.
void PlatformServices::Configure(PlatformConfig config) {
    Reset();
    m_config = std::move(config);
    m_bResolved = false;
}

void PlatformServices::ResolveConfig() {
    if (m_bResolved) return;
    m_bResolved = true;
    // Filled fields are left alone. dataFolder comes first because configFolder and boardsFile
    // build on it: "/d" gives "/d/config" and "/d/leaderboards.sqlite".
    PlatformConfig& c = m_config;
    if (c.dataFolder.empty()) c.dataFolder = engine::Application::PersistentDataPath();
    if (c.configFolder.empty()) c.configFolder = c.dataFolder + "/config";
    if (c.boardsFile.empty()) c.boardsFile = c.dataFolder + "/leaderboards.sqlite";
    if (c.bucketFolder.empty()) c.bucketFolder = engine::Resources::Root() + "/Cloud";
    if (c.remoteDefaultsFile.empty()) {
        c.remoteDefaultsFile = engine::Resources::Root() + "/Services/remote.json";
    }
}

const PlatformConfig& PlatformServices::Config() {
    ResolveConfig();
    return m_config;
}

GameServices& PlatformServices::Games() {
    // Device() is made on the way if needed, since the remote services take its id. A servicesUrl
    // that turns out unusable still leaves m_games set, so the local services do not step in for
    // it.
    if (!m_games && !Config().servicesUrl.empty()) {
        m_games = std::make_unique<RemoteGameServices>(Config(), m_dispatcher, Device().DeviceId());
    }
    if (!m_games) m_games = std::make_unique<LocalGameServices>(Config(), m_dispatcher);
    return *m_games;
}

AdsService& PlatformServices::Ads() {
    if (!m_ads) m_ads = std::make_unique<LocalAdsService>(Config(), m_dispatcher);
    return *m_ads;
}

VideoAdsService& PlatformServices::VideoAds() {
    if (!m_video) m_video = std::make_unique<LocalVideoAdsService>(Config(), m_dispatcher);
    return *m_video;
}

RemoteSettings& PlatformServices::Remote() {
    if (!m_remote) {
        m_remote = std::make_unique<LocalRemoteSettings>(
            std::vector<std::string>{Config().remoteDefaultsFile,
                                     Config().configFolder + "/remote.json"},
            m_dispatcher);
    }
    return *m_remote;
}

Analytics& PlatformServices::AnalyticsEvents() {
    if (!m_analytics) {
        m_analytics = std::make_unique<LocalAnalytics>(Config().dataFolder + "/analytics.jsonl");
    }
    return *m_analytics;
}

CloudStorage& PlatformServices::Cloud() {
    if (!m_cloud) m_cloud = std::make_unique<LocalCloudStorage>(Config().bucketFolder);
    return *m_cloud;
}

DeviceFacts& PlatformServices::Device() {
    if (!m_device) m_device = std::make_unique<LocalDeviceFacts>(Config());
    return *m_device;
}

}  // namespace platform
