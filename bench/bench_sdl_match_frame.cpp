// A frame of the match scene in the SDL back end with the software renderer: a training match's
// jam with both teams skating, the scoreboard, the jammer panel and the energy rows up, and the
// built-in player giving its orders. Reports the median and 99th percentile of the game's CPU work
// per frame (the frame less SDL's present, where the software renderer rasterises and the window is
// handed to X) and the simulation's share of it (its step in the frame loop). Goal: the game's work
// under 4 ms a frame.
//
// The brawl: the same jam with every figure given an effect every frame (hits given and received,
// stuns, sprints, jumps, spins, bombs, walls, glow pulses, scores), so that every particle effect,
// flash and glow of the track is on at once: the busiest frame the track can have, timed once
// every picture it shows has been drawn. Goals: the game's work under 4 ms a frame at the median
// and under 8 ms at the 99th percentile.
//   tools/with-display build/release/bench_sdl_match_frame
// Without a display it runs on SDL's offscreen video driver (label "offscreen").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/root/AppLifetime.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "app/title/IntroManager.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlDraw.h"
#include "match/ui/AnimatorAndEffectsManager.h"
#include "match/ui/InfosManager.h"
#include "match/ui/MatchAutoPlayer.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchScene.h"
#include "story/Story.h"
#include "support/BenchWindow.h"

namespace {

using namespace Engine;
using JS = SF::MatchManagerServices::JamState;

using Bench::Percentile;

SF::MatchManager* MM() {
    SF::MatchRoot* root = SF::MatchRoot::I();
    return root ? root->MM() : nullptr;
}

bool Running() {
    SF::MatchManager* mm = MM();
    return mm && mm->Jam.State == JS::RUNNING_NORMAL;
}

// Every frame, each figure gets the next effect of the brawl (inside the frame, as the
// simulation's own calls are).
class Brawl final : public Engine::Component {
  protected:
    void Update() override {
        static constexpr SF::Fx kBrawl[] = {
            SF::Fx::Hitting,        SF::Fx::BounceOrStunEffect, SF::Fx::StillStunned,  SF::Fx::JammerSpeeding,
            SF::Fx::Dodge,          SF::Fx::JumpLeft,           SF::Fx::JammerSpin,    SF::Fx::BombEffect,
            SF::Fx::WallEffect,     SF::Fx::Highlight,          SF::Fx::JammerScored,  SF::Fx::ScaredJump,
            SF::Fx::HittingPrepare, SF::Fx::JammerGuard,        SF::Fx::OutOfTrackVfx, SF::Fx::Falling,
            SF::Fx::OvercomeStun,   SF::Fx::FlashGreenCharacter};
        SF::AnimatorAndEffectsManager* effects = SF::AnimatorAndEffectsManager::I();
        if (!effects) return;
        ++frame_;
        for (int who = 0; who < effects->RigCount(); ++who)
            effects->Effect(kBrawl[static_cast<std::size_t>(frame_ + who) % std::size(kBrawl)], who, 1.5f,
                            false);
        if (frame_ % 30 == 0) effects->FocusOnBlocker();
    }

  private:
    int frame_ = 0;
};

void RunMatchFrames(benchmark::State& state, bool brawl) {
    ResetEngine();
    Log::SetEchoLevel(LogType::Error, false);
    bool offscreen = false;
    auto backend = Bench::OpenBenchWindow(state, offscreen);
    if (!backend) return;
    const std::filesystem::path assets = std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets";
    const std::filesystem::path saves =
        std::filesystem::temp_directory_path() / ("skatefable-bench-match-" + std::to_string(::getpid()));
    std::filesystem::create_directories(saves);
    Files::SetPersistentDataPath(saves);
    Files::SetDataFolder(assets);
    KX::Loquent::ProjectFiles::SetDataLocation(assets);
    SF::ResetAppLifetime();
    SF::UseStory();
    SF::RegisterMatchScene();
    SF::RegisterGameScenes();
    Scenes::LoadScene("Intro");
    Loop loop(*backend);
    {
        auto player = std::make_unique<SF::AutoPlayer>(backend->Script(), [](const std::string&) {});
        for (int i = 0; i < 3000 && player->StepsDone().empty(); ++i)
            loop.RunFrame();
        player->Hold(true);
        if (SF::IntroManager* intro = SF::IntroManager::I()) intro->Train();
        // The pages pressed through, then well into the first jam, the player giving its orders.
        for (int i = 0; i < 20000 && !(Running() && MM()->Jam.TICK_NUMBER >= 30); ++i) {
            if (i % 60 == 0 && Scenes::ActiveSceneName() == "Match" && SF::InfosManager::I())
                SF::MatchAutoPlayer::Play(*player);
            loop.RunFrame();
        }
        if (!Running()) {
            state.SkipWithError("the match's jam did not start");
            return;
        }

        if (brawl) {
            // Ten seconds of brawl first: the jam's first seconds have frames of 10 to 20 ms that
            // the plain frame has too at the same frames (pictures rasterised the first time they
            // are drawn, the jam's early messages), which would be the brawl's 99th percentile.
            Engine::GameObject::Create("Brawl")->AddComponent<Brawl>();
            for (int w = 0; w < 600; ++w)
                loop.RunFrame();
        }
        Bench::WindowFrameTimes times;
        std::vector<double> simulation, batches, items;
        int i = 0;
        for (auto _ : state) {
            // The brawl gives its own orders: the player's (opening the strategy screen and the
            // like) would time the screens, not the track.
            if (!brawl && ++i % 60 == 0) SF::MatchAutoPlayer::Play(*player);
            times.Run(loop, *backend);
            simulation.push_back(SF::MatchRoot::I() ? SF::MatchRoot::I()->SimulationMs() : 0);
            const auto& drawn = backend->Drawer().LastStats();
            batches.push_back(drawn.batches);
            items.push_back(drawn.worldItems + drawn.uiItems);
        }
        times.Report(state);

        state.counters["sim_median_ms"] = Percentile(simulation, 0.5);
        state.counters["sim_p99_ms"] = Percentile(simulation, 0.99);
        // What the frame hands the renderer: each batch is one draw call (a texture switch).
        state.counters["draw_calls"] = Percentile(batches, 0.5);
        state.counters["drawn_items"] = Percentile(items, 0.5);
        state.counters["still_running"] = Running() ? 1 : 0;
        state.SetLabel(std::string(offscreen ? "offscreen" : "x11") +
                       (backend->IsSoftwareRenderer() ? " software" : " accelerated"));
    }
    KX::Loquent::LoquentManager::UnloadProject();
    backend.reset();
    ResetEngine();
    SF::ResetAppLifetime();
    std::error_code ec;
    std::filesystem::remove_all(saves, ec);
}

void BM_SdlMatchFrame(benchmark::State& state) {
    RunMatchFrames(state, false);
}

void BM_SdlMatchBrawlFrame(benchmark::State& state) {
    RunMatchFrames(state, true);
}

// 600 frames: ten seconds of a jam at 60 frames a second, twenty simulation ticks.
BENCHMARK(BM_SdlMatchFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_SdlMatchBrawlFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
