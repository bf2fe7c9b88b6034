// The shell's state that lives as long as the program, in one object instead of scattered
// statics, so that a test can put all of it back with ResetAppLifetime():
//
//   Settings     the settings values (SettingsConfig::Statics())
//   Hooks        services registered by their owners (ShellHooks.h)
//   Assets       the configuration assets, loaded once per run and then mutable
//   registry     the persistent services and the neighbours' singletons (handles; a destroyed
//                one reads as none)
//
// The engine's own state (objects, clocks, scheduler, saves on disk) is reset by the engine.
#pragma once

#include <memory>
#include <string>

#include "app/SettingsConfig.h"
#include "app/ShellHooks.h"
#include "engine/Object.h"

namespace SF {

struct GameAssets;
class DramaturgServices;
class StoryOutcomeServices;
class TeamStandingsServices;
class TeamServices;
class PlatformDetector;
class PerformanceManager;
class PersistenceManager;

struct AppLifetime {
    SettingsConfig::Values Settings;
    ShellHooks Hooks;
    // Null until first asked for (GameAssets::Get loads them).
    std::shared_ptr<GameAssets> Assets;

    // The first instance of each persistent service; later ones destroy themselves.
    Engine::Ref<PlatformDetector> platformDetector;
    Engine::Ref<PerformanceManager> performanceManager;
    Engine::Ref<PersistenceManager> persistenceManager;

    // Neighbours' singletons, registered when they wake.
    Engine::Ref<DramaturgServices> dramaturg;
    Engine::Ref<StoryOutcomeServices> storyOutcome;
    Engine::Ref<TeamStandingsServices> teamStandings;
    TeamServices* homeTeam = nullptr; // an asset, not a scene object

    // The language code while no UI string service is registered (ShellHooks::GetLanguageCode).
    std::string languageCode = "EN";
};

AppLifetime& TheApp();
// Back to the first state (tests; the program never calls it).
void ResetAppLifetime();

} // namespace SF
