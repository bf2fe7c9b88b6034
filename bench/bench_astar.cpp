// A* on a 200 x 200 virtual grid with obstacles: time per query for a shortest path across the
// grid, and for a goal walled off so the search must exhaust every reachable cell.
#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/Random.h"
#include "framework/grid/VirtualGrid.h"

namespace {

using BW::Point;
using BW::VirtualGrid;

constexpr int kSide = 200;

// A grid of kSide x kSide with about a quarter of the cells blocked (fixed seed), a clear
// corridor along the bottom row and the right column so the corner-to-corner path always exists,
// and, when `wallGoal`, a closed ring of blocked cells around the goal corner.
VirtualGrid* MakeGrid(bool wallGoal) {
    Engine::ResetEngine();
    auto* grid = Engine::GameObject::Create("Grid")->AddComponent<VirtualGrid>();
    grid->CentralGridX = grid->CentralGridY = kSide / 2;
    grid->IsLeftLowerNotCentered = true;
    Engine::Rng rng(2024);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (rng.Range(0, 4) == 0) grid->SetCost({x, y}, 1);
    for (int i = 0; i < kSide; ++i) {
        grid->CostPerPoint.erase({i, 0});
        grid->CostPerPoint.erase({kSide - 1, i});
    }
    if (wallGoal) {
        for (int i = kSide - 4; i < kSide; ++i) {
            grid->SetCost({i, kSide - 4}, 1);
            grid->SetCost({kSide - 4, i}, 1);
        }
        grid->CostPerPoint.erase({kSide - 1, kSide - 1});
    }
    return grid;
}

void BM_AStarShortest(benchmark::State& state) {
    VirtualGrid* grid = MakeGrid(false);
    grid->EnableDiagonals = state.range(0) != 0;
    const Point start{0, 0}, goal{kSide - 1, kSide - 1};
    std::size_t visited = 0, length = 0;
    for (auto _ : state) {
        auto cameFrom = grid->AStar(start, goal, false, false);
        auto path = VirtualGrid::AStarFindPath(start, goal, cameFrom);
        visited = cameFrom.size();
        length = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    if (length < 2) state.SkipWithError("the goal was not reached");
    state.counters["cells_reached"] = static_cast<double>(visited);
    state.counters["path_length"] = static_cast<double>(length);
}
BENCHMARK(BM_AStarShortest)->Arg(0)->Arg(1)->ArgName("diagonals")->Unit(benchmark::kMillisecond);

void BM_AStarUnreachable(benchmark::State& state) {
    VirtualGrid* grid = MakeGrid(true);
    grid->EnableDiagonals = state.range(0) != 0;
    const Point start{0, 0}, goal{kSide - 1, kSide - 1};
    std::size_t visited = 0, length = 0;
    for (auto _ : state) {
        auto cameFrom = grid->AStar(start, goal, false, false);
        auto path = VirtualGrid::AStarFindPath(start, goal, cameFrom);
        visited = cameFrom.size();
        length = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    if (length != 1) state.SkipWithError("the goal should be unreachable");
    state.counters["cells_reached"] = static_cast<double>(visited);
}
BENCHMARK(BM_AStarUnreachable)->Arg(0)->Arg(1)->ArgName("diagonals")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
