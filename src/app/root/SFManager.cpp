#include "app/root/SFManager.h"

#include <fmt/format.h>

#include "app/Hooks.h"
#include "app/root/AppLifetime.h"
#include "app/root/Language.h"
#include "app/root/RootServices.h"
#include "debug_console/Console.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/LoquentManager.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/gui/GuiOverlay.h"
#include "engine/input/Input.h"
#include "framework/Hooks.h"

namespace SF {

SFManager::SFManager(std::shared_ptr<GameAssets> assets) : assets_(std::move(assets)) {
    if (!assets_) {
        GameAssets::Get();
        assets_ = TheApp().Assets;
    }
    Audios = assets_->Audios;
    UISettings = assets_->UISettings;
    Images = assets_->Images;
    TaskImages = assets_->TaskImages;
    Badges = assets_->Badges;
    ADialogue.projectPath = assets_->Root.DialogueProjectPath;
    AudioPlayed = BW::Memory(assets_->Root.AudioPlayedDecay);
    DoDebugAudio = assets_->Root.DoDebugAudio;
    KeepSafeMode = assets_->Root.KeepSafeMode;
    HideLanguageButton = assets_->Root.HideLanguageButton;
    BuildFile = Engine::Platform::BuildNumberText();
}

SFManager* SFManager::I() {
    return dynamic_cast<SFManager*>(Root());
}

bool SFManager::ThisAndStorySetupped() {
    const SFManager* root = I();
    return root && !root->FrameworkAndPlayState.IsNotReady() && root->FrameworkAndPlayState.IsRunning();
}

bool InProduction() {
    const SFManager* root = SFManager::I();
    return root ? root->Production : BW::kProductionBuild;
}

void SFManager::SetConcreteInstance() {
    InjectedReferrableInstance = this;
    ReferenceMasterAudioVolume = 1;
    LoquentSetup_1 = BW::Setuppable::NewInstance();
    I18nSetup_2 = BW::Setuppable::NewInstance();
    BlockQueueUntil = -1;
}

void SFManager::OnStart() {
    if (Production)
        if (Engine::GameObject* fps = FPSDebug.Get()) fps->SetActive(false);
    // The one place the game enables the debug console: development builds, when the root's
    // asset asks for it and a window can show it (a headless run could neither see nor close it,
    // and an error would stop its clock for good).
    if (!Production && assets_->Root.DebugConsole && Engine::GuiBackend())
        DebugConsole::Console::EnableConsole();
}

void SFManager::PrepareModulesSetuppableTestimonies() {
    LoquentSetup_1 = BW::Setuppable::NewInstance();
    I18nSetup_2 = BW::Setuppable::NewInstance();
}

void SFManager::Update() {
    if (Production) {
        if (PlatformDetector* detector = PlatformDetector::I())
            detector->EmulateWhat = PlatformDetector::EmulatedPlatform::NONE;
    } else {
        DevelopmentControls();
        if (BW::Hooks().InEditor()) RebuildVarDebug();
    }

    // Stage 1: the dialogue project.
    if (LoquentSetup_1.IsToBeSetupped()) {
        LoquentSetup_1.Setupping(1);
        Engine::StartRoutine(*this, SetupLoquent(ADialogue.projectPath));
    }
    if (LoquentSetup_1.IsSetupping()) return;

    // Stage 2: the UI strings live in the dialogue project, so nothing is loaded.
    if (I18nSetup_2.IsToBeSetupped()) {
        if (auto& setup = TheApp().Services.SetupI18n) setup();
        I18nSetup_2.SetupCompleted();
    }
    if (I18nSetup_2.IsSetupping()) return;

    // The title waits here; stage 3 runs once per root.
    if (Engine::Scenes::ActiveSceneName() == "Intro" || FrameworkAndPlayState.IsSetupped()) return;

    CompleteDramaturgSetup();
    if (CallBackAfterSetup) CallBackAfterSetup();
}

void SFManager::CompleteDramaturgSetup() {
    SlowQueue = BarkQueue{};
    FastQueue = BarkQueue{};
    if (DramaturgServices* director = DramaturgServices::I()) {
        // Caught here so that a broken set-up is reported once, not again in every frame
        // because the play state never left its set-up.
        try {
            director->DoSetup();
        } catch (const std::exception& e) {
            Engine::Log::Error(fmt::format(
                "SFManager: the story set-up failed: {}; the game goes on as set up so far", e.what()));
        }
    } else {
        Engine::Log::Warning("SFManager: no story director is registered; the story is not set up");
    }
    FrameworkAndPlayState.SetupCompleted();
    SetPlayStateToRunAndFirstStartTime();
}

void SFManager::SetPlayStateToRunAndFirstStartTime() {
    if (SFTimeManager* clock = SFTimeManager::I()) clock->StartCounting(0);
    FrameworkAndPlayState.Run();
}

Engine::Routine SFManager::SetupLoquent(std::string path) {
    const KX::Loquent::SystemLanguage language = GetCurrentLanguage();
    co_await LoadLoquent(std::move(path), language);
    LoquentSetup_1.SetupCompleted();
}

Engine::Routine SFManager::LoadLoquent(std::string path, KX::Loquent::SystemLanguage language) {
    auto& load = TheApp().Services.LoadProject;
    KX::Loquent::WaitHandle handle =
        load ? load(path, language) : KX::Loquent::LoquentManager::LoadProject(path, true, language);
    if (!handle.IsValid()) {
        // Already loaded (or refused, which the engine has logged): go on after a frame.
        co_await Engine::NextFrame{};
        co_return;
    }
    co_await handle.Routine();
    // The title would stay black for ever on a project that cannot load; it shows instead, and
    // the reason is in the log.
    if (!handle.Succeeded()) {
        std::string why;
        for (const std::string& e : handle.Errors())
            why += (why.empty() ? "" : "; ") + e;
        Engine::Log::Error(fmt::format("SFManager: the dialogue project \"{}\" did not load{}{}", path,
                                       why.empty() ? "" : ": ", why));
    }
}

void SFManager::DevelopmentControls() {
    const float now = Engine::Time::time();
    if (now - lastTimeUpdatedTimeSpeeder <= 1.0f) return;
    lastTimeUpdatedTimeSpeeder = now;
    const auto& input = Engine::TheInput();
    const auto& storySpeedUp = Hooks().StoryDebugSpeedUp;
    auto both = [](float scale) {
        Engine::Time::SetTimeScale(scale);
        Engine::Time::SetTweenTimeScale(scale);
    };
    if (input.KeyHeld("j") || (storySpeedUp && storySpeedUp())) {
        beingSpeeduppedByKeyboard = true;
        both(8);
    } else if (input.KeyHeld("g")) {
        beingSpeeduppedByKeyboard = true;
        both(0.5f);
    } else if (beingSpeeduppedByKeyboard) {
        both(1);
        beingSpeeduppedByKeyboard = false;
    }
}

void SFManager::RebuildVarDebug() {
    const KX::Loquent::LoquentVars* vars = KX::Loquent::LoquentManager::currVars();
    if (!vars) return;
    std::string text;
    for (const KX::Loquent::DialogueVar& def : vars->globalVars) {
        const std::string value = KX::Loquent::LoquentVars::GetString(def.id);
        if (value.empty()) continue;
        if (def.id.starts_with('+'))
            text += "\n-------------\n";
        else
            text += def.id + "=" + value + "     ";
    }
    VarDebug = std::move(text);
}

} // namespace SF
