// Setting up a six-block stage from the shipped content: clearing the previous one,
// instantiating the block templates (meshes and their rims), stacking them, the background,
// camera band and roof rail, then the frame that builds the colliders and removes the old
// stage. Target: median under 2 ms.
#include <benchmark/benchmark.h>

#include "app/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "modes/GameSettings.h"
#include "stage/StageManager.h"
#include "tables/TableManager.h"

namespace {

void BM_SetupStage(benchmark::State& state) {
    engine::Log::MinimumPrintedLevel(engine::LogLevel::Warning);
    engine::Engine engine;
    engine::PhysicsSystem physics(engine);
    engine::Resources::Root(TEKKO_RESOURCE_DIR);
    RegisterGameContent(engine);
    TableManager::instance()->LoadDataAll();
    StageManager* stage = engine.Instantiate("StageManager")->GetComponent<StageManager>();
    auto* camera = engine::NewObject("Main Camera").AddComponent<engine::Camera>();
    int nLevel = 0;
    for (const auto& row : TableManager::instance()->GetTbStages()) {
        int nBlocks = 0;
        for (int n : row->nBlocks) nBlocks += n != 0 ? 1 : 0;
        if (nBlocks == 6) {
            nLevel = row->nLevel;
            break;
        }
    }
    if (nLevel == 0 || !GameSettings::instance()->SetStageNo(nLevel)) {
        state.SkipWithError("no six-block stage");
        return;
    }
    for (auto _ : state) {
        stage->SetupStage(camera, camera);
        engine.RunFrames(1);
        benchmark::DoNotOptimize(stage->m_BlockList.size());
    }
}
BENCHMARK(BM_SetupStage)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
