// A level played headless: the level scene of a six-block shipped stage with the creature
// flying on a steady press/release rhythm, set up the way the play tool and the autopilot
// play it (engine, scripted input, physics, nothing drawn). The peer steps the very same
// physics world bare in Box2D, with no engine frame around it: the ratio of the two is what
// the engine and the game's own per-frame work cost on top of the physics. A third run adds
// the drawing the headless game does on the null backend.
//
// Every measured frame is a flying frame: each attempt is played past its start unmeasured,
// and a new attempt is set up (unmeasured) once one ends or has flown kAttemptFrames.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "autopilot/HeadlessLevel.h"
#include "creature/Tekko.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "modes/GameScene.h"
#include "modes/GameSettings.h"
#include "tables/TableManager.h"
#include "tables/tbStage.h"

namespace {

constexpr int kFramesPerSecond = 50;
constexpr float kStep = 1.0f / kFramesPerSecond;
constexpr int kFrames = 10000;
// Frames played unmeasured at the start of each attempt: standing, the first shot, the
// first swing.
constexpr int kWarmUpFrames = 60;
constexpr int kAttemptFrames = 1000;
// The rhythm: the first press at kFirstPress, held kFirstHold, then presses held kHold with
// kGap frames between a release and the next press.
constexpr int kFirstPress = 5;
constexpr int kFirstHold = 35;
constexpr int kHold = 30;
constexpr int kGap = 10;

std::vector<engine::ScriptedInputEvent> Rhythm() {
    std::vector<engine::ScriptedInputEvent> events;
    int frame = kFirstPress;
    for (int hold = kFirstHold; frame < kWarmUpFrames + kAttemptFrames; hold = kHold) {
        events.push_back({.frame = frame, .bDown = true, .pointer = {}});
        events.push_back({.frame = frame + hold, .bDown = false, .pointer = {}});
        frame += hold + kGap;
    }
    return events;
}

// The first shipped stage of six blocks; 0 when there is none.
int SixBlockLevel() {
    engine::Log::MinimumPrintedLevel(engine::LogLevel::Warning);
    // The tables live in the running engine; this one only reads them.
    engine::Engine reader;
    engine::Resources::Root(TEKKO_RESOURCE_DIR);
    TableManager::instance()->LoadDataAll();
    for (const auto& row : TableManager::instance()->GetTbStages()) {
        int nBlocks = 0;
        for (int n : row->nBlocks) nBlocks += n != 0 ? 1 : 0;
        if (nBlocks == 6 && row->nLevel < GameSettings::WEEKLY_RANKNO_OFFSET) return row->nLevel;
    }
    return 0;
}

float CreatureX() {
    const engine::GameObject* tekko = GameScene::instance()->TEKKO();
    const Tekko* creature = tekko != nullptr ? tekko->GetComponent<Tekko>() : nullptr;
    const engine::Rigidbody2D* body = creature != nullptr ? creature->MainBody() : nullptr;
    return body != nullptr ? body->Position().x : 0.0f;
}

// One attempt after its warm-up, with what it has flown so far.
class Attempt {
  public:
    Attempt(int nLevel, bool bDrawn) : m_level(nLevel, 0, TEKKO_RESOURCE_DIR) {
        // Played only up to the warm-up's end: the rest of the rhythm stays scripted, and the
        // frames after it are the caller's.
        m_level.Play(Rhythm(), kWarmUpFrames);
        m_fStartX = CreatureX();
        if (bDrawn) m_render = std::make_unique<engine::RenderSystem>(engine::Engine::Current());
    }

    bool Flying() const {
        return m_nFrames < kAttemptFrames && GameScene::instance()->STATUS() == GameState::Race;
    }
    void Flown() { ++m_nFrames; }
    int Frames() const { return m_nFrames; }
    float Distance() const { return CreatureX() - m_fStartX; }

  private:
    HeadlessLevel m_level;
    std::unique_ptr<engine::RenderSystem> m_render;  // goes before the engine it draws
    float m_fStartX = 0.0f;
    int m_nFrames = 0;
};

struct Flights {
    int nAttempts = 0;
    int nFrames = 0;
    float fDistance = 0.0f;

    void Add(const Attempt& attempt) {
        ++nAttempts;
        nFrames += attempt.Frames();
        fDistance += attempt.Distance();
    }
};

// Seconds per frame of the bare peer, for the others' overhead; it runs first.
double s_fPeerFrameSeconds = 0.0;

// Runs kFrames frames of stepFrame over attempts, each set up outside the measured time;
// returns the measured seconds per frame, 0 when the creature did not fly.
template <class StepFrame>
double Fly(benchmark::State& state, bool bDrawn, StepFrame&& stepFrame) {
    const int nLevel = SixBlockLevel();
    if (nLevel == 0) {
        state.SkipWithError("no six-block stage in the stage table");
        return 0.0;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration measured{};
    Flights flights;
    double fStepMs = 0.0;
    auto attempt = std::make_unique<Attempt>(nLevel, bDrawn);
    auto start = Clock::now();
    for (auto _ : state) {
        if (!attempt->Flying()) {
            measured += Clock::now() - start;
            state.PauseTiming();
            flights.Add(*attempt);
            attempt.reset();
            attempt = std::make_unique<Attempt>(nLevel, bDrawn);
            state.ResumeTiming();
            start = Clock::now();
        }
        stepFrame();
        attempt->Flown();
        fStepMs += engine::PhysicsWorld::Get().World().GetProfile().step;
    }
    measured += Clock::now() - start;
    int nAwake = 0;
    for (const b2Body* b = engine::PhysicsWorld::Get().World().GetBodyList(); b; b = b->GetNext()) {
        nAwake += b->IsAwake() && b->GetType() == b2_dynamicBody ? 1 : 0;
    }
    state.counters["awake"] = nAwake;
    state.counters["step_us"] = fStepMs * 1000.0 / state.iterations();
    state.counters["bodies"] = static_cast<double>(engine::PhysicsWorld::Get().BodyCount());
    flights.Add(*attempt);
    // A rhythm that drops the creature early measures standing and falling, not flying.
    if (flights.fDistance <= 0.0f || flights.nFrames < flights.nAttempts * kAttemptFrames / 4) {
        state.SkipWithError("the creature does not fly on this rhythm");
        return 0.0;
    }
    state.counters["x_real_time"] =
        benchmark::Counter(1.0 / kFramesPerSecond, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["attempts"] = flights.nAttempts;
    state.counters["x_per_s"] = flights.fDistance * kFramesPerSecond / flights.nFrames;
    return std::chrono::duration<double>(measured).count() / flights.nFrames;
}

void Overhead(benchmark::State& state, double fFrameSeconds) {
    if (fFrameSeconds > 0.0 && s_fPeerFrameSeconds > 0.0) {
        state.counters["overhead"] = fFrameSeconds / s_fPeerFrameSeconds;
    }
}

void BM_PeerBareBox2D(benchmark::State& state) {
    s_fPeerFrameSeconds = Fly(state, false, [] {
        engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
        world.World().Step(kStep, world.VelocityIterations(), world.PositionIterations());
    });
}
BENCHMARK(BM_PeerBareBox2D)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_PlayLevel(benchmark::State& state) {
    Overhead(state, Fly(state, false, [] { engine::Engine::Current().RunFrames(1); }));
}
BENCHMARK(BM_PlayLevel)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_PlayLevelDrawn(benchmark::State& state) {
    Overhead(state, Fly(state, true, [] { engine::Engine::Current().RunFrames(1); }));
}
BENCHMARK(BM_PlayLevelDrawn)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
