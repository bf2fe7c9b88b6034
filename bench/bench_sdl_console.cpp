// The debug console drawn in the window (Dear ImGui's draw lists through SDL's software
// renderer) with 100,000 lines in its list and one selected: the time of the console's GUI phase
// (its passes, the draw lists and their hand-over to SDL's software renderer, which rasterises
// them there) per frame, median and 99th percentile, and the part up to the draw lists. Goal:
// under 2 ms a frame.
//   tools/with-display build/release/bench_sdl_console
// Without a display it runs on SDL's offscreen video driver (label "offscreen").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "debug_console/Console.h"
#include "debug_console/RuntimeConsole.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Time.h"
#include "engine/gui/GuiOverlay.h"
#include "engine/input/InputScript.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlGui.h"
#include "support/BenchWindow.h"
#include "support/ConsoleSession.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_SdlConsoleWith100000Lines(benchmark::State& state) {
    Engine::ResetEngine();
    Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
    Engine::Files::SetDataFolder(std::string(SKATEFABLE_SOURCE_DIR) + "/assets");
    bool offscreen = false;
    auto backend = Bench::OpenBenchWindow(state, offscreen);
    if (!backend) return;
    Engine::Loop loop(*backend);
    DebugConsole::RuntimeConsole* console = Bench::OpenConsoleWith100000Lines(backend->Script(), loop, 720);
    std::vector<double> gui, lists;
    Engine::Sdl::SdlGui& painter = backend->Gui();
    for (auto _ : state) {
        const auto start = Clock::now();
        painter.BeginFrame({1280, 720}, 1.0f / 60, {});
        Engine::DrawGuiOverlays();
        const auto drawn = Clock::now();
        painter.EndFrame();
        gui.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        lists.push_back(std::chrono::duration<double, std::milli>(drawn - start).count());
        loop.RunFrame();
    }
    state.counters["console_median_ms"] = Bench::Percentile(gui, 0.5);
    state.counters["console_p99_ms"] = Bench::Percentile(gui, 0.99);
    // The console's passes up to ImGui's draw lists, without SDL's rasterising of them.
    state.counters["draw_lists_median_ms"] = Bench::Percentile(lists, 0.5);
    state.counters["vertices"] = painter.LastVertexCount();
    state.counters["rows_laid_out"] = static_cast<double>(console->window().rowsDrawn());
    state.counters["selected"] = console->window().hasLogEvidence() ? 1 : 0;
    state.SetLabel(offscreen ? "offscreen" : "x11");
    Engine::ResetEngine();
}
BENCHMARK(BM_SdlConsoleWith100000Lines)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
