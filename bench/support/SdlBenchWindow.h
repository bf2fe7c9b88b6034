// What the SDL frame benchmarks share: a 1280 x 720 window on the software renderer at a fixed
// 60 Hz step (SDL's offscreen driver when there is no display), and the percentiles they report.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/SdlBackend.h"

namespace BenchSupport {

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// The window, or none (the benchmark then skips with the reason). `offscreen` tells which driver.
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

} // namespace BenchSupport
