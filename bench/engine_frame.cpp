// The frame loop: 1,000 objects with 3 components each, every component overriding the
// three per-frame hooks, run headless on the fixed step (one fixed step a frame). The peer
// is the bare minimum such a loop can cost: the same hooks called as plain virtual calls
// over a flat array, with no activity checks, no ordering and no lifetime bookkeeping.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace {

constexpr int kObjects = 1000;
constexpr int kComponentsPerObject = 3;
constexpr int kHooksPerFrame = kObjects * kComponentsPerObject * 3;
constexpr int kFrames = 10000;

class Ticker : public engine::Component {
  public:
    void FixedUpdate() override { ++m_nFixed; }
    void Update() override { ++m_nUpdate; }
    void LateUpdate() override { ++m_nLate; }

  private:
    int m_nFixed = 0, m_nUpdate = 0, m_nLate = 0;
};

void PerHookCounter(benchmark::State& state) {
    state.counters["per_hook"] =
        benchmark::Counter(kHooksPerFrame, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

void BM_EngineFrame(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < kObjects; ++i) {
        engine::GameObject& object = engine.CreateObject("Object");
        for (int c = 0; c < kComponentsPerObject; ++c) object.AddComponent<Ticker>();
    }
    const double step = engine.TimeNow().fixedDeltaTime;
    for (auto _ : state) engine.Frame(step);
    PerHookCounter(state);
}
BENCHMARK(BM_EngineFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

struct BareHooks {
    virtual ~BareHooks() = default;
    virtual void FixedUpdate() { ++nFixed; }
    virtual void Update() { ++nUpdate; }
    virtual void LateUpdate() { ++nLate; }
    int nFixed = 0, nUpdate = 0, nLate = 0;
};

void BM_PeerBareVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<BareHooks>> components;
    for (int i = 0; i < kObjects * kComponentsPerObject; ++i) {
        components.push_back(std::make_unique<BareHooks>());
    }
    for (auto _ : state) {
        for (auto& c : components) c->FixedUpdate();
        for (auto& c : components) c->Update();
        for (auto& c : components) c->LateUpdate();
        benchmark::ClobberMemory();
    }
    PerHookCounter(state);
}
BENCHMARK(BM_PeerBareVirtualCalls)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
