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

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "dialogue/DialogueDraft.h"
#include "dialogue/FileManager.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/ProjectFiles.h"
#include "dialogue/ProjectReader.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "support/AllocationCounter.h"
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

// The load and a bare parse of the same bytes, taken in turns within each iteration, so that a
// machine busy with other work slows both alike: ratio_x is the load's time over the parse's, the
// figure the goal is about. Argument: read-ahead workers, as for BM_LoadProject.
void BM_LoadOverBareParse(benchmark::State& state) {
    Generated();
    Prepare();
    FileManager::readAheadWorkers = static_cast<int>(state.range(0));
    auto& files = Padded();
    simdjson::dom::parser parser;
    using Clock = std::chrono::steady_clock;
    Clock::duration load{}, parse{};
    long allocations = 0;
    for (auto _ : state) {
        LoquentManager::UnloadProject();
        const long before = Bench::Allocations();
        const auto t0 = Clock::now();
        WaitHandle h = LoquentManager::LoadProject(kPath, true);
        const auto t1 = Clock::now();
        allocations += Bench::Allocations() - before;
        if (!h.Succeeded()) state.SkipWithError("the generated project did not load");
        for (const auto& f : files) {
            simdjson::dom::element doc;
            if (parser.parse(f).get(doc)) state.SkipWithError("parse failed");
            benchmark::DoNotOptimize(doc);
        }
        const auto t2 = Clock::now();
        load += t1 - t0;
        parse += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = std::chrono::duration<double, std::milli>(load).count() / n;
    state.counters["parse_ms"] = std::chrono::duration<double, std::milli>(parse).count() / n;
    state.counters["ratio_x"] =
        std::chrono::duration<double>(load).count() / std::chrono::duration<double>(parse).count();
    state.counters["allocs_per_dialogue"] = static_cast<double>(allocations) / n / kDialogues;
    LoquentManager::ResetForTests();
}

// The dialogue reader alone on texts already in memory: the parse and the walk over its document
// into a draft, then (argument 1) the dialogue's contents built from the draft. The load's share
// apart from the file system and the engine's bookkeeping.
void BM_ReadDialoguesInMemory(benchmark::State& state) {
    const auto& texts = Generated().files;
    std::vector<ProjectFiles::FileBuffer> buffers(texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k)
        buffers[k].Assign(texts[k]);
    DialogueDraft draft;
    const bool build = state.range(0) != 0;
    for (auto _ : state)
        for (const auto& b : buffers) {
            ProjectReader::Problems problems;
            if (!ProjectReader::ReadDialogue(b, "bench", draft, problems)) state.SkipWithError("read failed");
            if (build) {
                DialogueContent c = DialogueContent::Build(std::move(draft), {}, {}, nullptr);
                benchmark::DoNotOptimize(c.nodes.data());
            }
            benchmark::DoNotOptimize(draft.nodes.data());
        }
}

// What reading the same files costs the loader before any parsing (the file system's share).
void BM_ReadFilesOnly(benchmark::State& state) {
    Project& p = Generated();
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(p.root / "dialogue"))
        if (entry.is_regular_file() && entry.path().parent_path() != p.root / "dialogue")
            paths.push_back(entry.path().string());
    ProjectFiles::FileBuffer buffer;
    std::string error;
    for (auto _ : state)
        for (const auto& path : paths) {
            if (ProjectFiles::Read(path, buffer, error) != ProjectFiles::ReadResult::Ok)
                state.SkipWithError("read failed");
            benchmark::DoNotOptimize(buffer.text().data());
        }
    state.counters["files"] = static_cast<double>(paths.size());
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
BENCHMARK(BM_ReadFilesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDialoguesInMemory)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_LoadOverBareParse)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(-1);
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
