// Loading all six data tables, as the game does once at start: the shipped tables, with the
// stage, block and chain tables of tests/fixtures/tables/stage_content standing in for any
// the game does not ship yet (103 stages, 52 blocks, 8 chains). The peer is pugixml alone
// parsing the same six texts from memory: the floor under any loader built on it.
// Target: under 5 ms a load.
//   bench_tables --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tables/TableManager.h"

namespace fs = std::filesystem;

namespace {

const char* const kTables[] = {"tb_char",        "tb_stage",      "tb_block",
                               "tb_block_chain", "tb_quest_type", "tb_quest"};

std::vector<std::string> g_texts;

// A resource folder holding the six tables; empty when one cannot be found.
fs::path MakeResourceRoot() {
    const fs::path shipped = fs::path(TEKKO_RESOURCE_DIR) / "Table";
    const fs::path stand_in = fs::path(TEKKO_RESOURCE_DIR) / ".." / "tests" / "fixtures" /
                              "tables" / "stage_content" / "Table";
    const fs::path root =
        fs::temp_directory_path() / ("tekko-bench-tables-" + std::to_string(::getpid()));
    fs::create_directories(root / "Table");
    for (const char* name : kTables) {
        const std::string file = std::string(name) + ".xml";
        const fs::path from = fs::exists(shipped / file) ? shipped / file : stand_in / file;
        std::error_code ec;
        fs::copy_file(from, root / "Table" / file, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "bench_tables: cannot find %s\n", file.c_str());
            return {};
        }
        std::ifstream in(root / "Table" / file);
        std::stringstream text;
        text << in.rdbuf();
        g_texts.push_back(text.str());
    }
    return root;
}

void BM_LoadDataAll(benchmark::State& state) {
    engine::Engine engine;
    TableManager* tables = TableManager::instance();
    engine::LogCapture capture;
    for (auto _ : state) {
        tables->LoadDataAll();
        benchmark::DoNotOptimize(tables->GetTbStages().size());
    }
    if (capture.Count(engine::LogLevel::Error) > 0) state.SkipWithError("a table failed to load");
    state.counters["stages"] = static_cast<double>(tables->GetTbStages().size());
    state.counters["quests"] = static_cast<double>(tables->GetTbQuests().size());
}
BENCHMARK(BM_LoadDataAll)->Unit(benchmark::kMicrosecond);

void BM_PugixmlParseOnly(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : g_texts) {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
        }
    }
}
BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const fs::path root = MakeResourceRoot();
    if (root.empty()) return 1;
    engine::Resources::Root(root.string());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
