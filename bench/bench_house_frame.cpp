// One frame of the busy house headless (bench/support/HouseSession.h: every character walking,
// the feed always busy): the game's CPU work per frame. Goal: under 2 ms.
//
//   build/release/bench_house_frame
//
// Counters: frame_median_ms, frame_p99_ms, walking (characters on their way, on average).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "dialogue/LoquentManager.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#include "support/FrameBench.h"
#include "support/HouseSession.h"

namespace {

void BM_HouseFrameHeadless(benchmark::State& state) {
    Engine::ResetEngine();
    Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
    Engine::Headless::HeadlessBackend backend;
    Engine::Images::RegisterFolder(std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets" / "images");
    Engine::Loop loop(backend);
    Bench::BusyHouse house;
    std::string why;
    if (!house.Reach(loop, backend.Script(), why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<double> frame;
    frame.reserve(4096);
    for (auto _ : state)
        frame.push_back(house.MeasuredFrame(loop));
    state.counters["frame_median_ms"] = Bench::Percentile(frame, 0.5);
    state.counters["frame_p99_ms"] = Bench::Percentile(frame, 0.99);
    state.counters["walking"] = house.Walking();
    KX::Loquent::LoquentManager::UnloadProject();
    Engine::ResetEngine();
    SF::ResetAppLifetime();
}
BENCHMARK(BM_HouseFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(1200);

} // namespace

BENCHMARK_MAIN();
