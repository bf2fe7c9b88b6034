// The window the SDL frame benchmarks draw in: 1280 x 720, SDL's software renderer, no audio, a
// fixed 1/60 s step; SDL's offscreen video driver when there is no display.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Loop.h"
#include "engine/sdl/SdlBackend.h"
#include "support/FrameBench.h"

namespace Bench {

// The benchmark window, or null with the benchmark skipped (saying why); `offscreen` says
// whether it is off any display.
inline std::unique_ptr<Engine::Sdl::SdlBackend> OpenBenchWindow(benchmark::State& state, bool& offscreen) {
    offscreen = false;
    if (!Engine::Sdl::DisplayAvailable()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        offscreen = true;
    }
    Engine::Sdl::WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.softwareRenderer = true;
    settings.audio = false;
    settings.fixedStep = 16'667;
    std::string why;
    auto backend = Engine::Sdl::SdlBackend::Open(settings, &why);
    if (!backend) state.SkipWithError(("no window: " + why).c_str());
    return backend;
}

// One frame's wall time, its present, and the game's CPU work (the rest), collected per frame and
// reported as the window benchmarks' common counters.
struct WindowFrameTimes {
    std::vector<double> frame, present, game;

    WindowFrameTimes() {
        frame.reserve(4096);
        present.reserve(4096);
        game.reserve(4096);
    }
    void Run(Engine::Loop& loop, Engine::Sdl::SdlBackend& backend) {
        const auto t0 = std::chrono::steady_clock::now();
        loop.RunFrame();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const double p = backend.LastRenderTiming().presentMs;
        frame.push_back(ms);
        present.push_back(p);
        game.push_back(ms - p);
    }
    void Report(benchmark::State& state) const {
        state.counters["frame_median_ms"] = Percentile(frame, 0.5);
        state.counters["frame_p99_ms"] = Percentile(frame, 0.99);
        state.counters["game_median_ms"] = Percentile(game, 0.5);
        state.counters["game_p99_ms"] = Percentile(game, 0.99);
        state.counters["present_median_ms"] = Percentile(present, 0.5);
    }
};

} // namespace Bench
