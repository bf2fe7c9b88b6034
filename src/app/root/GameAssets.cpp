/*
 * Loads the configuration files into one GameAssets object and keeps it in the app-lifetime object
 * for the rest of the run. Failures are gathered in Problems instead of ending the load, so one
 * broken file does not keep the others from being read. MissingGameData is a separate check for
 * the two files the game cannot do without.
 */
#include "app/root/GameAssets.h"

#include <fmt/format.h>

#include "app/root/AppLifetime.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/audio/AudioManager.h"

namespace SF {
namespace {

template <class T>
void LoadInto(std::string_view name, const std::filesystem::path& data, T& out,
              std::vector<std::string>& problems) {
    Engine::LoadConfigOrNote(name, data, out, problems, "the game goes on without it");
}

} // namespace

void ReadConfig(const Engine::ConfigReader& r, GameRootSettings& out) {
    r.Field("DialogueProjectPath", out.DialogueProjectPath);
    r.Field("AudioPlayedDecay", out.AudioPlayedDecay);
    // Written as a negated range so that a NaN, which fails every comparison, is refused too. 1
    // passes; 0 and 1.5 do not.
    if (!(out.AudioPlayedDecay > 0 && out.AudioPlayedDecay <= 1))
        r.Fail("AudioPlayedDecay", "must lie in (0, 1]: 0 never forgets a variant, above 1 forgets at once");
    r.Optional("DoDebugAudio", out.DoDebugAudio);
    r.Optional("KeepSafeMode", out.KeepSafeMode);
    r.Optional("HideLanguageButton", out.HideLanguageButton);
    r.Optional("DebugConsole", out.DebugConsole);
}

std::shared_ptr<GameAssets> GameAssets::Load(const std::filesystem::path& data) {
    auto assets = std::make_shared<GameAssets>();
    LoadInto("game_root", data, assets->Root, assets->Problems);

    // Clips first, so the catalogue check below sees them.
    try {
        // Clips go into the engine's own catalogue, not into the returned object, so loading a
        // second GameAssets touches the same catalogue.
        const auto json = Engine::LoadConfigJson("audio_clips", data);
        for (const std::string& problem : Engine::TheAudio().Catalogue().LoadJson(json.dump()))
            assets->Problems.push_back(problem);
    } catch (const std::exception& e) {
        // Caught here so that the audio catalogue, the UI settings and the images are still read.
        assets->Problems.push_back(e.what());
        Engine::Log::Error(fmt::format("{} (no sound plays)", e.what()));
    }
    LoadInto("audio", data, *assets->Audios, assets->Problems);
    // Entries that parse can still be inconsistent; what this finds joins the same list as the
    // read errors.
    for (const std::string& problem : assets->Audios->Validate())
        assets->Problems.push_back(problem);
    assets->Audios->MissingClips(); // warnings only: sounds may still be missing

    LoadInto("ui_settings", data, *assets->UISettings, assets->Problems);
    LoadInto("images", data, *assets->Images, assets->Problems);
    LoadInto("task_images", data, *assets->TaskImages, assets->Problems);
    return assets;
}

std::vector<std::string> MissingGameData(const std::filesystem::path& dataFolder) {
    // The texts of every screen live in the dialogue project, the project's place in the root
    // settings: without either the game could show only raw keys.
    static const std::pair<const char*, const char*> kNeeded[] = {
        {"dialogue/index.txt", "dialogue project"},
        {"config/game_root.json", "game settings"},
    };
    // Tests that the files exist, not what they contain: a damaged settings file passes here and
    // turns up in Problems when loaded.
    std::vector<std::string> missing;
    for (const auto& [file, what] : kNeeded)
        if (!Engine::Files::Exists(dataFolder / file)) missing.push_back(fmt::format("{} ({})", what, file));
    return missing;
}

GameAssets& GameAssets::Get() {
    auto& slot = TheApp().Assets;
    // A load with problems fills the slot as well, so the files are not tried again in this run.
    // After ResetAppLifetime the slot is null and the next call reads them afresh.
    if (!slot) slot = Load(Engine::Files::DataFolder());
    return *slot;
}

} // namespace SF
