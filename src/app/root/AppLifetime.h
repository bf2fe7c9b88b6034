// The shell's state that lives as long as the program, in one object instead of scattered
// statics, so that a test can put all of it back with ResetAppLifetime():
//
//   Settings     the settings values (SettingsConfig::Statics())
//   Services     the dialogue engine's and the platform's services (ShellServices.h)
//   Assets       the configuration assets, loaded once per run and then mutable
//   registry     the persistent services (handles; a destroyed one reads as none)
//
// The calls up to the story, the world and the match are the shell's hooks (Hooks.h).
//
// The engine's own state (objects, clocks, scheduler, saves on disk) is reset by the engine.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/root/ShellServices.h"
#include "app/settings/SettingsConfig.h"
#include "engine/Object.h"

namespace SF {

struct GameAssets;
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
    // A notice for the player given while no scene flow was there to show it; the next one does.
    std::string pendingNotice;
};

struct AppLifetime {
    SettingsConfig::Values Settings;
    ShellServices Services;
    // Null until first asked for (GameAssets::Get loads them).
    std::shared_ptr<GameAssets> Assets;

    // The first instance of each persistent service; later ones destroy themselves.
    Engine::Ref<PlatformDetector> platformDetector;
    Engine::Ref<PerformanceManager> performanceManager;
    Engine::Ref<PersistenceManager> persistenceManager;
    // The scene's settings screen (one per scene; a destroyed one reads as none).
    Engine::Ref<SettingsManager> settingsManager;
    NeighbourStatics Statics;
    TitleStatics Title;
    TransitionStatics Transition;

    // The language code while no UI string service is registered (ShellServices::GetLanguageCode).
    std::string languageCode = "EN";
    // Set while the run's language is the command line's: the settings file keeps this one (""
    // for none), the player's own. Cleared when the player picks a language.
    std::optional<std::string> languageKeptOnFile;
    // The player picked a language in this run; it wins over the command line's from then on.
    bool playerChoseLanguage = false;
};

AppLifetime& TheApp();
// Back to the first state, the shell's hooks emptied too (tests; the program never calls it).
void ResetAppLifetime();

} // namespace SF
