// Loading a dialogue project at the scale of the full game (600 dialogues, about 40,000 nodes,
// 19 MB of dialogue JSON, 8 languages declared), next to a bare parse of the same bytes by the
// two JSON libraries we have. Goal: the whole load within 2x the bare simdjson parse, and the
// loaded project's memory under 3x the dialogue bytes.
//
//   build/release/bench_dialogue_load
//
// Counters: json_MB (dialogue bytes), nodes, heap_x (heap held by the loaded project / dialogue
// bytes), rss_x (growth of resident memory over the first load / dialogue bytes).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "dialogue/FileManager.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "support/GeneratedProject.h"

namespace fs = std::filesystem;
using namespace KX::Loquent;
using Bench::Generated;
using Bench::kDialogues;
using Bench::Project;

namespace {

constexpr std::string_view kPath = "Skatefable/data/assets/dialogue";

void Prepare() {
    Engine::ResetEngine();
    Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
    LoquentManager::ResetForTests();
    ProjectFiles::SetDataLocation(Generated().root);
}

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}
std::size_t Resident() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

void BM_LoadProject(benchmark::State& state) {
    Project& p = Generated();
    Prepare();
    FileManager::readAheadWorkers = static_cast<int>(state.range(0));
    // Memory of one loaded project, measured first, in a process that has loaded nothing yet.
    malloc_trim(0); // what the generator freed goes back, so the growth below is the load's
    const std::size_t heapBefore = HeapInUse(), rssBefore = Resident();
    WaitHandle first = LoquentManager::LoadProject(kPath, true);
    const std::size_t heapAfter = HeapInUse(), rssAfter = Resident();
    if (!first.Succeeded() || FileManager::LoadedDialogues().size() != kDialogues) {
        state.SkipWithError("the generated project did not load");
        return;
    }
    std::size_t modelBytes = 0;
    for (const auto& d : FileManager::LoadedDialogues())
        modelBytes += d->MemoryBytes();
    for (auto _ : state) {
        state.PauseTiming();
        LoquentManager::UnloadProject();
        state.ResumeTiming();
        WaitHandle h = LoquentManager::LoadProject(kPath, true);
        benchmark::DoNotOptimize(h.IsDone());
    }
    state.counters["json_MB"] = static_cast<double>(p.bytes) / 1e6;
    state.counters["nodes"] = p.nodes;
    state.counters["heap_x"] = static_cast<double>(heapAfter - heapBefore) / static_cast<double>(p.bytes);
    state.counters["model_x"] = static_cast<double>(modelBytes) / static_cast<double>(p.bytes);
    state.counters["rss_x"] =
        static_cast<double>(rssAfter > rssBefore ? rssAfter - rssBefore : 0) / static_cast<double>(p.bytes);
    LoquentManager::ResetForTests();
}

std::vector<simdjson::padded_string>& Padded() {
    static std::vector<simdjson::padded_string> files = [] {
        std::vector<simdjson::padded_string> out;
        for (const auto& f : Generated().files)
            out.emplace_back(f);
        return out;
    }();
    return files;
}

void BM_BareParseSimdjson(benchmark::State& state) {
    auto& files = Padded();
    simdjson::dom::parser parser;
    for (auto _ : state)
        for (const auto& f : files) {
            simdjson::dom::element doc;
            if (parser.parse(f).get(doc)) state.SkipWithError("parse failed");
            benchmark::DoNotOptimize(doc);
        }
    state.counters["json_MB"] = static_cast<double>(Generated().bytes) / 1e6;
}

void BM_BareParseNlohmann(benchmark::State& state) {
    const auto& files = Generated().files;
    for (auto _ : state)
        for (const auto& f : files) {
            auto doc = nlohmann::json::parse(f);
            benchmark::DoNotOptimize(doc);
        }
    state.counters["json_MB"] = static_cast<double>(Generated().bytes) / 1e6;
}

// The load first: its memory is measured in a process that has parsed nothing yet.
// Argument: read-ahead workers (-1: the default, one per core but one, at most 8; 0: main thread only).
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(-1)->Arg(0);
BENCHMARK(BM_BareParseSimdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParseNlohmann)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(Generated().root, ec);
    return 0;
}
