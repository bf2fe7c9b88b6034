// The skatefable program: parses the command line, boots the engine on a back end and runs frames.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

#include "app/root/GameAssets.h"
#include "app/root/Language.h"
#include "app/save/PersistenceManager.h"
#include "app/scenes/AutoPlayer.h"
#include "app/scenes/GameScenes.h"
#include "app/scenes/SceneShots.h"
#include "app/ui/TweenExtras.h"
#include "dialogue/LoquentManager.h"
#include "engine/Files.h"
#include "engine/FolderLock.h"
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
#include "engine/render/TextLayout.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlFonts.h"
#include "match/ui/MatchScene.h"
#include "story/DiaryScenes.h"
#include "story/Story.h"
#include "story/StoryAutoPlay.h"
#include "world/HouseScene.h"
#include "world/StagedScenes.h"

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
        // The built-in player steps the game's clock by the headless step, so that a window plays
        // the same run as headless whatever its frame rate.
        // Drawing is most of a window's cost: it shows one frame in four, enough to follow it
        // (a shot's frame is always drawn).
        if (options.autoplay) {
            settings.fixedStep = Engine::Headless::HeadlessBackend::kDefaultStep;
            settings.drawEvery = 4;
        }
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

// The data folder holds what the game cannot start without; otherwise the program says what is
// missing and where, before a window opens.
bool DataFolderUsable() {
    const std::filesystem::path data = Engine::Files::DataFolder();
    const std::vector<std::string> missing = SF::MissingGameData(data);
    if (missing.empty()) return true;
    std::string list;
    for (std::size_t i = 0; i < missing.size(); ++i)
        list += (i == 0 ? "" : " and no ") + missing[i];
    std::fprintf(stderr,
                 "skatefable: the data folder %s cannot be used: it has no %s (give the game's data "
                 "folder with --data DIR)\n",
                 data.string().c_str(), list.c_str());
    return false;
}

// One copy of the game per save folder: a second one writing the same saves would lose them.
// False (and the reason printed) when another copy holds the folder; a folder that cannot be
// locked at all (read-only, say) is only warned of, as its saves will fail and say so.
bool ClaimSaveFolder(Engine::FolderLock& lock) {
    const std::filesystem::path folder = Engine::Files::PersistentDataPath();
    lock = Engine::FolderLock::Claim(folder);
    switch (lock.State()) {
    case Engine::FolderLock::Outcome::HeldElsewhere:
        std::fprintf(stderr,
                     "skatefable: the game is already running with the save folder %s; close it first, "
                     "or give another folder with --save-dir DIR\n",
                     folder.string().c_str());
        return false;
    case Engine::FolderLock::Outcome::Failed:
        std::fprintf(stderr, "skatefable: the save folder %s cannot be locked (%s); saving may fail\n",
                     folder.string().c_str(), lock.Error().c_str());
        return true;
    case Engine::FolderLock::Outcome::Held:
        break;
    }
    // Whatever a copy that died left half written is completed or removed now, while no other
    // copy can be writing: the journals lie in the save folder, the game files below it.
    for (const std::filesystem::path& f : {folder, SF::PersistenceManager::AppDatapath()})
        if (Engine::Files::Status s = Engine::Files::RecoverInterruptedWrites(f); !s)
            std::fprintf(stderr, "skatefable: %s\n", s.error.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Engine::Platform::SetApplicationVersion(SKATEFABLE_VERSION);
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

    if (options.shots && (options.headless || !DisplayNamed())) {
        std::fprintf(stderr, "skatefable: --shots needs a window (%s)\n",
                     options.headless ? "not with --headless" : "no display is named");
        return 1;
    }
    Engine::ApplyOptions(options);
    if (!DataFolderUsable()) return 1;
    Engine::FolderLock saveFolderLock;
    if (!ClaimSaveFolder(saveFolderLock)) return 1;

    int errors = 0;
    Engine::Log::AddListener([&errors](const Engine::LogEntry& e) {
        if (e.type == Engine::LogType::Error) ++errors;
    });

    SF::UseStory();
    SF::RegisterHouse();
    SF::UseStagedScenes();
    SF::RegisterMatchScene();
    SF::UseNewsDiaryAndEnding();
    SF::UseStoryAutoPlay();
    SF::RegisterGameScenes();
    SF::TweenTimelinePlugins::Register();
    Engine::Scenes::LoadScene("Intro");

    std::unique_ptr<Engine::Sdl::SdlBackend> window = OpenWindow(options);
    Engine::Headless::HeadlessBackend headless;
    // Headless runs size sprites from the same picture files the window draws, and texts with the
    // same font: what a text's size covers decides what a click hits, so a headless run and a window
    // run of one seed play the same road.
    std::unique_ptr<Engine::Sdl::FontLibrary> headlessFonts;
    if (!window) {
        Engine::Images::RegisterFolder(Engine::Files::DataFolder() / "images");
        if (Engine::Sdl::FontFiles files = Engine::Sdl::FindFontFiles(); files.Found()) {
            headlessFonts = std::make_unique<Engine::Sdl::FontLibrary>(nullptr, std::move(files));
            if (headlessFonts->HasFont())
                Engine::SetTextMetrics(std::make_shared<Engine::Sdl::FontMetrics>(*headlessFonts));
        }
    }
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
    std::unique_ptr<SF::SceneShots> shots;
    if (options.shots && window) {
        shots = std::make_unique<SF::SceneShots>(
            *options.shots,
            [&window, always = options.screenshot.has_value()](bool keep) {
                window->SetKeepFrames(keep || always);
            },
            [&window](const std::filesystem::path& f, std::string* why) {
                return window->SaveScreenshot(f, why);
            },
            [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    }
    if ((options.shots && !window) || (shots && !shots->Usable())) {
        std::fprintf(stderr, "skatefable: no shots (%s)\n",
                     shots ? shots->Error().c_str() : "--shots needs a window");
        player.reset();
        shots.reset();
        KX::Loquent::LoquentManager::UnloadProject();
        window.reset();
        Engine::ResetEngine();
        return 1;
    }
    // The auto-player ends the run itself (each of its steps has a time limit).
    const int frames = loop.Run(options.frames.value_or(window || player ? 0 : kDefaultHeadlessFrames));

    int status = errors == 0 ? 0 : 1;
    if (shots && !shots->Error().empty()) status = 1;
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
    shots.reset();
    const std::string texts =
        KX::Loquent::LoquentManager::IsAnyProjectLoaded()
            ? "texts in " + std::string(Engine::Platform::SystemLanguageName(
                                Engine::Platform::LanguageFromGameCode(SF::CurrentLanguageCode())))
            : std::string("texts not loaded");
    std::printf("skatefable %s: %d frames %s, scene '%s', %s, %.2f s of game time, seed %u, %d errors\n",
                SKATEFABLE_VERSION, frames, window ? "in a window" : "headless",
                Engine::Scenes::ActiveSceneName().c_str(), texts.c_str(), Engine::Time::timeAsDouble(),
                Engine::Random::MasterSeed(), errors);
    KX::Loquent::LoquentManager::UnloadProject(); // the project goes before the statics that watch it
    window.reset(); // before the reset: it hands the engine's text metrics, GUI and audio device back
    if (headlessFonts) Engine::SetTextMetrics(nullptr);
    headlessFonts.reset();
    Engine::ResetEngine();
    return status;
}
