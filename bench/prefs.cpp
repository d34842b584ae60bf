// Protected preference writes and reads (value plus digest companions, one commit per write)
// beside plain single-key writes and reads on the same store, which are the peer; the
// "/synced" runs flush every commit to the disk as well. Run: bench_prefs; each store lives
// in a fresh temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/PrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

constexpr int kOperations = 10'000;

// An engine whose data folder is a fresh temporary one, removed afterwards.
class BenchGame {
  public:
    explicit BenchGame(bool bSynced = false) {
        engine::PlayerPrefs::SyncEveryCommit(bSynced);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tekko-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        m_dataPath = pattern;
        engine::EngineSettings settings;
        settings.device.persistentDataPath = m_dataPath;
        m_engine = std::make_unique<engine::Engine>(std::move(settings));
    }
    ~BenchGame() {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::SyncEveryCommit(false);
        m_engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dataPath, ec);
    }

  private:
    std::string m_dataPath;
    std::unique_ptr<engine::Engine> m_engine;
};

// Stage best times: a spread of keys as the game writes them.
std::string StageKey(int i) {
    return "DB_USER_LEVEL_SCORE_" + std::to_string(i % 96);
}

void BM_ProtectedWrite(benchmark::State& state) {
    BenchGame game(state.range(0) != 0);
    int i = 0;
    for (auto _ : state) {
        PrefsManager::EncyptSetInt(StageKey(i), i);
        ++i;
    }
}
BENCHMARK(BM_ProtectedWrite)
    ->ArgName("synced")
    ->Arg(0)
    ->Iterations(kOperations)
    ->Unit(benchmark::kMicrosecond);

void BM_ProtectedRead(benchmark::State& state) {
    BenchGame game;
    for (int i = 0; i < 96; ++i) PrefsManager::EncyptSetInt(StageKey(i), i);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PrefsManager::EncyptGetInt(StageKey(i), 99999));
        ++i;
    }
}
BENCHMARK(BM_ProtectedRead)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

void BM_PlainWrite(benchmark::State& state) {
    BenchGame game(state.range(0) != 0);
    int i = 0;
    for (auto _ : state) {
        engine::PlayerPrefs::SetInt(StageKey(i), i);
        ++i;
    }
}
BENCHMARK(BM_PlainWrite)
    ->ArgName("synced")
    ->Arg(0)
    ->Iterations(kOperations)
    ->Unit(benchmark::kMicrosecond);

void BM_PlainRead(benchmark::State& state) {
    BenchGame game;
    for (int i = 0; i < 96; ++i) engine::PlayerPrefs::SetInt(StageKey(i), i);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt(StageKey(i), 0));
        ++i;
    }
}
BENCHMARK(BM_PlainRead)->Iterations(kOperations)->Unit(benchmark::kMicrosecond);

// The synced runs come last: the disk flushes they cause slow down whatever runs after them.
BENCHMARK(BM_ProtectedWrite)
    ->ArgName("synced")
    ->Arg(1)
    ->Iterations(kOperations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWrite)
    ->ArgName("synced")
    ->Arg(1)
    ->Iterations(kOperations)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
