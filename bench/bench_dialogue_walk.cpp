// Headless dialogue walks, as the story runs them.
//
//   build/release/bench_dialogue_walk
//
// BM_QuestRunnableAndPriority: 100 quest logic dialogues asked "COMPUTE_RUNNABLE_AND_PRIORITY",
// each walked from its start to its end (what the story does on every tick with no current
// quest). One iteration is all 100 walks. Goal: under 1 ms. Counters: allocs_per_walk.
// BM_LongTextAndConditionWalk: one long dialogue of speaking text nodes (printed values,
// blocks, moods) and condition nodes walked to its end; items_per_second counts nodes walked.
//
// The variables are the bundled project's (vars.txt), loaded through the facade.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueDraft.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/FileManager.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "support/DialogueBuilder.h"

// Every heap allocation of the process is counted, so a benchmark can report them per walk. All
// plain forms are replaced together: a library's nothrow new must meet the same free.
namespace {
std::atomic<long long> g_allocations{0};
void* Allocate(std::size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
} // namespace
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

using namespace KX::Loquent;

namespace {

using Bench::BuildDialogue;
using Bench::NodeDef;

// A quest logic dialogue shaped like the bundled ones: the request is routed by a multi-
// condition, a condition decides whether the quest can run, and a text node of assignments answers.
std::shared_ptr<const Dialogue> Quest(int k) {
    const std::string q = "quest-" + std::to_string(k);
    const std::string phase = k % 2 ? "INTRO" : "SEASON";
    return BuildDialogue(
        q, q + "-route",
        {{q + "-route",
          DialogueNodeType::MultiCondition,
          {"CMD == \"COMPUTE_RUNNABLE_AND_PRIORITY\"", "CMD == \"COMPUTE_WORLD_SETUP\"",
           "CMD == \"SET_TASK_AND_PARAMS\""},
          {q + "-can", q + "-setup", q + "-task", q + "-done"},
          "",
          ""},
         {q + "-can",
          DialogueNodeType::Condition,
          {"STORY_PHASE != \"CRISIS\"", "!QUEST_FAILED_ALREADY"},
          {q + "-no", q + "-yes"},
          "",
          ""},
         {q + "-no", DialogueNodeType::Text, {"{QUEST_CAN_RUN = false}{QUEST_PRIORITY = 0.0}"}, {""}, "", ""},
         {q + "-yes",
          DialogueNodeType::Text,
          {"{QUEST_CAN_RUN = true}{QUEST_PRIORITY = 1.5 + SELF_ESTEEM * 0.5}{QUEST_FOR_PHASE = \"" + phase +
           "\"}{QUEST_AFFECTED_NPC = \"ZAZE\"}"},
          {""},
          "",
          ""},
         {q + "-setup", DialogueNodeType::Text, {"{ACTOR_1 = \"ZAZE\"}"}, {""}, "", ""},
         {q + "-task", DialogueNodeType::Text, {"{TASK_TYPE = 1}"}, {""}, "", ""},
         {q + "-done", DialogueNodeType::Text, {"{QUEST_COMPLETED = \"\"}"}, {""}, "", ""}});
}

// A long conversation: speaking text nodes alternate with condition nodes that always hold.
std::shared_ptr<const Dialogue> LongDialogue(int textNodes) {
    std::vector<NodeDef> nodes;
    const std::string zaze = "ee32debc-e6d0-5afc-ba5b-074a3ac31358";
    for (int k = 0; k < textNodes; ++k) {
        const std::string t = "t" + std::to_string(k), c = "c" + std::to_string(k);
        const std::string next = k + 1 < textNodes ? "t" + std::to_string(k + 1) : "";
        nodes.push_back(
            {t,
             DialogueNodeType::Text,
             {":) Lap " + std::to_string(k) + ", coach: [fast|faster|fastest]. {=$count$} {$laps += 1}"},
             {c},
             "",
             zaze});
        nodes.push_back({c,
                         DialogueNodeType::Condition,
                         {"$laps > 0", "SELF_ESTEEM >= 0 && !QUEST_FAILED_ALREADY"},
                         {"", next},
                         "",
                         ""});
    }
    return BuildDialogue("long", "t0", nodes);
}

struct Setup {
    Setup() {
        ::Engine::ResetEngine();
        ::Engine::Log::SetEchoLevel(::Engine::LogType::Error);
        ProjectFiles::SetDataLocation(std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets");
        if (!LoquentManager::LoadProject(FileManager::DefaultProjectPath, false).Succeeded()) std::abort();
        LoquentVars::SetInt("SELF_ESTEEM", 2);
    }
};

void TheEngine() {
    static Setup setup;
}

void BM_QuestRunnableAndPriority(benchmark::State& state) {
    TheEngine();
    std::vector<std::shared_ptr<const Dialogue>> quests;
    for (int k = 0; k < 100; ++k)
        quests.push_back(Quest(k));
    float sum = 0;
    long long walks = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        for (const auto& q : quests) {
            LoquentVars::SetString("CMD", "COMPUTE_RUNNABLE_AND_PRIORITY");
            DialogueRunner walk(q);
            for (const DialogueNode* n = walk.Start(); n; n = walk.Next(0)) {
            }
            if (LoquentVars::GetBool("QUEST_CAN_RUN")) sum += LoquentVars::GetFloat("QUEST_PRIORITY");
            ++walks;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["allocs_per_walk"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(walks);
}
BENCHMARK(BM_QuestRunnableAndPriority)->Unit(benchmark::kMicrosecond);

void BM_LongTextAndConditionWalk(benchmark::State& state) {
    TheEngine();
    const int textNodes = static_cast<int>(state.range(0));
    auto d = LongDialogue(textNodes);
    long long nodes = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        DialogueRunner walk(d);
        for (const DialogueNode* n = walk.Start(); n; n = walk.Next(0))
            benchmark::DoNotOptimize(walk.parsedContents());
        nodes += 2LL * textNodes; // every text node and every condition node
    }
    state.SetItemsProcessed(nodes);
    state.counters["allocs_per_node"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(nodes);
}
BENCHMARK(BM_LongTextAndConditionWalk)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Unloaded before the statics go: the project's collections unsubscribe from the notifier.
    LoquentManager::UnloadProject();
    return 0;
}
