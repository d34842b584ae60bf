// A headless launch of the game, set up as tekko --headless sets it up, timing its second
// frame: the one in which the sign-in is answered and the leaderboards are set up. The first
// launch starts on a fresh data folder; its peer is a later launch on a folder a launch has
// already used. Each iteration is one launch; only the second frame is timed.
// Run: bench_launch --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameContent.h"
#include "app/LaunchOptions.h"
#include "app/PlatformSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr int kLaunches = 20;
constexpr int kFramesBefore = 1;  // the frames ahead of the timed one

// A fresh temporary folder, removed afterwards.
class DataFolder {
  public:
    DataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tekko-launch-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        m_strPath = pattern;
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_strPath, ec);
    }
    const std::string& Path() const { return m_strPath; }

  private:
    std::string m_strPath;
};

// The seconds the second frame of a headless launch on the data folder takes.
double SecondFrameSeconds(const std::string& dataPath) {
    LaunchOptions options;
    options.headless = true;
    options.dataPath = dataPath;
    engine::Resources::Root(TEKKO_RESOURCE_DIR);
    engine::EngineSettings settings;
    settings.device.platform = engine::RuntimePlatform::Desktop;
    settings.device.persistentDataPath = ProfileDataFolder(options);
    settings.device.screenWidth = 1280;
    settings.device.screenHeight = 720;
    engine::Engine engine(std::move(settings));
    engine::PhysicsSystem physicsSystem(engine);
    engine::RenderSystem renderSystem(engine);
    PlatformSetup platform(engine, options);
    RegisterGameContent(engine);
    engine.LoadSceneNow(kStartSceneName);
    platform.StartManagers();
    const double step = engine.TimeNow().fixedDeltaTime;
    for (int i = 0; i < kFramesBefore; ++i) engine.Frame(step);
    const auto start = std::chrono::steady_clock::now();
    engine.Frame(step);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    engine::PlayerPrefs::Close();
    return took.count();
}

void BM_FirstLaunch(benchmark::State& state) {
    engine::Log::MinimumPrintedLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        DataFolder folder;
        state.SetIterationTime(SecondFrameSeconds(folder.Path()));
    }
}
BENCHMARK(BM_FirstLaunch)->Iterations(kLaunches)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LaterLaunch(benchmark::State& state) {
    engine::Log::MinimumPrintedLevel(engine::LogLevel::Error);
    DataFolder folder;
    SecondFrameSeconds(folder.Path());
    for (auto _ : state) state.SetIterationTime(SecondFrameSeconds(folder.Path()));
}
BENCHMARK(BM_LaterLaunch)->Iterations(kLaunches)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
