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

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SettingsConfig.h"
#include "app/ShellHooks.h"
#include "engine/Object.h"

namespace SF {

struct GameAssets;
class DramaturgServices;
class StoryOutcomeServices;
class TeamStandingsServices;
class TeamServices;
class TheatreDialogueManagerServices;
class DirectorServices;
class MatchManagerServices;
class InfosManagerServices;
class SettingsManager;

// Statics of other subsystems that the shell writes and those subsystems read; kept here so that
// they survive the return to the title and a test can reset them.
struct NeighbourStatics {
    std::string JumpPhaseTo;       // DramaturgConfig.JumpPhaseTo, set by the title's development jump
    bool LaunchAsTraining = false; // MatchManager.LaunchAsTraining, set by the title's training button
    bool CameFromIntro = false;    // CutScenesManager.CameFromIntro, set when the title's buttons show
    bool DidScaleOnUpdate = false; // CameraHDRatio.DidScaleOnUpdate, cleared to refit the view
};
// The title screen's state that outlives each title scene.
struct TitleStatics {
    bool shownContentWarning = false; // the content warning was closed in this run
};
class PlatformDetector;
class PerformanceManager;
class PersistenceManager;
class TransitionManager;

// The scene flow's state that outlives its scene: the cover message remembered for the repeat
// rule, the safe mode to give back after a transition, the completed quest whose panel was last
// shown (by id: its director may be gone), the scene's manager, and the continuation of a forced
// reload of the theatre, run by the next scene's manager.
struct TransitionStatics {
    std::string lastShownMessage;
    bool wasUsingSafeMode = false;
    std::optional<std::string> latestShownCompletedFor;
    Engine::Ref<TransitionManager> instance;
    std::function<void()> afterReload;
};

struct AppLifetime {
    SettingsConfig::Values Settings;
    ShellHooks Hooks;
    // Null until first asked for (GameAssets::Get loads them).
    std::shared_ptr<GameAssets> Assets;

    // The first instance of each persistent service; later ones destroy themselves.
    Engine::Ref<PlatformDetector> platformDetector;
    Engine::Ref<PerformanceManager> performanceManager;
    Engine::Ref<PersistenceManager> persistenceManager;
    // The scene's settings screen (one per scene; a destroyed one reads as none).
    Engine::Ref<SettingsManager> settingsManager;

    // Neighbours' singletons, registered when they wake.
    Engine::Ref<DramaturgServices> dramaturg;
    Engine::Ref<StoryOutcomeServices> storyOutcome;
    Engine::Ref<TeamStandingsServices> teamStandings;
    Engine::Ref<TheatreDialogueManagerServices> theatreDialogueManager;
    Engine::Ref<MatchManagerServices> matchManager;
    Engine::Ref<InfosManagerServices> infosManager;
    std::vector<Engine::Ref<DirectorServices>> directors; // every one that woke; dead ones read absent
    TeamServices* homeTeam = nullptr;                     // assets, not scene objects
    TeamServices* awayTeam = nullptr;
    NeighbourStatics Statics;
    TitleStatics Title;
    TransitionStatics Transition;

    // The language code while no UI string service is registered (ShellHooks::GetLanguageCode).
    std::string languageCode = "EN";
};

AppLifetime& TheApp();
// Back to the first state (tests; the program never calls it).
void ResetAppLifetime();

} // namespace SF
