/*
 * Answers the framework's questions and requests by forwarding them to the shell. Each function
 * finds its target when it is called, not when it is registered, so the hooks can be set before
 * the objects behind them exist and keep working when a new scene replaces those objects.
 */
#include "app/root/FrameworkWiring.h"

#include "app/audio/SFAudioManager.h"
#include "app/root/AppLifetime.h"
#include "app/root/GameAssets.h"
#include "app/root/RootServices.h"
#include "app/root/UIAssets.h"
#include "app/settings/SettingsManager.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/LoqVar.h"
#include "framework/Hooks.h"

namespace SF {

void RegisterFrameworkHooks() {
    BW::FrameworkHooks& hooks = BW::Hooks();
    hooks.Transitioning = [] {
        // Between scenes there may be no manager, which counts as no transition.
        const TransitionManager* m = TransitionManager::I();
        return m && m->Transitioning;
    };
    hooks.OpenCloseSettings = [] {
        // The result tells whether a settings screen was there to take the request, not whether it
        // is now open.
        SettingsManager* settings = SettingsManager::I();
        if (!settings) return false;
        settings->OpenCloseSettings();
        return true;
    };
    hooks.StoryPhase = [] { return KX::Loquent::LoqVar::STORY_PHASE.Get(); };
    hooks.TaskId = [] { return KX::Loquent::LoqVar::TASK_ID.Get(); };
    hooks.IsSwitchOrMobile = [](bool alsoIfEmulated) {
        return PlatformDetector::IsSwitchOrMobile(alsoIfEmulated);
    };
    hooks.PlayFromRandom = [](const std::string& id) { SFAudioManager::PlayFromRandom(id); };
    hooks.StopSound = [](const std::string& id) { SFAudioManager::Stop(id); };
    hooks.GlobalUISettings = [] {
        // Read again at each call, so a changed text-speed setting shows in the next copy. The
        // first call may load the assets.
        const GlobalUISettings& ui = *GameAssets::Get().UISettings;
        BW::TypewriterUISettings out;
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
