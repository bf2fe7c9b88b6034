// Services the shell calls that live elsewhere: in parts of the shell built later (the scene
// transitions), in other subsystems (story debug, match parameters, match results) or on
// branches that land later (the UI string service, the dialogue engine's save file). Each slot
// is filled at start-up by its owner; tests fill them with fakes. An empty slot falls back to the
// behaviour written next to it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/DialogueSaveSource.h"
#include "app/GameRecords.h"
#include "dialogue/SystemLanguage.h"
#include "dialogue/WaitHandle.h"
#include "engine/Platform.h"

namespace SF {

class TeamServices;

struct ShellHooks {
    // ---- dialogue engine

    // Start-up stage 1: the project and all its dialogues.
    // Empty: KX::Loquent::LoquentManager::LoadProject(path, true, language).
    std::function<KX::Loquent::WaitHandle(const std::string& path, KX::Loquent::SystemLanguage language)>
        LoadProject;
    // The dialogue engine's save file. Empty: saves are refused with an error (a game file is
    // never written without its dialogue file) and restores fail.
    std::shared_ptr<DialogueSaveSource> DialogueSave;
    // Asks the dialogue engine to switch to a language. Empty: logged only.
    std::function<void(KX::Loquent::SystemLanguage language)> SwitchDialogueLanguage;

    // ---- UI strings (I18n)

    // Start-up stage 2: gives the UI string service a fresh latch and readies it.
    // Empty: nothing to ready.
    std::function<void()> SetupI18n;
    // I18n.CurrentLanguage. Empty: a code kept in the app-lifetime object ("EN" at first).
    std::function<std::string()> GetLanguageCode;
    std::function<void(const std::string& code)> SetLanguageCode;

    // ---- scene transitions

    // Shows the scene's saving icon and turns it away. Empty: no icon.
    std::function<void()> ShowSavingIcon;
    // The one scene change of the game. Empty: every tween and delayed call is killed and the
    // scene is loaded at once.
    std::function<void(const std::string& scene)> ChangeScene;

    // ---- platform

    // The real device's kind (tests stand in other devices). Empty: Engine::Platform::RealPlatform().
    std::function<Engine::Platform::PlatformKind()> RealPlatform;

    // ---- story, match

    // StoryDebugManager.DoSpeedUp. Empty: off.
    std::function<bool()> StoryDebugSpeedUp;
    // Writes the computer coach's smartness into MatchParams (AI_SMARTNESS and
    // AI_SMARTNESS_START). Empty: nothing.
    std::function<void(int smartness)> ApplyMatchSmartness;
    // DramaturgTypes.MatchResult.MatchEnded(homeScore, awayScore, home, away). Empty: the result
    // is only logged.
    std::function<void(DramaturgTypes::MatchResult& result, int homeScore, int awayScore, TeamServices& home,
                       TeamServices& away)>
        MatchEnded;
};

} // namespace SF
