// The outside services of the running engine, each behind its interface: the local
// stand-ins unless others are put in their place. Made on first use from the engine's
// config (Configure before that, or the defaults under the data folder apply); the main
// thread dispatcher is drained at the start of every frame.
#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "platform/AdsService.h"
#include "platform/Analytics.h"
#include "platform/CloudStorage.h"
#include "platform/DeviceFacts.h"
#include "platform/GameServices.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/PlatformConfig.h"
#include "platform/RemoteSettings.h"
#include "platform/VideoAdsService.h"

namespace platform {

class PlatformServices final : public engine::EngineService {
  public:
    PlatformServices();
    ~PlatformServices() override;

    // The running engine's services.
    static PlatformServices& Get();

    // Replaces the config; the services made from it so far are made again on next use.
    void Configure(PlatformConfig config);
    const PlatformConfig& Config();

    MainThreadDispatcher& Dispatcher() { return m_dispatcher; }
    GameServices& Games();
    AdsService& Ads();
    VideoAdsService& VideoAds();
    RemoteSettings& Remote();
    Analytics& AnalyticsEvents();
    CloudStorage& Cloud();
    DeviceFacts& Device();

    // Other implementations, for tests or a networked build.
    void Games(std::unique_ptr<GameServices> games) { m_games = std::move(games); }
    void Ads(std::unique_ptr<AdsService> ads) { m_ads = std::move(ads); }
    void VideoAds(std::unique_ptr<VideoAdsService> video) { m_video = std::move(video); }
    void Remote(std::unique_ptr<RemoteSettings> remote) { m_remote = std::move(remote); }
    void AnalyticsEvents(std::unique_ptr<Analytics> a) { m_analytics = std::move(a); }
    void Cloud(std::unique_ptr<CloudStorage> cloud) { m_cloud = std::move(cloud); }
    void Device(std::unique_ptr<DeviceFacts> device) { m_device = std::move(device); }

  private:
    void ResolveConfig();
    void Reset();

    // The dispatcher outlives every service: workers may still post while services close.
    MainThreadDispatcher m_dispatcher;
    engine::Engine* m_engine = nullptr;
    bool m_bResolved = false;
    PlatformConfig m_config;
    std::unique_ptr<AdsService> m_ads;
    std::unique_ptr<GameServices> m_games;
    std::unique_ptr<VideoAdsService> m_video;
    std::unique_ptr<RemoteSettings> m_remote;
    std::unique_ptr<Analytics> m_analytics;
    std::unique_ptr<CloudStorage> m_cloud;
    std::unique_ptr<DeviceFacts> m_device;
};

}  // namespace platform
