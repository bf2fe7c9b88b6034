// The debug console's two costs: storing lines logged from several threads (each line's stack
// taken at its log call, the line queued, then stored on the main thread the next frame), and
// drawing the console with 100,000 lines in its list (only the rows in view are laid out).
//   build/release/bench_console                     (the store, and drawing into the recording GUI)
//   tools/with-display build/release/bench_sdl_console   (drawing in the window)
// Goal: a frame of the console under 2 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "debug_console/Console.h"
#include "debug_console/RuntimeConsole.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/gui/GuiOverlay.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/RecordingGui.h"
#include "engine/input/InputScript.h"
#include "support/ConsoleSession.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// 100,000 lines from four threads: per line, the writers' time (stack and queue) and the time to
// store them on the main thread at the next frame.
void BM_StoreLinesFromFourThreads(benchmark::State& state) {
    constexpr int kThreads = 4, kPerThread = 25'000;
    double writeMs = 0, storeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::ResetEngine();
        Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
        DebugConsole::Console::ResetForTests();
        Engine::Headless::HeadlessBackend backend;
        Engine::Loop loop(backend);
        DebugConsole::RuntimeConsole* console = DebugConsole::Console::EnableConsole();
        loop.RunFrame();
        state.ResumeTiming();
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                const std::string prefix = "worker " + std::to_string(t) + " line ";
                for (int i = 0; i < kPerThread; ++i)
                    Engine::Log::Info(prefix + std::to_string(i));
            });
        for (auto& th : threads)
            th.join();
        const auto written = Clock::now();
        loop.RunFrame();
        const auto stored = Clock::now();
        writeMs += Ms(written - start);
        storeMs += Ms(stored - written);
        if (console->logDB.allCount() != static_cast<std::size_t>(kThreads * kPerThread))
            state.SkipWithError("lines were lost");
    }
    const double lines = static_cast<double>(state.iterations()) * kThreads * kPerThread;
    state.counters["write_us_per_line"] = writeMs * 1000 / lines;
    state.counters["store_us_per_line"] = storeMs * 1000 / lines;
    state.counters["total_us_per_line"] = (writeMs + storeMs) * 1000 / lines;
    Engine::ResetEngine();
}
BENCHMARK(BM_StoreLinesFromFourThreads)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the console's GUI phase (its passes over the recording GUI) with 100,000 lines and
// a record selected: the layout and the calls the console makes, without a painter.
void BM_DrawConsoleWith100000Lines(benchmark::State& state) {
    Engine::ResetEngine();
    Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
    Engine::Headless::HeadlessBackend backend;
    Engine::Loop loop(backend);
    Engine::Headless::RecordingGui gui;
    Engine::SetGuiBackend(&gui);
    DebugConsole::RuntimeConsole* console = Bench::OpenConsoleWith100000Lines(backend.Script(), loop, 720);
    for (auto _ : state) {
        gui.ClearCalls();
        Engine::DrawGuiOverlays();
    }
    state.counters["rows_laid_out"] = static_cast<double>(console->window().rowsDrawn());
    state.counters["selected"] = console->window().hasLogEvidence() ? 1 : 0;
    state.counters["gui_calls"] = static_cast<double>(gui.Calls().size());
    Engine::ResetEngine();
}
BENCHMARK(BM_DrawConsoleWith100000Lines)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
