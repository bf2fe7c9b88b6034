// Frame time in the SDL back end with the software renderer: the game's own title screen (with
// its settings screen open too), the busiest scene so far (the rink: 120 named skaters as cards, world texts,
// a followed skater with particles and a highlight, a rich-text HUD). Reports the median and the 99th
// percentile of the whole frame, and of the game's CPU work (the frame less SDL's present, where the software
// renderer rasterises and the window is handed to X). Goal: the game's work under 4 ms a frame.
//   tools/with-display build/release/bench_sdl_frame
// Without a display it runs on SDL's offscreen video driver (label "offscreen").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "../tests/sdl/Scenes.h"
#include "app/root/AppLifetime.h"
#include "app/scenes/GameScenes.h"
#include "app/settings/SettingsManager.h"
#include "app/ui/SpriteButton.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlDraw.h"
#include "support/BenchWindow.h"

namespace {

using namespace Engine;

// The game's title on the bundled project, settled (warning closed, cover faded); with
// `settings` the settings screen is open over it.
void PrepareGameTitle(Loop& loop, bool settings) {
    const std::filesystem::path assets = std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets";
    static const std::filesystem::path saves =
        std::filesystem::temp_directory_path() / ("skatefable-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(saves);
    Files::SetPersistentDataPath(saves);
    Files::SetDataFolder(assets);
    KX::Loquent::ProjectFiles::SetDataLocation(assets);
    SF::ResetAppLifetime();
    SF::RegisterGameScenes();
    Scenes::LoadScene("Intro");
    for (int i = 0; i < 600; ++i)
        loop.RunFrame();
    if (GameObject* goOn = GameObject::Find("ContentWarningGoOn")) {
        if (auto* b = goOn->GetComponent<SF::SpriteButton>()) b->Launched();
        for (int i = 0; i < 400; ++i)
            loop.RunFrame();
    }
    if (settings && SF::SettingsManager::I()) {
        SF::SettingsManager::I()->OpenSettings();
        for (int i = 0; i < 60; ++i)
            loop.RunFrame();
    }
}

void RunScene(benchmark::State& state, const char* scene) {
    ResetEngine();
    Log::SetEchoLevel(LogType::Error, false); // the cards' missing-image warnings
    bool offscreen = false;
    auto backend = Bench::OpenBenchWindow(state, offscreen);
    if (!backend) return;
    Loop loop(*backend);
    const std::string name = scene;
    if (name == "GameTitle" || name == "GameSettings") {
        PrepareGameTitle(loop, name == "GameSettings");
    } else {
        SdlScenes::Register(120);
        Scenes::Register("Empty", [] { SdlScenes::MainCamera(SdlScenes::kTitleBackground); });
        Scenes::LoadScene(scene);
        for (int i = 0; i < 200 && Scenes::ActiveSceneName() != scene; ++i)
            loop.RunFrame();
    }
    for (int i = 0; i < 30; ++i)
        loop.RunFrame(); // warm: atlases, textures, layouts

    Bench::WindowFrameTimes times;
    for (auto _ : state)
        times.Run(loop, *backend);
    times.Report(state);
    state.counters["glyphs"] = backend->Drawer().LastStats().glyphs;
    state.counters["cards"] = backend->Drawer().LastStats().cards;
    state.SetLabel(std::string(offscreen ? "offscreen" : "x11") +
                   (backend->IsSoftwareRenderer() ? " software" : " accelerated"));
    KX::Loquent::LoquentManager::UnloadProject();
    backend.reset();
    ResetEngine();
    SF::ResetAppLifetime();
}

// The floor under the others: a camera clearing the frame, presented.
void BM_SdlEmptyFrame(benchmark::State& state) {
    RunScene(state, "Empty");
}
void BM_SdlTitleFrame(benchmark::State& state) {
    RunScene(state, "Title");
}
void BM_SdlGameTitleFrame(benchmark::State& state) {
    RunScene(state, "GameTitle");
}
void BM_SdlGameSettingsFrame(benchmark::State& state) {
    RunScene(state, "GameSettings");
}
void BM_SdlRinkFrame(benchmark::State& state) {
    RunScene(state, "Rink");
}

BENCHMARK(BM_SdlEmptyFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_SdlTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_SdlGameTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_SdlGameSettingsFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_SdlRinkFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
