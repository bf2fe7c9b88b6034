/*
 * Connects hook slots of the framework, and two of the shell's own, to the scene flow, settings
 * screen, story variables, platform check, audio and UI assets. The lambdas capture nothing and
 * look their target up at each call, so one registration keeps working while scene managers are
 * destroyed and replaced. When a scene manager is absent, its hook does nothing or answers false.
 */
#include "app/FrameworkWiring.h"

#include "app/AppLifetime.h"
#include "app/GameAssets.h"
#include "app/RootServices.h"
#include "app/SFAudioManager.h"
#include "app/SettingsManager.h"
#include "app/TransitionManager.h"
#include "app/UIAssets.h"
#include "dialogue/LoqVar.h"
#include "framework/UpwardHooks.h"

namespace SF {

void RegisterFrameworkHooks() {
    using namespace BW;
    TheApp().Hooks.ChangeScene = [](const std::string& scene) { TransitionConfig::ChangeScene(scene); };
    TheApp().Hooks.ShowSavingIcon = [] {
        if (TransitionManager* m = TransitionManager::I()) m->ShowSavingIcon();
    };
    Hooks::Transitioning = [] {
        const TransitionManager* m = TransitionManager::I();
        return m && m->Transitioning;
    };
    // The result tells the caller whether a settings screen was there to toggle, not whether it is
    // now open.
    Hooks::OpenCloseSettings = [] {
        SettingsManager* settings = SettingsManager::I();
        if (!settings) return false;
        settings->OpenCloseSettings();
        return true;
    };
    Hooks::StoryPhase = [] { return KX::Loquent::LoqVar::STORY_PHASE.Get(); };
    Hooks::TaskId = [] { return KX::Loquent::LoqVar::TASK_ID.Get(); };
    Hooks::IsSwitchOrMobile = [](bool alsoIfEmulated) { return PlatformDetector::IsSwitchOrMobile(alsoIfEmulated); };
    Hooks::PlayFromRandom = [](const std::string& id) { SFAudioManager::PlayFromRandom(id); };
    Hooks::StopSound = [](const std::string& id) { SFAudioManager::Stop(id); };
    // Copies field by field into the framework's own type at each call, so later changes to the
    // mutable assets show up in the next call.
    Hooks::GlobalUISettings = [] {
        const GlobalUISettings& ui = *GameAssets::Get().UISettings;
        TypewriterUISettings out;
        out.ReplaceForMarkTagOpen = ui.ReplaceForMarkTagOpen;
        out.ReplaceForMarkTagClose = ui.ReplaceForMarkTagClose;
        out.ReplaceForBoldTagOpen = ui.ReplaceForBoldTagOpen;
        out.ReplaceForBoldTagClose = ui.ReplaceForBoldTagClose;
        out.ReplaceForItalicTagOpen = ui.ReplaceForItalicTagOpen;
        out.ReplaceForItalicTagClose = ui.ReplaceForItalicTagClose;
        out.SlowdownOnSpecialTag = ui.SlowdownOnSpecialTag;
        return out;
    };
}

} // namespace SF
