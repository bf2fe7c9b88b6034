// The story director's tick with no current quest: every quest is asked
// "COMPUTE_RUNNABLE_AND_PRIORITY" (its logic dialogue walked headlessly, the command bus run after
// its answer node) and the choice made.
//
//   build/release/bench_story_tick
//
// BM_StoryTick/100 quests: one frame of the headless loop whose tick asks 100 quests, none of
// them runnable, so every iteration is the same tick. Goal: under 1 ms. Counters: allocs_per_tick.
// Arg 1 is a development build (the quests' debug texts are kept), arg 0 a production one.
// BM_EmptyFrame: the same frame with the tick not due, to tell the tick from the frame around it.
// BM_CommandBusRun: one run of the command bus with nothing to do (it runs after every node).
//
// The quests are shaped like the bundled ones (tools/demo_story/dsl.py): the request routed by a
// multi-condition, the runnable condition, and an answer node of four assignments; a third of them
// name an affected character. The variables, actors and characters are the bundled project's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueDraft.h"
#include "dialogue/FileManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/headless/HeadlessBackend.h"
#include "story/Dramaturg.h"
#include "story/MentalStateChanger.h"
#include "story/StoryOutcomeManager.h"
#include "story/StoryShell.h"
#include "support/AllocationCounter.h"
#include "support/DialogueBuilder.h"

using namespace KX::Loquent;

namespace {

// A shell in which the tick always runs.
class BenchShell final : public SF::StoryShell {
  public:
    bool production = false;
    bool PlayStateRunning() const override { return true; }
    bool Production() const override { return production; }
    void SetBlockQueueUntil(float) override {}
    std::pair<std::size_t, std::size_t> ClearBarkQueues() override { return {0, 0}; }
    std::string ActiveSceneName() const override { return "World"; }
    bool OnHandheldOrPhone() const override { return false; }
    void SaveState(bool) override {}
    SavedAt Saved() const override { return {}; }
    void SetSavedTaskId(int) override {}
    void SetSavedPriority(float) override {}
    void ClearPersistence() override {}
    bool Transitioning() const override { return false; }
    void TransitionToRequired() override {}
    void TransitionByReload() override {}
    void ResetLastShown() override {}
    void NumberOfOpenPanelsAdd() override {}
    void HideCoverIfUnused() override {}
    void PlayAudio(std::string_view, bool) override {}
    void Crossfade(std::string_view, bool, float) override {}
    void FadeOutAudio(std::string_view) override {}
    float MusicVolume() const override { return 1; }
    void SetMusicVolume(float) override {}
    std::string ImageId(std::string_view name) override { return std::string(name); }
    bool LaunchAsTraining() const override { return false; }
    void ApplyMatchSmartness(int) override {}
};

using Bench::BuildDialogue;

std::shared_ptr<const Dialogue> QuestLogic(int k) {
    const std::string q = "quest-" + std::to_string(k);
    const std::string npc = k % 3 == 0 ? "DERA" : "";
    auto answer = [&](bool canRun) {
        return std::string("{QUEST_CAN_RUN = ") + (canRun ? "true" : "false") +
               "}{QUEST_PRIORITY = " + std::to_string(1 + k % 7) +
               "}{QUEST_FOR_PHASE = \"TOWARDS_FIRST_MATCH\"}{QUEST_AFFECTED_NPC = \"" + npc + "\"}";
    };
    return BuildDialogue(q, q + "-route",
                         {{q + "-route",
                           DialogueNodeType::MultiCondition,
                           {"CMD == \"COMPUTE_RUNNABLE_AND_PRIORITY\"", "CMD == \"COMPUTE_WORLD_SETUP\"",
                            "CMD == \"SET_TASK_AND_PARAMS\""},
                           {q + "-can", q + "-setup", q + "-task", ""}},
                          // Never runnable here, so that every tick asks all of them again.
                          {q + "-can",
                           DialogueNodeType::Condition,
                           {"STORY_PHASE == \"TOWARDS_FIRST_MATCH\"", "MATCH_NUMBER > 5"},
                           {q + "-no", q + "-yes"}},
                          {q + "-no", DialogueNodeType::Text, {answer(false)}, {""}},
                          {q + "-yes", DialogueNodeType::Text, {answer(true)}, {""}},
                          {q + "-setup", DialogueNodeType::Text, {"{ACTOR_1 = \"DERA\"}"}, {""}},
                          {q + "-task", DialogueNodeType::Text, {"{TASK_TYPE = 2}"}, {""}}});
}

struct World {
    Engine::Headless::HeadlessBackend backend;
    std::unique_ptr<Engine::Loop> loop;
    BenchShell* shell = nullptr;
    SF::Dramaturg* director = nullptr;

    World() {
        Engine::ResetEngine();
        Engine::Log::SetEchoLevel(Engine::LogType::Error);
        const auto assets = std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets";
        Engine::Files::SetDataFolder(assets);
        ProjectFiles::SetDataLocation(assets);
        if (!LoquentManager::LoadProject(FileManager::DefaultProjectPath, true).Succeeded()) std::abort();
        loop = std::make_unique<Engine::Loop>(backend);
        shell = static_cast<BenchShell*>(SF::UseShell(std::make_unique<BenchShell>()));
        Engine::GameObject::Create("I18n")->AddComponent<BW::I18n>()->SetupI18n();
        Engine::GameObject::Create("StoryOutcomeManager")->AddComponent<SF::StoryOutcomeManager>();
        director = Engine::GameObject::Create("Dramaturg")->AddComponent<SF::Dramaturg>();
        director->CurrentFocusedScene = SF::DramaturgTypes::FocusedScene::WORLD;
        director->AllQuestSources.clear();
        for (int k = 0; k < 100; ++k)
            director->AllQuestSources.push_back({SF::LogicDialogue::Held(QuestLogic(k)), true});
        director->DoSetup();
        LoqVar::STORY_PHASE.Set("TOWARDS_FIRST_MATCH");
        loop->RunFrame(); // the phase change's save request, out of the way
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_StoryTick(benchmark::State& state) {
    World& w = TheWorld();
    w.shell->production = state.range(0) == 0;
    const int before = w.director->Run().TICK_NUMBER;
    const long allocationsBefore = Bench::Allocations();
    for (auto _ : state) {
        w.director->lastTickedOn = -1e9f; // due at once
        w.loop->RunFrame();
    }
    const int ticks = w.director->Run().TICK_NUMBER - before;
    if (ticks != state.iterations() || w.director->CurrentQuest)
        state.SkipWithError("a frame did not tick, or a quest was chosen");
    state.counters["allocs_per_tick"] = static_cast<double>(Bench::Allocations() - allocationsBefore) /
                                        static_cast<double>(state.iterations());
}
BENCHMARK(BM_StoryTick)->ArgName("development")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    World& w = TheWorld();
    const long allocationsBefore = Bench::Allocations();
    for (auto _ : state) {
        w.director->lastTickedOn = 1e9f; // never due
        w.loop->RunFrame();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(Bench::Allocations() - allocationsBefore) /
                                         static_cast<double>(state.iterations());
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// One run of the command bus with no command set: what every walked node costs on top of its walk.
void BM_CommandBusRun(benchmark::State& state) {
    TheWorld();
    const long allocationsBefore = Bench::Allocations();
    for (auto _ : state)
        SF::MentalStateChanger::ChangeOrReadFromLoqVars(nullptr, nullptr, true);
    state.counters["allocs_per_run"] = static_cast<double>(Bench::Allocations() - allocationsBefore) /
                                       static_cast<double>(state.iterations());
}
BENCHMARK(BM_CommandBusRun);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SF::UseShell(nullptr);
    LoquentManager::UnloadProject();
    return 0;
}
