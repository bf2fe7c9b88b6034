// Path-finding through the demo house: one whole path between the two places farthest apart
// (the most steps of any pair the house draws), as a character asks for before every walk.
//
//   build/release/bench_world_path
//
// BM_FarthestPath: WorldGrid::FullPath between them. Goal: under 50 us. Counters: steps (the
// path's length) and allocs_per_path.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <utility>

#include "support/AllocationCounter.h"
#include "world/WorldGrid.h"
#include "world/WorldLocation.h"

namespace {

SF::WorldLocations& DemoHouse() {
    static SF::WorldLocations* places = [] {
        SF::WorldLocations::SetForRun(
            SF::WorldLocations::Load(std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets"));
        SF::WorldLocations& run = SF::WorldLocations::Get();
        run.Setup();
        SF::WorldGrid::Setup(run);
        return &run;
    }();
    return *places;
}

// The pair of places inside the house with the longest path.
std::pair<SF::WorldLocation*, SF::WorldLocation*> Farthest(SF::WorldLocations& places) {
    std::pair<SF::WorldLocation*, SF::WorldLocation*> best{nullptr, nullptr};
    std::size_t longest = 0;
    for (SF::WorldLocation& a : places.Locations)
        for (SF::WorldLocation& b : places.Locations) {
            if (a.Name == SF::WorldLocationName::NONE || b.Name == SF::WorldLocationName::NONE) continue;
            if (a.Z != 1 || b.Z != 1 || a.Undiscovered || b.Undiscovered) continue; // the house itself
            const std::size_t steps = SF::WorldGrid::FullPath(a, b).size();
            if (steps > longest) longest = steps, best = {&a, &b};
        }
    return best;
}

void BM_FarthestPath(benchmark::State& state) {
    SF::WorldLocations& places = DemoHouse();
    const auto [from, to] = Farthest(places);
    if (!from) {
        state.SkipWithError("no places");
        return;
    }
    std::size_t steps = 0;
    const long before = Bench::Allocations();
    for (auto _ : state) {
        auto path = SF::WorldGrid::FullPath(*from, *to);
        steps = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["allocs_per_path"] = benchmark::Counter(static_cast<double>(Bench::Allocations() - before),
                                                           benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string(from->NameText()) + " > " + std::string(to->NameText()));
}
BENCHMARK(BM_FarthestPath)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
