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
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "dialogue/FileManager.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Log.h"
#include "engine/Loop.h"

namespace fs = std::filesystem;
using namespace KX::Loquent;

namespace {

constexpr int kDialogues = 600;
constexpr int kNodesPerDialogue = 67; // ~40,000 nodes
constexpr int kCollections = 12;

std::string Guid(std::mt19937_64& g) {
    const std::uint64_t a = g(), b = g();
    return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFF,
                       0x8000 | ((b >> 48) & 0x3FFF), b & 0xFFFFFFFFFFFFull);
}

std::string Words(std::mt19937_64& g, int count) {
    static const char* words[] = {"skate", "track", "jammer", "pivot", "block", "coach", "the", "and", "we",
                                  "never", "again", "wheels", "bout", "house", "morning", "tired", "ready", "go"};
    std::string s;
    for (int k = 0; k < count; ++k) {
        if (k) s += ' ';
        s += words[g() % std::size(words)];
    }
    return s;
}

struct Project {
    fs::path root;
    std::vector<std::string> files; // the dialogue files' bytes
    std::size_t bytes = 0;
    int nodes = 0;
};

// A project written the way the authoring tool writes one: pretty-printed JSON, every key present.
Project& Generated() {
    static Project p = [] {
        Project out;
        std::mt19937_64 g(20240601);
        out.root = fs::temp_directory_path() / fmt::format("skatefable-bench-{}", ::getpid());
        fs::remove_all(out.root);
        const fs::path project = out.root / "dialogue";
        fs::create_directories(out.root / "Loquent/Resources");
        fs::copy_file(fs::path(SKATEFABLE_SOURCE_DIR) / "assets/Loquent/Resources/-LoquentData.json",
                      out.root / "Loquent/Resources/-LoquentData.json");
        fs::copy_file(fs::path(SKATEFABLE_SOURCE_DIR) / "assets/dialogue/vars.txt", project.parent_path() / "vars.tmp");
        fs::create_directories(project);
        fs::rename(project.parent_path() / "vars.tmp", project / "vars.txt");
        fs::copy_file(fs::path(SKATEFABLE_SOURCE_DIR) / "assets/dialogue/actors.txt", project / "actors.txt");

        nlohmann::ordered_json index = {{"projectName", "Bench"}, {"localizationDirectoryName", "Localization"},
                                        {"languages", {"English", "Italian", "French", "German", "Spanish", "Portuguese", "Chinese", "Japanese"}},
                                        {"localizationFormat", 1}, {"projectReferencesResourceId", ""}, {"choiceMode", 1},
                                        {"maxChoicesToReturn", 3}, {"randomBehaviour", 2}, {"collections", nlohmann::ordered_json::array()}};
        int d = 0;
        for (int c = 0; c < kCollections; ++c) {
            const std::string cguid = Guid(g), cname = fmt::format("Collection {:02}", c), prefix = fmt::format("{:02}_", c);
            nlohmann::ordered_json coll = {{"systemGuid", ""}, {"guid", cguid}, {"name", cname}, {"type", 0}, {"prefix", prefix},
                                           {"dialogues", nlohmann::ordered_json::array()}};
            fs::create_directories(project / (prefix + cname));
            for (int k = 0; k < kDialogues / kCollections; ++k, ++d) {
                const std::string dguid = Guid(g), dname = fmt::format("Dialogue {:03}", d);
                coll["dialogues"].push_back({{"systemGuid", ""}, {"guid", dguid}, {"name", dname}, {"prefix", ""}});
                std::vector<std::string> guids;
                for (int n = 0; n < kNodesPerDialogue; ++n) guids.push_back(Guid(g));
                std::string text = "{\n    \"systemGuid\": \"\",\n    \"guid\": \"" + dguid + "\",\n    \"collectionGuid\": \"" + cguid +
                                   "\",\n    \"title\": \"" + dname + "\",\n";
                auto node = [&](int type, const std::string& guid, const std::vector<std::string>& texts,
                                const std::vector<std::string>& conns, bool actor) {
                    std::string s = fmt::format("{{\n  \"type\": {},\n  \"guid\": \"{}\",\n  \"actorGuid\": \"{}\",\n"
                                                "   \"dataStr\": \"\",\n  \"texts\": [",
                                                type, guid, actor ? "a0000000-0000-4000-8000-000000000001" : "");
                    for (std::size_t t = 0; t < texts.size(); ++t) s += fmt::format("{}\n   \"{}\"", t ? "," : "", texts[t]);
                    s += "\n  ],\n  \"nodeConnectionsGuids\": [";
                    for (std::size_t t = 0; t < conns.size(); ++t) s += fmt::format("{}\n   \"{}\"", t ? "," : "", conns[t]);
                    s += fmt::format("\n  ],\n  \"audioClipGuid\": \"\",\n  \"customId\": \"{}\",\n  \"mood\": \"\",\n"
                                     "   \"accessory\": [],\n  \"time\": 2.5,\n  \"overlay\": 0,\n  \"x\": {},\n"
                                     "   \"y\": {},\n  \"locMode\": 1,\n  \"comment\": \"\"\n  }}",
                                     g() % 4 == 0 ? fmt::format("ID_{}", g() % 100000) : "", g() % 4000, g() % 3000);
                    return s;
                };
                text += "    \"entryNode\": " + node(1, Guid(g), {}, {guids[0]}, false) + ",\n    \"nodes\": [\n        ";
                for (int n = 0; n < kNodesPerDialogue; ++n) {
                    const bool choice = n % 7 == 3;
                    std::vector<std::string> texts, conns;
                    const int outs = choice ? 3 : 1;
                    for (int t = 0; t < outs; ++t) {
                        texts.push_back((choice ? "(+)" : ":) ") + Words(g, 2 + static_cast<int>(g() % 3)) + (g() % 3 ? " {SELF_ESTEEM > 1}" : ""));
                        conns.push_back(n + 1 < kNodesPerDialogue ? guids[static_cast<std::size_t>(n + 1)] : "");
                    }
                    if (n) text += ",\n        ";
                    text += node(choice ? 3 : 2, guids[static_cast<std::size_t>(n)], texts, conns, true);
                    ++out.nodes;
                }
                text += "\n    ],\n    \"markup\": {\n        \"icoType\": 0,\n        \"icoColor\": {\"r\": 1.0, \"g\": 1.0, \"b\": 1.0, \"a\": 1.0},\n"
                        "    \"tileBars\": false,\n        \"tileBarsColor\": {\"r\": 1.0, \"g\": 0.0, \"b\": 0.0, \"a\": 1.0}\n    },\n"
                        "    \"comment\": \"\",\n    \"editorMainAreaShift\": {\"x\": 0.0, \"y\": 0.0},\n    \"editorLocalizedDatas\": [],\n"
                        "    \"editorNodeWidthOverride\": 0,\n    \"editorIgnoreDisconnectedNodesOverride\": false,\n    \"editorFavorite\": false\n}\n";
                std::ofstream(project / (prefix + cname) / (dname + ".txt"), std::ios::binary) << text;
                out.bytes += text.size();
                out.files.push_back(std::move(text));
            }
            index["collections"].push_back(coll);
        }
        std::ofstream(project / "index.txt") << index.dump(4);
        return out;
    }();
    return p;
}

constexpr std::string_view kPath = "Skatefable/data/assets/dialogue";

void Prepare() {
    Engine::ResetEngine();
    Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
    LoquentManager::ResetForTests();
    ProjectFiles::SetDataLocation(Generated().root);
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }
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
    for (const auto& d : FileManager::LoadedDialogues()) modelBytes += d->MemoryBytes();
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
    state.counters["rss_x"] = static_cast<double>(rssAfter > rssBefore ? rssAfter - rssBefore : 0) / static_cast<double>(p.bytes);
    LoquentManager::ResetForTests();
}

std::vector<simdjson::padded_string>& Padded() {
    static std::vector<simdjson::padded_string> files = [] {
        std::vector<simdjson::padded_string> out;
        for (const auto& f : Generated().files) out.emplace_back(f);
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
