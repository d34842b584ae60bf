// A headless game in the lobby with the local stand-ins configured under its data folder, a
// bucket folder to fill, and helpers to write images and settle downloads.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/LocalAnalytics.h"
#include "platform/LocalCloudStorage.h"
#include "platform/PlatformServices.h"
#include "services/RemoteManager.h"
#include "support/HeadlessGame.h"

namespace services_test {

struct ServicesGame {
    explicit ServicesGame(const std::function<void(platform::PlatformConfig&)>& adjust = {}) {
        platform::PlatformConfig config;
        config.bucketFolder = game.DataPath() + "/bucket";
        if (adjust) adjust(config);
        platform::PlatformServices::Get().Configure(config);
        game.Engine().RegisterScene("Lobby", [](engine::Scene&) {});
        game.Engine().LoadSceneNow("Lobby");
    }

    platform::PlatformServices& Services() { return platform::PlatformServices::Get(); }
    platform::LocalAnalytics& Analytics() {
        return dynamic_cast<platform::LocalAnalytics&>(Services().AnalyticsEvents());
    }
    platform::LocalCloudStorage& Cloud() {
        return dynamic_cast<platform::LocalCloudStorage&>(Services().Cloud());
    }
    std::string Bucket() { return Services().Config().bucketFolder; }
    std::string AdsFolder() { return game.DataPath() + "/Ads/"; }

    // The number of events of that name, and the last one's int parameter.
    int Count(const std::string& name, const std::string& param = {},
              std::int64_t* last = nullptr) {
        int n = 0;
        for (const auto& event : Analytics().Events()) {
            if (event.name != name) continue;
            ++n;
            for (const auto& [key, value] : event.parameters) {
                if (key == param && last) *last = std::get<std::int64_t>(value);
            }
        }
        return n;
    }

    void RemoteFile(const std::string& json) {
        const std::string folder = Services().Config().configFolder;
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/remote.json") << json;
    }

    // Lets workers finish and their completions run, a few rounds.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            Cloud().Join();
            game.RunFrames(1);
        }
    }

    testing_support::HeadlessGame game;
};

// A small picture in a format the image library writes (PNG, or JPEG for ".jpg").
inline void WriteImage(const std::string& file) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 60, 40, 255));
    if (file.ends_with(".jpg")) {
        IMG_SaveJPG(surface, file.c_str(), 90);
    } else {
        IMG_SavePNG(surface, file.c_str());
    }
    SDL_FreeSurface(surface);
}

}  // namespace services_test
