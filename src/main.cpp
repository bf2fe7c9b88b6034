// The skatefable program: parses the command line, boots the engine on a back end and runs frames.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <stdlib.h>

#include "app/root/SFManager.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "app/ui/TweenExtras.h"
#include "dialogue/I18n.h"
#include "dialogue/LoquentManager.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Options.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Images.h"
#include "engine/sdl/SdlBackend.h"
#include "match/ui/MatchScene.h"
#include "story/Story.h"
#include "world/HouseScene.h"

namespace {

// Frames a headless run takes when --frames is not given (a window runs until it is closed).
constexpr int kDefaultHeadlessFrames = 120;

bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// The window when a display is there and it opens; a one-line notice when a display was named
// but the window could not be had (the run then goes on headless).
std::unique_ptr<Engine::Sdl::SdlBackend> OpenWindow(const Engine::Options& options) {
    if (options.headless || !DisplayNamed()) return nullptr;
    std::string why = "the display did not answer";
    if (Engine::Sdl::DisplayAvailable()) {
        Engine::Sdl::WindowSettings settings;
        settings.keepFrames = options.screenshot.has_value();
        settings.openUrls = true;
        if (auto window = Engine::Sdl::SdlBackend::Open(settings, &why)) return window;
    }
    std::fprintf(stderr, "skatefable: no window (%s); running headless\n", why.c_str());
    return nullptr;
}

// A folder removed with everything in it when the program leaves.
struct ScratchFolder {
    std::filesystem::path path;
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

int main(int argc, char** argv) {
    Engine::ParsedOptions parsed = Engine::ParseOptions(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    Engine::Options& options = *parsed.options;

    // The auto-player starts new games, which clear the saves: unless told where, it plays in a
    // folder of its own so that a player's saves are never touched.
    ScratchFolder scratchSaves;
    if (options.autoplay && !options.saveFolder) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skatefable-autoplay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "skatefable: no scratch folder for the auto-player's saves (%s)\n",
                         pattern.c_str());
            return 1;
        }
        scratchSaves.path = pattern;
        options.saveFolder = scratchSaves.path;
    }

    Engine::Platform::SetApplicationVersion(SKATEFABLE_VERSION);
    Engine::ApplyOptions(options);
    if (!Engine::Files::IsFolder(Engine::Files::DataFolder())) {
        std::fprintf(stderr, "skatefable: no data folder at %s (give one with --data DIR)\n",
                     Engine::Files::DataFolder().string().c_str());
        return 2;
    }

    int errors = 0;
    Engine::Log::AddListener([&errors](const Engine::LogEntry& e) {
        if (e.type == Engine::LogType::Error) ++errors;
    });

    SF::UseStory();
    SF::RegisterHouse();
    SF::RegisterMatchScene();
    SF::RegisterGameScenes();
    SF::TweenTimelinePlugins::Register();
    Engine::Scenes::LoadScene("Intro");

    std::unique_ptr<Engine::Sdl::SdlBackend> window = OpenWindow(options);
    Engine::Headless::HeadlessBackend headless;
    // Headless runs size sprites from the same picture files the window draws.
    if (!window) Engine::Images::RegisterFolder(Engine::Files::DataFolder() / "images");
    Engine::Backend& backend = window ? static_cast<Engine::Backend&>(*window) : headless;
    Engine::Loop loop(backend);
    std::unique_ptr<SF::AutoPlayer> player;
    if (options.autoplay) {
        Engine::InputScriptPlayer& input = window ? window->Script() : headless.Script();
        player = std::make_unique<SF::AutoPlayer>(input, [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    }
    // The auto-player ends the run itself (each of its steps has a time limit).
    const int frames = loop.Run(options.frames.value_or(window || player ? 0 : kDefaultHeadlessFrames));

    int status = errors == 0 ? 0 : 1;
    if (player && !player->Succeeded()) {
        if (!player->Finished())
            std::printf("autoplay: FAILED: stopped after %d frames, last step done: \"%s\"\n", frames,
                        player->StepsDone().empty() ? "none" : player->StepsDone().back().c_str());
        status = 1;
    }
    if (options.screenshot) {
        std::string why = "--screenshot needs a window";
        if (window && window->SaveScreenshot(*options.screenshot, &why)) {
            std::printf("skatefable: screenshot %s\n", options.screenshot->string().c_str());
        } else {
            std::fprintf(stderr, "skatefable: no screenshot (%s)\n", why.c_str());
            status = 1;
        }
    }
    player.reset();
    const SF::SFManager* root = SF::SFManager::I();
    const bool projectReady = root && root->I18nSetup_2.IsSetupped();
    const std::string label = projectReady ? BW::I18n::T("FULLSCREEN") : std::string("-");
    std::printf("skatefable %s: %d frames %s, scene '%s', dialogue project %s (FULLSCREEN: \"%s\"), %.2f s "
                "of game time, seed %u, "
                "%d errors\n",
                SKATEFABLE_VERSION, frames, window ? "in a window" : "headless",
                Engine::Scenes::ActiveSceneName().c_str(), projectReady ? "loaded" : "not loaded",
                label.c_str(), Engine::Time::timeAsDouble(), Engine::Random::MasterSeed(), errors);
    KX::Loquent::LoquentManager::UnloadProject(); // the project goes before the statics that watch it
    window.reset(); // before the reset: it hands the engine's text metrics, GUI and audio device back
    Engine::ResetEngine();
    return status;
}
