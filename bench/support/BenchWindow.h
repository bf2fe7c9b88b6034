// The window the SDL frame benchmarks draw in: 1280 x 720, SDL's software renderer, no audio, a
// fixed 1/60 s step; SDL's offscreen video driver when there is no display.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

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

} // namespace Bench
