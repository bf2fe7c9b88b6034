// One frame of the busy house in the SDL window with the software renderer
// (bench/support/HouseSession.h: every character walking, the feed always busy). Reports the
// whole frame and the game's CPU work (the frame less SDL's present, where the software renderer
// rasterises and the window is handed to X). Goal: the game's work under 4 ms a frame.
//
//   tools/with-display build/release/bench_sdl_house_frame
//
// Without a display it runs on SDL's offscreen video driver (label "offscreen").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "dialogue/LoquentManager.h"
#include "engine/Log.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlDraw.h"
#include "support/BenchWindow.h"
#include "support/HouseSession.h"

namespace {

void BM_SdlHouseFrame(benchmark::State& state) {
    Engine::ResetEngine();
    Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
    bool offscreen = false;
    auto backend = Bench::OpenBenchWindow(state, offscreen);
    if (!backend) return;
    {
        Engine::Loop loop(*backend);
        Bench::BusyHouse house;
        if (std::string why; !house.Reach(loop, backend->Script(), why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        std::vector<double> frame, game;
        frame.reserve(4096);
        game.reserve(4096);
        for (auto _ : state) {
            const double ms = house.MeasuredFrame(loop);
            frame.push_back(ms);
            game.push_back(ms - backend->LastRenderTiming().presentMs);
        }
        state.counters["frame_median_ms"] = Bench::Percentile(frame, 0.5);
        state.counters["frame_p99_ms"] = Bench::Percentile(frame, 0.99);
        state.counters["game_median_ms"] = Bench::Percentile(game, 0.5);
        state.counters["game_p99_ms"] = Bench::Percentile(game, 0.99);
        state.counters["walking"] = house.Walking();
        state.counters["glyphs"] = backend->Drawer().LastStats().glyphs;
        state.SetLabel(std::string(offscreen ? "offscreen" : "x11") +
                       (backend->IsSoftwareRenderer() ? " software" : " accelerated"));
        KX::Loquent::LoquentManager::UnloadProject();
    }
    backend.reset();
    Engine::ResetEngine();
    SF::ResetAppLifetime();
}
BENCHMARK(BM_SdlHouseFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
