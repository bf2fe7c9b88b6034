// See MatchSettings.h.
#include "match/ui/MatchSettings.h"

#include "app/root/AppLifetime.h"
#include "app/settings/SettingsManager.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/I18n.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Scheduler.h"
#include "framework/core/SimpleGameManager.h"
#include "match/sim/MatchManager.h"
#include "match/ui/AlphaGroup.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchText.h"

namespace SF {

namespace {

using JS = JamStateAtTick::JamState;
constexpr int kHold = static_cast<int>(JamStateAtTick::PauseBy::MatchSettings);

Engine::Ref<MatchSettings>& Instance() {
    static Engine::Ref<MatchSettings> instance;
    return instance;
}

MatchManager* MM() {
    return MatchRoot::I() ? MatchRoot::I()->MM() : nullptr;
}

void SetText(const Engine::Ref<Engine::WorldText>& text, const std::string& value) {
    if (Engine::WorldText* t = text.Get()) t->SetText(value);
}

} // namespace

MatchSettings* MatchSettings::I() {
    return Instance().Get();
}

void MatchSettings::Awake() {
    if (Instance() && Instance().Get() != this) {
        Engine::Log::Info("MatchSettings DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
}

void MatchSettings::OnDestroy() {
    if (Instance().Get() == this) Instance() = {};
}

bool MatchSettings::Shown() const {
    return shown_;
}

void MatchSettings::Update() {
    MatchManager* mm = MM();
    if (!mm) return; // the strings are ready once the match is set up
    // The PAUSE button is there while a jam runs or is held, and the settings may open.
    const SettingsManager* settings = SettingsManager::I();
    const bool offered = (mm->Jam.State == JS::RUNNING_NORMAL || mm->Jam.State == JS::PAUSED) &&
                         !(settings && settings->InhibitSettings);
    if (SpriteButton* b = OpenButton.Get(); b && b->gameObject().activeSelf() != offered)
        b->gameObject().SetActive(offered);
    // The labels follow the language (written from their keys, never from their text).
    if (labelsIn_ != BW::I18n::CurrentLanguage) {
        labelsIn_ = BW::I18n::CurrentLanguage;
        for (const Layout::KeyedLabel& k : Labels)
            SetText(k.label, MatchText::T(k.key));
    }
}

void MatchSettings::ShowSettingsPanel() {
    MatchManager* mm = MM();
    const JS state = mm ? mm->Jam.State : JS::UNDEFINED;
    // The countdown and the entrance run on their own clocks: no pause to hold there.
    if (state == JS::PREPARE || state == JS::ENTER) return;
    if (SettingsManager* s = SettingsManager::I(); s && s->InhibitSettings) return;
    if (Shown()) {
        HideSettingsPanel();
        return;
    }
    if (TransitionManager* t = TransitionManager::I(); t && t->Transitioning) return;
    SetText(Version, "Version " + BW::SimpleGameManager::Build);
    SetText(Title, MatchText::T("MATCH_SETTINGS_TITLE"));
    pausedJam_ = state == JS::RUNNING_NORMAL || state == JS::PAUSED;
    if (pausedJam_)
        if (MatchRoot* root = MatchRoot::I()) root->Submit({Order::Kind::Pause, -1, kHold});
    shown_ = true;
    if (Engine::GameObject* g = Settings.Get()) g->SetActive(true);
    if (AlphaGroup* a = SettingsPanel.Get()) {
        a->SetAlpha(0);
        a->Fade(1, kFadeSeconds);
    }
    // The ring takes the keys and the pad once the panel is up, focus on Resume, also when it
    // opens again within the rest a context takes after it was closed.
    Engine::Ref<MatchSettings> self(this);
    Engine::Tweens()
        .DelayedCall(0.15f,
                     [self] {
                         MatchSettings* s = self.Get();
                         BW::InputReactionConfig* ring = s ? s->Ring.Get() : nullptr;
                         if (!s || !s->shown_ || !ring) return;
                         ring->Setup();
                         ring->Paused = false; // still resting from the last close
                         ring->SetAsCurrent();
                         ring->SetFocused(s->CloseSettings.Get());
                     })
        .SetTarget(InstanceId());
}

void MatchSettings::HideSettingsPanel() {
    if (!Shown()) {
        ShowSettingsPanel();
        return;
    }
    if (pausedJam_) {
        pausedJam_ = false;
        if (MatchRoot* root = MatchRoot::I()) root->Submit({Order::Kind::Resume, -1, kHold});
    }
    shown_ = false;
    Engine::Ref<MatchSettings> self(this);
    auto hide = [self] {
        // Shown again meanwhile: it stays.
        if (MatchSettings* s = self.Get(); s && !s->shown_)
            if (Engine::GameObject* g = s->Settings.Get()) g->SetActive(false);
    };
    if (AlphaGroup* a = SettingsPanel.Get())
        a->Fade(0, kFadeSeconds, 1, hide);
    else
        hide();
}

void MatchSettings::Quit() {
    if (SettingsManager* s = SettingsManager::I())
        s->Quit();
    else if (Engine::Loop* loop = Engine::CurrentLoop())
        loop->RequestQuit();
}

void MatchSettings::Play() {
    if (playing) return;
    playing = true;
    if (TransitionManager* t = TransitionManager::I()) t->TransitionToIntro();
}

void MatchSettings::PlayMatch() {
    if (playingMatch) return;
    playingMatch = true;
    // A training match stays one: the match scene reads the flag once, when it sets up.
    if (MatchRoot* root = MatchRoot::I()) TheApp().Statics.LaunchAsTraining = root->IsTraining;
    if (TransitionManager* t = TransitionManager::I()) t->TransitionToMatch({});
}

} // namespace SF
