/*
 * Runs the settings screen and the language picker: opening and closing them, switching
 * sub-panels, changing and labelling the settings, and leaving for the title or quitting.
 * OpenSettings and CloseSettings are a pair held together by `showing`: opening muffles the music,
 * pauses a running jam and counts an open panel, and closing gives back what was taken. The panel
 * itself appears and disappears in callbacks handed to the TransitionManager, which look at
 * `showing` again because it may have changed during the fade. Buttons change the shared Statics()
 * first, then apply and relabel; closing the screen or quitting writes the values out.
 */
#include "app/settings/SettingsManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include <fmt/format.h>

#include "app/Hooks.h"
#include "app/root/AppLifetime.h"
#include "app/root/Language.h"
#include "app/root/RootServices.h"
#include "app/save/PersistenceManager.h"
#include "app/transitions/TransitionManager.h"
#include "app/ui/Layout.h"
#include "dialogue/LoquentManager.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Strings.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "framework/input/InputCollectRaise.h"
#include "framework/toolkit/TTMixer.h"
#include "framework/toolkit/TTScene.h"

namespace SF {

namespace {

using Engine::GameObject;
using Engine::Ref;
using BackgroundObject = TransitionManager::BackgroundObject;

constexpr float kOverlaySeconds = 0.3f;
constexpr float kControlMapHideSeconds = 0.3f;
constexpr float kPickerFocusExtraSeconds = 0.1f;
constexpr float kMovedPartsMobileY = -1.2f;

bool ConsoleOrMobile() {
    return PlatformDetector::IsSwitchOrMobile(true);
}
bool Console() {
    return PlatformDetector::IsSwitch(true);
}

using Engine::Strings::Upper;

// The openers call this before they mark the buttons, while the sub-panel is still hidden, so that
// marking finds buttons that are already set up.
void Setup(const Ref<SpriteButton>& button) {
    if (SpriteButton* b = button.Get()) b->SetupOnAwake();
}

// For buttons whose label has no field of its own, which here means the three difficulty buttons.
Engine::WorldText* LabelOf(const Ref<SpriteButton>& button) {
    SpriteButton* b = button.Get();
    return b ? b->gameObject().GetComponentInChildren<Engine::WorldText>(true) : nullptr;
}

// A host for an https address: letters, digits, dots and hyphens, no empty part.
bool IsPlainHost(std::string_view host) {
    // Refuses the empty host and empty parts such as ".a", "a." and "a..b". The character test
    // below then drops whatever would turn a host into more than that: a colon, slash, @ or space.
    if (host.empty() || host.front() == '.' || host.back() == '.' ||
        host.find("..") != std::string_view::npos)
        return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        // The cast matters: isalnum is undefined for negative values, which a plain char can have
        // for bytes above 127.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    });
}

} // namespace

// ---- the language picker ---------------------------------------------------------------

SpriteButton* LanguageSettingsManager::LanguageButton(std::string_view code) const {
    // The order has to match kLanguageCodes, as in BuildPicker. The result is null both for an
    // unknown code and for a button that no longer exists, so callers check it.
    const Ref<SpriteButton>* buttons[] = {&EN, &IT, &FR, &DE, &ES, &PT, &CH, &JP};
    for (std::size_t i = 0; i < kLanguageCodes.size(); ++i)
        if (kLanguageCodes[i] == code) return buttons[i]->Get();
    return nullptr;
}

// The flag makes this safe to repeat: OpenSettings and OpenLanguages both ask for the muffle in
// one opening, yet MusicMuffled runs once and a single release undoes it.
void LanguageSettingsManager::HoldMusicMuffle() {
    if (holdsMuffle_) return;
    holdsMuffle_ = true;
    BW::TT::MusicMuffled();
}

// Does nothing unless this object holds the muffle, so a CloseSettings with nothing open does not
// reset music that something else has muffled.
void LanguageSettingsManager::ReleaseMusicMuffle() {
    if (!holdsMuffle_) return;
    holdsMuffle_ = false;
    BW::TT::MusicDefault();
}

void LanguageSettingsManager::OpenLanguages() {
    OpenSettings();
    // The picker opens even when the panel refused to; then it muffles the music on its own, and
    // the close that follows gives back exactly that muffle.
    HoldMusicMuffle();
    // OpenSettings has just shown the button list, which must not appear behind the picker.
    // CloseAll hides the picker as well, so showing it has to come after this.
    CloseAll();
    SetText(LanguageTitle, Translate("LANGUAGES"));
    MarkCurrentLanguage();
    SetShown(LanguagePickPanel, true);
    const BW::InputReactionConfig* context = LangController.Get();
    // The picker's context becomes current only after its own delay. The focus is set 0.1 s later
    // than that, so that it is not overruled when the context takes over; without a context the
    // wait is just the 0.1 s.
    const float delay = (context ? context->DelayInBecomingCurrent : 0.0f) + kPickerFocusExtraSeconds;
    Engine::Tweens()
        .DelayedCall(delay,
                     [self = Ref<LanguageSettingsManager>(this)] {
                         if (auto* s = self.Get()) s->FocusCurrentLanguage();
                     })
        .SetTarget(InstanceId());
}

// Goes through all the codes, so the mark of the previous language is hidden in the same pass. If
// the current code is not in the list, no button is marked.
void LanguageSettingsManager::MarkCurrentLanguage() {
    const std::string current = CurrentLanguageCode();
    for (std::string_view code : kLanguageCodes)
        if (const SpriteButton* b = LanguageButton(code))
            ShowMark(&b->gameObject(), BW::TT::FirstImage, code == current);
}

void LanguageSettingsManager::FocusCurrentLanguage() {
    const GameObject* picker = LanguagePickPanel.Get();
    // The player may have closed the picker during the delay; the focus is then left alone.
    if (!picker || !picker->activeInHierarchy()) return;
    SpriteButton* button = LanguageButton(CurrentLanguageCode());
    if (!button) return;
    if (BW::InputReactionConfig* context = LangController.Get()) context->SetFocused(button);
}

void LanguageSettingsManager::SetLanguage(const std::string& code) {
    // Checked before anything is changed: an unknown code leaves the language, the app's flags and
    // the open picker as they were.
    if (std::find(kLanguageCodes.begin(), kLanguageCodes.end(), code) == kLanguageCodes.end()) {
        Engine::Log::Error(fmt::format("SetLanguage: \"{}\" is not one of the game's languages; kept {}",
                                       code, CurrentLanguageCode()));
        return;
    }
    // The keyed labels are translated once per scene. Clearing the flag makes the next opening
    // write them again in the new language.
    translated = false;
    // The player's own choice: it wins over a --language for the rest of the run and is saved.
    TheApp().playerChoseLanguage = true;
    // The player's choice replaces the language that was being kept for the file, so that one must
    // not come back at the next save.
    TheApp().languageKeptOnFile.reset();
    if (KX::Loquent::LoquentManager::IsAnyProjectLoaded()) {
        // Asked of the dialogue engine itself, whose handle says when the new texts are in.
        SetCurrentLanguageCode(code);
        pendingSwitch_ = KX::Loquent::LoquentManager::SwitchLanguage(GetCurrentLanguage());
    } else {
        // Drops the handle of any earlier switch, since there is no dialogue project here whose
        // texts could be waited for.
        pendingSwitch_ = {};
        SwitchToLanguageCode(code);
    }
    CloseLanguages();
}

// Hides the picker at once and leaves the rest to CloseSettings, which saves, gives the muffle
// back and fades the panel out if it was open. The callback comes last, and only when the new
// language's texts are in.
void LanguageSettingsManager::CloseLanguages() {
    SetShown(LanguagePickPanel, false);
    CloseSettings();
    if (!CallbackOnlanguageSet) return;
    if (SwitchingLanguage()) {
        // Relabelling before the switch is over would show the old language's texts.
        if (!callbackWaiting_) {
            // One waiting routine is enough: closing the picker twice during the same switch still
            // brings a single call.
            callbackWaiting_ = true;
            Engine::StartRoutine(*this, RunCallbackWhenSwitched());
        }
        return;
    }
    CallbackOnlanguageSet();
}

Engine::Routine LanguageSettingsManager::RunCallbackWhenSwitched() {
    co_await Engine::WaitUntil{[this] { return !SwitchingLanguage(); }};
    // Cleared before the call, so a callback that leads to another switch can start a new wait.
    callbackWaiting_ = false;
    // Tested again because the callback may have been taken away while the routine was waiting.
    if (CallbackOnlanguageSet) CallbackOnlanguageSet();
}

// ---- opening and closing ---------------------------------------------------------------

SettingsManager* SettingsManager::I() {
    return TheApp().settingsManager.Get();
}

void SettingsManager::Awake() {
    // The first manager stays and a later one removes its own object. I() reads a Ref, so a
    // manager destroyed with an earlier scene does not count as the first.
    if (SettingsManager* first = I(); first && first != this) {
        duplicate_ = true;
        Engine::Log::Warning("SettingsManager DUPLICATED!");
        GameObject::Destroy(&gameObject());
        return;
    }
    TheApp().settingsManager = this;
}

bool SettingsManager::Transitioning() {
    const TransitionManager* transitions = TransitionManager::I();
    return transitions && transitions->Transitioning;
}

// Without a PersistenceManager the values still hold for this run, as they live in Statics(); they
// are just not written out.
void SettingsManager::PersistSettings() {
    if (PersistenceManager* persistence = PersistenceManager::I())
        persistence->PersistSettings();
    else
        Engine::Log::Warning("Settings not written: there is no PersistenceManager");
}

// Empties the window without closing the screen: SettingsPanel, `showing` and the control map are
// untouched. The openers call it first and then show their own part, which is what keeps two
// sub-panels from showing together.
void SettingsManager::CloseAll() {
    SetShown(ButtonList, false);
    for (const auto& panel : SubSettingsPanels)
        SetShown(panel, false);
    SetShown(LanguagePickPanel, false);
}

void SettingsManager::TranslateKeyedLabels() {
    for (auto* labels : {&ControllerLables, &SaveLoadLabels, &CloseLabels})
        for (const Layout::KeyedLabel& l : *labels)
            SetText(l.label, Translate(l.key));
}

// Runs at each opening and does not depend on `translated`, so these labels follow a change of
// language by themselves. Texts that depend on a state, such as the switches and the resolution,
// are written by the sub-panels' openers.
void SettingsManager::WriteOpeningLabels() {
    const std::pair<const Ref<Engine::WorldText>*, const char*> labels[] = {
        {&SettingsTitle, "SETTINGS"},
        {&SettingsButtonText, "SETTINGS_BUTTON"},
        {&ControlsButtonText, "CONTROLS_BUTTON"},
        {&AudioTitle, "AUDIO_TITLE"},
        {&AudioVideoTitle, "AUDIOVIDEO_TITLE"},
        {&AudioOff, "AUDIO_OFF"},
        {&Audio50Text, "AUDIO_50"},
        {&AudioFullText, "AUDIO_FULL"},
        {&ControllerTitle, "CONTROLS_TITLE"},
        {&RelearnControlsText, "RELEARN_CONTROLS"},
        {&QualityTitleTxt, "QUALITY_TITLE"},
        {&QualityLowTxt, "QUALITY_LOW"},
        {&QualityDefaultTxt, "QUALITY_DEFAULT"},
        {&QualityHighTxt, "QUALITY_HIGH"},
        {&ScaledForMobileText, "SCALE_TITLE"},
        {&ScaledForMobileTextMobile, "SCALE_TITLE"},
        {&FeedbackButtonText, "FEEDBACK_BUTTON"},
        {&AboutButtonText, "ABOUT_BUTTON"},
        {&AboutTitleText, "ABOUT_TITLE"},
        {&AboutText, "ABOUT_TEXT"},
        {&AboutCreditsText, "ABOUT_CREDITS"},
        {&AboutFeedbackText, "FEEDBACK_BUTTON"},
        {&AboutTaxCreditText, "ABOUT_TAX_CREDIT"},
        {&QuitButtonText, "QUIT_BUTTON"},
        {&GameplayButtonText, "GAMEPLAY_BUTTON"},
        {&DifficultyTitle, "DIFFICULTY_TITLE"},
    };
    for (const auto& [label, key] : labels)
        SetText(*label, Translate(key));

    if (SpriteButton* saveLoad = SaveLoadButton.Get()) {
        // Labelled on the title too, where it is disabled, so it never shows an empty button.
        SetText(SaveLoadButtonText, Translate("BACKTOINTRO_BUTTON"));
        if (Engine::Scenes::ActiveSceneName() == "Intro")
            saveLoad->DoDisable();
        else
            saveLoad->DoEnable();
    }
    const std::pair<const Ref<SpriteButton>*, const char*> difficulty[] = {
        {&DifficultyDefault, "MATCHES_DEFAULT"},
        {&DifficultyStory, "MATCHES_EASY"},
        {&DifficultyHard, "MATCHES_HARD"},
    };
    for (const auto& [button, key] : difficulty)
        if (Engine::WorldText* label = LabelOf(*button)) label->SetText(Translate(key));
    ShowAILevel();
}

void SettingsManager::OpenSettings() {
    // The height is assigned, not added, so repeated openings do not push the window further down.
    if (ConsoleOrMobile())
        if (GameObject* moved = MovedParts.Get()) moved->transform().localPosition.y = kMovedPartsMobileY;
    // A second opening must stop here. It would count the panel twice, and it would find the jam
    // already paused, reset `pausedJam` to false and so leave the jam paused after closing.
    if (InhibitSettings || Transitioning() || showing) return;
    showing = true;
    // True on the first opening in a scene and again after SetLanguage. The flag is shared with
    // OpenControlMap, whichever comes first.
    if (!translated) {
        translated = true;
        TranslateKeyedLabels();
    }
    SetShown(QuitButton, !ConsoleOrMobile());
    if (Console())
        if (Engine::WorldText* feedback = FeedbackButtonText.Get())
            if (GameObject* button = feedback->gameObject().Parent()) button->SetActive(false);

    HoldMusicMuffle();
    CloseAll();
    SetShown(ButtonList, true);

    // Remembers whether the pause is ours. A jam in another state is neither paused here nor
    // restored by CloseSettings.
    pausedJam = false;
    if (MatchManagerServices* match = MatchManagerServices::I();
        match && match->CurrentJamState() == MatchManagerServices::JamState::RUNNING_NORMAL) {
        match->PauseJam();
        pausedJam = true;
    }
    WriteOpeningLabels();

    // Runs later, under the overlay, so it holds a Ref and not `this`, and goes by the state at
    // that moment.
    auto show = [self = Ref<SettingsManager>(this)] {
        SettingsManager* s = self.Get();
        if (!s) return;
        // A close that came first wins, and the scene its overlay has just hidden comes back:
        // open and close within the overlay's fade would otherwise leave the scene empty.
        if (s->showing) {
            SetShown(s->SettingsPanel, true);
        } else if (TransitionManager* t = TransitionManager::I()) {
            t->ReactivateBackgrounds();
        }
    };
    if (TransitionManager* transitions = TransitionManager::I()) {
        // Counted now and not in `show`, so the panel counts as open during the fade too.
        // CloseSettings takes it off again under the same condition, `showing`.
        transitions->NumberOfOpenPanelsAdd();
        transitions->ShowAfterBlack(show, false, BackgroundObject::HIDE, true, kOverlaySeconds);
    } else {
        // Without a TransitionManager there is no fade, and the panel appears within this call.
        show();
    }
}

// Saves in any case, even with the panel closed; OpenLanguages and SetLanguage rely on this when
// the picker was open by itself. `callback` runs at once if nothing was open, otherwise after the
// panel has been hidden.
void SettingsManager::CloseSettings(std::function<void()> callback) {
    PersistSettings();
    // Comes before the test of `showing`, because the picker may hold the muffle without an open
    // panel.
    ReleaseMusicMuffle();
    if (!showing) {
        // Nothing to close; a caller waiting to go on still goes on.
        if (callback) callback();
        return;
    }
    // Set before the fade starts, so an opening callback that is still on its way sees that the
    // close has won.
    showing = false;
    TransitionManager* transitions = TransitionManager::I();
    if (transitions) transitions->NumberOfOpenPanelsDecrease();
    if (pausedJam) {
        pausedJam = false;
        if (MatchManagerServices* match = MatchManagerServices::I()) match->RestoreJam();
    }
    auto hide = [self = Ref<SettingsManager>(this), callback = std::move(callback)] {
        // If the settings were opened again during the fade, the panel stays. The caller's
        // callback runs all the same, even when the manager is gone.
        if (SettingsManager* s = self.Get(); s && !s->showing) {
            SetShown(s->SettingsPanel, false);
            SetShown(s->LanguagePickPanel, false);
        }
        if (callback) callback();
    };
    if (transitions)
        transitions->ShowAfterBlack(std::move(hide), false, BackgroundObject::SHOW, true, kOverlaySeconds);
    else
        hide();
}

void SettingsManager::OpenCloseSettings() {
    // `showing` changes at the start of a fade, so pressing again during it turns the direction
    // round.
    if (showing)
        CloseSettings();
    else
        OpenSettings();
}

// ---- sub-panels ------------------------------------------------------------------------

// A switch's button shows the state it is in (never the action it would take, which would flip
// under the player's eyes): its label says it, its mark is orange when on and grey when off.
void SettingsManager::ShowSwitch(const Ref<Engine::WorldText>& label, bool on, const char* onKey,
                                 const char* offKey) {
    SetText(label, Translate(on ? onKey : offKey));
    // The parent of the label is the button that carries both marks. One of the two calls shows
    // its mark and the other hides it, so the button never has both or neither.
    if (const Engine::WorldText* l = label.Get()) {
        ShowMark(l->gameObject().Parent(), BW::TT::FirstImage, on);
        ShowMark(l->gameObject().Parent(), BW::TT::SecondImage, !on);
    }
}

void SettingsManager::LabelTextSpeed() {
    SetText(EnableSlowTextTitle, Translate("TEXT_SPEED_TITLE"));
    ShowSwitch(EnableSlowText, Statics().UseSlowTexts, "TEXT_SPEED_SLOW", "TEXT_SPEED_NORMAL");
}

void SettingsManager::LabelScaling() {
    for (const auto* label : {&ScaledForMobileEnableText, &ScaledForMobileEnableTextMobile})
        ShowSwitch(*label, Statics().ScaledForMobile, "LAYOUT_LARGE", "LAYOUT_NORMAL");
}

void SettingsManager::LabelMusic() {
    SetText(MusicTitle, Translate("MUSIC_TITLE"));
    // The stored value says that music is off, the switch says that it is on, hence the negation:
    // MusicOff false gives MUSIC_ON and the orange mark.
    ShowSwitch(AudioMusicOnOff, !Statics().MusicOff, "MUSIC_ON", "MUSIC_OFF");
}

void SettingsManager::ShowResolution() {
    // Reads the screen as it is now, so what appears on opening is the mode in use. NextResolution
    // overwrites this text with the choice being browsed.
    if (Engine::Screen::fullScreen())
        SetText(VideoResolution, Translate("FULLSCREEN"));
    else
        SetText(VideoResolution, fmt::format("{} x {}", Engine::Screen::width(), Engine::Screen::height()));
}

void SettingsManager::OpenGameSettings() {
    CloseAll();
    for (const auto* b :
         {&AudioOffBtn, &Audio50Btn, &AudioFullBtn, &QualityLowBtn, &QualityDefaultBtn, &QualityHighBtn})
        Setup(*b);
    // The three Update calls apply the stored values once more, and with true they also mark the
    // matching radio buttons, which is why Setup has to come before them.
    UpdateVolume(true);
    UpdateRenderQuality(true);
    UpdateCurrentMatchDifficulty(true);
    LabelTextSpeed();
    LabelScaling();
    LabelMusic();
    SetText(VideoApply, Translate("VIDEO_APPLY"));
    SetText(VideoTitle, Translate("VIDEO_TITLE"));
    // The two branches set the same sections to opposite states. Both set all of them explicitly,
    // so the result does not rest on what an earlier opening left behind.
    if (ConsoleOrMobile()) {
        SetShown(VideoResolutionSection, false);
        SetShown(RenderQualitySection, false);
        SetShown(ScaleMobileSection, true);
        SetShown(QuitButton, false);
    } else {
        SetShown(VideoResolutionSection, true);
        SetShown(RenderQualitySection, true);
        SetShown(ScaleMobileSection, false);
        ShowResolution();
    }
    // Shown last, when its marks and texts are in place.
    SetShown(Settings, true);
}

void SettingsManager::OpenGameplay() {
    CloseAll();
    for (const auto* b : {&DifficultyStory, &DifficultyDefault, &DifficultyHard})
        Setup(*b);
    // Null for a value without a button. Then the focus stays where it is and MarkRadio releases
    // all three.
    SpriteButton* current = DifficultyButton(static_cast<int>(Statics().CurrentMatchDifficulty));
    if (current)
        if (BW::InputReactionConfig* context = GamePlayController.Get()) context->SetFocused(current);
    MarkRadio({DifficultyStory.Get(), DifficultyDefault.Get(), DifficultyHard.Get()}, current);
    ShowAILevel();
    SetShown(Gameplay, true);
}

void SettingsManager::ShowRelearnMark() {
    if (const SpriteButton* relearn = RelearnControls.Get()) {
        ShowMark(&relearn->gameObject(), BW::TT::FirstImage, Statics().RelearnControlsDo);
        ShowMark(&relearn->gameObject(), BW::TT::SecondImage, !Statics().RelearnControlsDo);
    }
}

void SettingsManager::OpenControls() {
    CloseAll();
    ShowRelearnMark();
    // The map is offered on the title scene only, whatever the case of its name, and not on
    // console or mobile.
    const bool mapOffered = Upper(Engine::Scenes::ActiveSceneName()) == "INTRO" && !ConsoleOrMobile();
    SetShown(ControlsMapButton, mapOffered);
    if (mapOffered) SetText(ControlsMapText, Translate("OPEN_CONTROLS_MAP"));
    // The pad lines are for consoles alone; mobile gets the same group as a PC.
    SetShown(ControlsSwitchGroup, Console());
    SetShown(ControlsPCGroup, !Console());
    SetShown(Controls, true);
}

// The map's own input context takes the keys while it shows (it sits on top of the stack), so
// the settings beneath do not hear them and the map can be closed without a pointer.
void SettingsManager::OpenControlMap() {
    // The map can be opened before the settings ever were in this scene. Its title, lines and
    // close button are keyed labels and would still show placeholders.
    if (!translated) {
        translated = true;
        TranslateKeyedLabels();
    }
    SetShown(ControlsMapCanvas, true);
    SetShown(ControlsMap, true);
    Engine::TheInput().SetCursorVisible(true);
}

// The map stays for another 0.3 s. Only the map is hidden then; the canvas stays active with
// nothing in it to see.
void SettingsManager::CloseControlMap() {
    Engine::Tweens()
        .DelayedCall(kControlMapHideSeconds,
                     [self = Ref<SettingsManager>(this)] {
                         if (SettingsManager* s = self.Get()) SetShown(s->ControlsMap, false);
                     })
        .SetTarget(InstanceId());
    Engine::TheInput().SetCursorVisible(true);
}

// What going back loses, as it is: nothing of the story in a training match; else only what the
// last save did not keep, and that claim only after a save of this game that worked.
std::string SettingsManager::BackToIntroQuestion() {
    if (const MatchManagerServices* match = MatchManagerServices::I(); match && match->IsTraining)
        return "SURE_BACK_TRAINING";
    const PersistenceManager* saves = PersistenceManager::I();
    // An empty value, no save tried yet, and false, a failed save, both lead to the question that
    // warns of unsaved progress, and so does having no PersistenceManager.
    return saves && saves->lastSaveWorked.value_or(false) ? "SURE_RESTART_GAME" : "SURE_RESTART_GAME_UNSAVED";
}

void SettingsManager::OpenSaveLoad() {
    CloseAll();
    SetShown(BackToIntro, true);
    SetText(SaveLoadTitle, Translate("SAVELOAD_BUTTON"));
    // Asked afresh at each opening, since a save or a training match in between changes the
    // answer.
    SetText(BackToIntroSure, Translate(BackToIntroQuestion()));
    SetShown(SaveLoad, true);
}

void SettingsManager::OpenAbout() {
    // Lets the page be opened from outside the settings. If they are open already, this returns at
    // once and only the sub-panel changes.
    OpenSettings();
    CloseAll();
    SetShown(About, true);
}

// Goes back to the button list and saves nothing; changes made in the sub-panel are written when
// the screen closes.
void SettingsManager::ClosePanel() {
    CloseAll();
    SetShown(ButtonList, true);
}

// ---- applying settings -----------------------------------------------------------------

void SettingsManager::AudioMute() {
    SetVolumeStep(0, true);
}
void SettingsManager::Audio50() {
    SetVolumeStep(1, true);
}
void SettingsManager::AudioFull() {
    SetVolumeStep(2, true);
}

void SettingsManager::ChangeMusicOnOff() {
    // The value has to change first, as UpdateMusicOff and LabelMusic both read it from Statics().
    // ChangeTextSpeed keeps the same order.
    Statics().MusicOff = !Statics().MusicOff;
    UpdateMusicOff();
    LabelMusic();
}

void SettingsManager::ChangeTextSpeed() {
    Statics().UseSlowTexts = !Statics().UseSlowTexts;
    UpdateTextSpeeds();
    LabelTextSpeed();
}

void SettingsManager::ChangeScaleForMobile() {
    // Only the stored value and its label change here; this method lays nothing out again.
    Statics().ScaledForMobile = !Statics().ScaledForMobile;
    LabelScaling();
}

void SettingsManager::SetQualityRender0() {
    SetQualityRender(0, true);
}
void SettingsManager::SetQualityRender1() {
    SetQualityRender(1, true);
}
void SettingsManager::SetQualityRender2() {
    SetQualityRender(2, true);
}

void SettingsManager::SetDifficultyLevel(int level) {
    SetDifficultyLevelDo(level, true);
}

void SettingsManager::DoRelearnControls() {
    bool& relearn = Statics().RelearnControlsDo;
    relearn = !relearn;
    // Switching on also asks the current match for its tutorial. Switching off clears the setting
    // but leaves ShowTutorial as it is.
    if (MatchManagerServices* match = MatchManagerServices::I(); match && relearn) match->ShowTutorial = true;
    ShowRelearnMark();
}

void SettingsManager::EnableTutorial() {
    // The tutorial is asked for in the close callback, after the panel is hidden. If another panel
    // is still counted as open by then, nothing is asked.
    CloseSettings([] {
        const TransitionManager* transitions = TransitionManager::I();
        if (transitions && transitions->NumberOfNoTickOpenPanels > 0) return;
        if (MatchManagerServices* match = MatchManagerServices::I()) match->ShowTutorial = true;
    });
}

// ---- video -----------------------------------------------------------------------------

void SettingsManager::NextResolution(bool less) {
    // Steps through a ring of -1 for full screen and the modes 0 to n - 1. With three modes,
    // "more" goes -1, 0, 1, 2, -1 and "less" goes -1, 2, 1, 0, -1. Only atRes and the text change.
    const auto& modes = Engine::Screen::resolutions();
    const int n = static_cast<int>(modes.size());
    if (atRes < -1 || atRes >= n) atRes = -1; // the list changed under us: start from full screen
    if (n == 0) {
        // With no modes listed, full screen is the only choice and both arrows stay on it.
        atRes = -1;
    } else if (atRes == -1) {
        atRes = less ? n - 1 : 0;
    } else if (less) {
        atRes = atRes == 0 ? -1 : atRes - 1;
    } else {
        atRes = atRes == n - 1 ? -1 : atRes + 1;
    }
    if (atRes == -1) {
        SetText(VideoResolution, Translate("FULLSCREEN"));
    } else {
        const Engine::Resolution& r = modes[static_cast<std::size_t>(atRes)];
        SetText(VideoResolution, fmt::format("{} x {} ({})", r.width, r.height, r.refreshRate));
    }
}

void SettingsManager::ApplySettings() {
    GoToResolution(atRes);
}

void SettingsManager::GoToResolution(int index) {
    if (ConsoleOrMobile()) return;
    if (index == -1) {
        GoFullScreen();
        return;
    }
    const auto& modes = Engine::Screen::resolutions();
    // Checked again although NextResolution keeps atRes in range, because the list of modes can
    // change between choosing and applying. The -1 for full screen has been dealt with above.
    if (index < 0 || index >= static_cast<int>(modes.size())) {
        Engine::Log::Error(fmt::format("GoToResolution: there is no mode {} among {}; nothing changed", index,
                                       modes.size()));
        return;
    }
    const Engine::Resolution& r = modes[static_cast<std::size_t>(index)];
    Engine::Screen::SetResolution(r.width, r.height, false, r.refreshRate);
    // Cleared after a change of mode, here and in GoFullScreen; the early returns above changed
    // nothing and leave it alone.
    TheApp().Statics.DidScaleOnUpdate = false;
}

void SettingsManager::GoFullScreen() {
    if (ConsoleOrMobile()) return;
    // The Steam Deck gets a fixed 1280 x 720 with the full-screen argument false, and its list of
    // modes is not looked at.
    if (PlatformDetector::IsSteamDeck(false)) {
        Engine::Screen::SetResolution(1280, 720, false, 60);
    } else if (const auto& modes = Engine::Screen::resolutions(); !modes.empty()) {
        // Takes the last mode as the largest, which holds as long as the list is sorted in
        // ascending order.
        const Engine::Resolution& largest = modes.back();
        Engine::Screen::SetResolution(largest.width, largest.height, true, largest.refreshRate);
    } else {
        // With no modes to choose from, only the full-screen state is switched and the size is
        // left to the engine.
        Engine::Screen::SetFullScreen(true);
    }
    TheApp().Statics.DidScaleOnUpdate = false;
}

// ---- leaving ---------------------------------------------------------------------------

void SettingsManager::BackToIntroScene() {
    // A second press while the transition runs is ignored. The flag is set only once a
    // TransitionManager has been found, so an attempt that failed can be repeated.
    if (backToIntro) return;
    TransitionManager* transitions = TransitionManager::I();
    if (!transitions) {
        Engine::Log::Error("BackToIntroScene: the scene has no TransitionManager; staying");
        return;
    }
    backToIntro = true;
    transitions->TransitionToIntro();
}

void SettingsManager::Restart() {
    // Has a guard of its own, separate from `backToIntro`, though both ways lead to the same
    // transition.
    if (restarting) return;
    TransitionManager* transitions = TransitionManager::I();
    if (!transitions) {
        Engine::Log::Error("Restart: the scene has no TransitionManager; staying");
        return;
    }
    restarting = true;
    transitions->TransitionToIntro();
}

std::string SettingsManager::FeedbackURL() const {
    std::string host = FeedbackHost;
    // Checked at each call, since FeedbackHost is a public field that can be set at any time. A
    // refused host is logged and replaced in the local copy only; the field keeps its value.
    if (!IsPlainHost(host)) {
        Engine::Log::Error(fmt::format("Feedback host \"{}\" is not a plain host name; using {}", host,
                                       kDefaultFeedbackHost));
        host = std::string(kDefaultFeedbackHost);
    }
    return "https://" + host + std::string(kFeedbackPath);
}

void SettingsManager::OpenFeedback() {
    Engine::Platform::OpenURL(FeedbackURL());
}

void SettingsManager::Quit() {
    // Settings are otherwise written only when the panel closes, and quitting does not close it.
    PersistSettings();
    // Done before the loop is asked to stop, so delayed calls of the screen, such as hiding the
    // control map, do not fire in the frames that remain.
    Engine::Tweens().KillAll(false);
    if (Engine::Loop* loop = Engine::CurrentLoop())
        loop->RequestQuit();
    else
        Engine::Log::Warning("Quit: no frame loop is running to stop");
}

} // namespace SF
