// The configuration assets the game root hands out, loaded once per run. They are mutable (the
// text-speed setting rewrites the UI settings) and keep their state across scenes and across a
// return to the title, so a new root takes the same instances instead of reading the files again.
//
//   config/game_root.json     dialogue project path, decay of the played-audio memory, build switches
//   config/audio.json         the audio catalogue (AudioConfiguration.h)
//   config/audio_clips.json   clip ids to sound files, into the engine's clip catalogue
//   config/ui_settings.json   GlobalUISettings
//   config/images.json, config/task_images.json   ImageConfiguration
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioConfiguration.h"
#include "app/root/UIAssets.h"

namespace SF {

// The badge catalogue, read by the story only: the story derives from it and sets
// GameAssets::Badges at start-up.
class BadgeConfiguration {
  public:
    virtual ~BadgeConfiguration() = default;
};

struct GameRootSettings {
    std::string DialogueProjectPath = "Skatefable/data/assets/dialogue";
    float AudioPlayedDecay = 0.1f; // each variant is remembered for 9 later picks
    bool DoDebugAudio = false;
    bool KeepSafeMode = false;
    bool HideLanguageButton = false;
    // Development builds with a window: the root enables the debug console (SFManager::OnStart).
    bool DebugConsole = false;
};

struct GameAssets {
    GameRootSettings Root;
    std::shared_ptr<AudioConfiguration> Audios = std::make_shared<AudioConfiguration>();
    std::shared_ptr<GlobalUISettings> UISettings = std::make_shared<GlobalUISettings>();
    std::shared_ptr<ImageConfiguration> Images = std::make_shared<ImageConfiguration>();
    std::shared_ptr<ImageConfiguration> TaskImages = std::make_shared<ImageConfiguration>();
    std::shared_ptr<BadgeConfiguration> Badges;
    // What went wrong while loading ("config/audio.json: ..."); empty when everything loaded.
    std::vector<std::string> Problems;

    // Reads every file of the data folder's config/. A missing or broken file is logged as an
    // error and its asset stays empty, so the game still starts (and plays nothing for it).
    static std::shared_ptr<GameAssets> Load(const std::filesystem::path& dataFolder);
    // The run's assets (TheApp().Assets), loaded from the engine's data folder at first use.
    static GameAssets& Get();
};

void ReadConfig(const Engine::ConfigReader& r, GameRootSettings& out);

// What a data folder lacks of what the game cannot start without, in words a player can act on
// ("dialogue project (dialogue/index.txt)"); empty when it has everything. The other assets
// may be missing: the game then starts without them and logs it.
std::vector<std::string> MissingGameData(const std::filesystem::path& dataFolder);

} // namespace SF
