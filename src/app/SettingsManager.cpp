/*
 * Runs the settings panel and the language picker, from building their widgets in code to opening,
 * labelling, applying changes and closing. BuildSettingsLayout creates the manager and fills its
 * fields with the widgets; from then on button clicks call its methods. Opening marks the panel as
 * showing, muffles the music, may pause a running match and brings the panel in through the
 * TransitionManager; closing writes the settings and takes those steps back. Flags remember what
 * opening really did, so closing undoes no more than that. Callbacks given to clicks, tweens and
 * transitions hold a Ref and check it before they touch the manager.
 */
#include "app/SettingsManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include <fmt/format.h>

#include "app/AppLifetime.h"
#include "app/Language.h"
#include "app/Layout.h"
#include "app/Hooks.h"
#include "app/PersistenceManager.h"
#include "app/RootServices.h"
#include "app/TransitionManager.h"
#include "dialogue/LoquentManager.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "framework/InputCollectRaise.h"
#include "framework/TTMixer.h"
#include "framework/TTScene.h"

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

// The cast to unsigned char is needed because toupper is undefined for negative values, and bytes
// above 127 are negative where char is signed.
std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void Setup(const Ref<SpriteButton>& button) {
    if (SpriteButton* b = button.Get()) b->SetupOnAwake();
}

// Null for an empty reference, so the caller tests the result before using it.
Engine::WorldText* LabelOf(const Ref<SpriteButton>& button) {
    SpriteButton* b = button.Get();
    return b ? b->gameObject().GetComponentInChildren<Engine::WorldText>(true) : nullptr;
}

// A host for an https address: letters, digits, dots and hyphens, no empty part.
bool IsPlainHost(std::string_view host) {
    // Refusing '/', ':', '@' and '?' keeps the text from becoming a path, port, user name or query
    // once it stands behind the scheme. "a.b-c" passes; "a..b", ".a", "a/b" and "a:8" do not.
    if (host.empty() || host.front() == '.' || host.back() == '.' || host.find("..") != std::string_view::npos)
        return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    });
}

} // namespace

// ---- the language picker ---------------------------------------------------------------

SpriteButton* LanguageSettingsManager::LanguageButton(std::string_view code) const {
    // The position in this array is the position in kLanguageCodes, so both must keep the same
    // order and the code list may not grow past these eight entries. Null comes back for an
    // unknown code as well as for a button that is not there.
    const Ref<SpriteButton>* buttons[] = {&EN, &IT, &FR, &DE, &ES, &PT, &CH, &JP};
    for (std::size_t i = 0; i < kLanguageCodes.size(); ++i)
        if (kLanguageCodes[i] == code) return buttons[i]->Get();
    return nullptr;
}

// The flag makes repeated calls count once. OpenLanguages reaches this twice, through OpenSettings
// and by itself, yet the music is muffled a single time and one release is enough.
void LanguageSettingsManager::HoldMusicMuffle() {
    if (holdsMuffle_) return;
    holdsMuffle_ = true;
    BW::TT::MusicMuffled();
}

// Without a held muffle this does nothing, which lets CloseSettings call it even when no panel was
// open.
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
    // Comes after OpenSettings, which has just shown the button list, and before the picker is
    // shown, because CloseAll hides both. In another order the list would stay visible behind the
    // picker, or the picker would vanish again.
    CloseAll();
    SetText(LanguageTitle, Translate("LANGUAGES"));
    SetShown(LanguagePickPanel, true);
    // The focus waits out the context's own delay plus a margin: a context delay of 0.2 gives 0.3
    // seconds. With no context the margin of 0.1 alone remains.
    const BW::InputReactionConfig* context = LangController.Get();
    const float delay = (context ? context->DelayInBecomingCurrent : 0.0f) + kPickerFocusExtraSeconds;
    Engine::Tweens()
        .DelayedCall(delay,
                     [self = Ref<LanguageSettingsManager>(this)] {
                         if (auto* s = self.Get()) s->FocusCurrentLanguage();
                     })
        .SetTarget(InstanceId());
}

void LanguageSettingsManager::FocusCurrentLanguage() {
    const GameObject* picker = LanguagePickPanel.Get();
    // The picker may have been closed during the delay, and then the focus is left alone.
    if (!picker || !picker->activeInHierarchy()) return;
    SpriteButton* button = LanguageButton(CurrentLanguageCode());
    if (!button) return;
    if (BW::InputReactionConfig* context = LangController.Get()) context->SetFocused(button);
}

void LanguageSettingsManager::SetLanguage(const std::string& code) {
    // An unknown code changes nothing: the language stays, and the picker stays open for another
    // choice.
    if (std::find(kLanguageCodes.begin(), kLanguageCodes.end(), code) == kLanguageCodes.end()) {
        Engine::Log::Error(fmt::format("SetLanguage: \"{}\" is not one of the game's languages; kept {}", code,
                                       CurrentLanguageCode()));
        return;
    }
    // Makes the next OpenSettings translate the keyed labels again, which it otherwise does just
    // once.
    translated = false;
    if (KX::Loquent::LoquentManager::IsAnyProjectLoaded()) {
        // Asked of the dialogue engine itself, whose handle says when the new texts are in.
        SetCurrentLanguageCode(code);
        pendingSwitch_ = KX::Loquent::LoquentManager::SwitchLanguage(GetCurrentLanguage());
    } else {
        // Drops the handle of an earlier switch, so that it cannot be taken for this one.
        pendingSwitch_ = {};
        SwitchToLanguageCode(code);
    }
    // Closing comes last because CloseLanguages asks whether a switch is under way to decide if
    // the callback must wait. Asked before the switch starts, it would run the callback at once.
    CloseLanguages();
}

// Reached from SetLanguage and also straight from the picker's X button, so the callback runs even
// when no language was picked. The picker is hidden at once, whereas the settings panel goes
// through the transition in CloseSettings.
void LanguageSettingsManager::CloseLanguages() {
    SetShown(LanguagePickPanel, false);
    CloseSettings();
    if (!CallbackOnlanguageSet) return;
    if (SwitchingLanguage()) {
        // Relabelling before the switch is over would show the old language's texts.
        if (!callbackWaiting_) {
            // One waiting routine serves the whole switch. Closing again before it ends finds the
            // flag set and starts no second one, so the callback does not run twice.
            callbackWaiting_ = true;
            Engine::StartRoutine(*this, RunCallbackWhenSwitched());
        }
        return;
    }
    CallbackOnlanguageSet();
}

Engine::Routine LanguageSettingsManager::RunCallbackWhenSwitched() {
    co_await Engine::WaitUntil{[this] { return !SwitchingLanguage(); }};
    // Cleared before the callback, so that a callback which starts another switch and closes the
    // picker can wait again. The callback is tested once more because it may have been taken away
    // during the wait.
    callbackWaiting_ = false;
    if (CallbackOnlanguageSet) CallbackOnlanguageSet();
}

// ---- opening and closing ---------------------------------------------------------------

SettingsManager* SettingsManager::I() {
    // The registration lives in the app-lifetime object and is made in Awake, so callers must
    // expect null before that.
    return TheApp().settingsManager.Get();
}

void SettingsManager::Awake() {
    // The first manager to wake keeps its place. A later one destroys its own object and returns
    // before the assignment below, so the registered pointer is not replaced by an object about to
    // go. Comparing with `this` keeps the registered manager from treating itself as a duplicate.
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
    // A scene without a TransitionManager counts as not transitioning, so the settings can still
    // be opened there.
    return transitions && transitions->Transitioning;
}

void SettingsManager::PersistSettings() {
    // Without a PersistenceManager the changed values stay in memory and the loss is just logged;
    // closing and quitting go on.
    if (PersistenceManager* persistence = PersistenceManager::I())
        persistence->PersistSettings();
    else
        Engine::Log::Warning("Settings not written: there is no PersistenceManager");
}

// Clears the content of the settings panel: the list, the sub-panels and the picker. The panel
// itself and `showing` stay as they are, so a caller follows this by showing the one part it
// wants.
void SettingsManager::CloseAll() {
    SetShown(ButtonList, false);
    for (const auto& panel : SubSettingsPanels)
        SetShown(panel, false);
    SetShown(LanguagePickPanel, false);
}

// Covers the labels whose key is stored beside them, a list the layout builders fill as they
// create the widgets. OpenSettings runs this once and again after a language change; the labels
// with fields of their own are rewritten at each opening instead.
void SettingsManager::TranslateKeyedLabels() {
    for (auto* labels : {&ControllerLables, &SaveLoadLabels, &CloseLabels})
        for (const Layout::KeyedLabel& l : *labels)
            SetText(l.label, Translate(l.key));
}

// Pairs label fields with their string keys. It runs at each successful opening, so these texts
// follow a language change without the `translated` flag. A new label with its own field needs a
// line here, while one pushed with its key into a label list does not.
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
        // Both branches are written out so that the button's state comes from the current scene
        // and not from an earlier opening.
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
    // The manager has no fields for these three texts, so they are looked up beneath their
    // buttons.
    for (const auto& [button, key] : difficulty)
        if (Engine::WorldText* label = LabelOf(*button)) label->SetText(Translate(key));
    ShowAILevel();
}

void SettingsManager::OpenSettings() {
    // Runs ahead of the guard below, so the parts are moved even when the opening is refused. The
    // height is assigned and not added, so opening again does not push them further down.
    if (ConsoleOrMobile())
        if (GameObject* moved = MovedParts.Get()) moved->transform().localPosition.y = kMovedPartsMobileY;
    // Stops a second opening before anything is counted. Passing twice would add two open panels
    // to the TransitionManager, of which a single close takes off one.
    if (InhibitSettings || Transitioning() || showing) return;
    showing = true;
    if (!translated) {
        translated = true;
        TranslateKeyedLabels();
    }
    SetShown(QuitButton, !ConsoleOrMobile());
    // The field holds the label, so the button to hide is found as its parent.
    if (Console())
        if (Engine::WorldText* feedback = FeedbackButtonText.Get())
            if (GameObject* button = feedback->gameObject().Parent()) button->SetActive(false);

    HoldMusicMuffle();
    CloseAll();
    SetShown(ButtonList, true);

    // Reset at each opening, then set only if this opening pauses the match. A match in another
    // state is left alone, and CloseSettings will not resume what was not paused here.
    pausedJam = false;
    if (MatchManagerServices* match = MatchManagerServices::I();
        match && match->CurrentJamState() == MatchManagerServices::JamState::RUNNING_NORMAL) {
        match->PauseJam();
        pausedJam = true;
    }
    WriteOpeningLabels();

    auto show = [self = Ref<SettingsManager>(this)] {
        // A close that came first wins.
        if (SettingsManager* s = self.Get(); s && s->showing) SetShown(s->SettingsPanel, true);
    };
    // `showing` is already true before the panel appears, so a toggle during the transition closes
    // rather than opens again. The panel count goes up here and down in CloseSettings, so the two
    // must stay paired. Without a TransitionManager the panel appears at once.
    if (TransitionManager* transitions = TransitionManager::I()) {
        transitions->NumberOfOpenPanelsAdd();
        transitions->ShowAfterBlack(show, false, BackgroundObject::HIDE, true, kOverlaySeconds);
    } else {
        show();
    }
}

void SettingsManager::CloseSettings(std::function<void()> callback) {
    // Writing and releasing come before the check, because the picker can be open while the panel
    // is not: its language choice is still saved and its muffle still given back.
    PersistSettings();
    ReleaseMusicMuffle();
    if (!showing) {
        // Nothing to close; a caller waiting to go on still goes on.
        if (callback) callback();
        return;
    }
    // Cleared before the transition starts, so that the settings can be told to open again while
    // the panel is on its way out. The `hide` step below then sees `showing` true and leaves the
    // panels visible.
    showing = false;
    TransitionManager* transitions = TransitionManager::I();
    if (transitions) transitions->NumberOfOpenPanelsDecrease();
    // Resumes the match only if this panel paused it. The match is looked up again instead of
    // being kept from the opening, since it may have gone in between.
    if (pausedJam) {
        pausedJam = false;
        if (MatchManagerServices* match = MatchManagerServices::I()) match->RestoreJam();
    }
    // The callback is moved into the lambda, so the parameter must not be used after this line. It
    // runs after the hiding, and also when the manager is gone or the panel was opened again
    // meanwhile, since the caller's next step may depend on it.
    auto hide = [self = Ref<SettingsManager>(this), callback = std::move(callback)] {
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
    if (showing)
        CloseSettings();
    else
        OpenSettings();
}

// ---- sub-panels ------------------------------------------------------------------------

void SettingsManager::LabelTextSpeed() {
    // The button's text names what a press will do, while the mark tells the present state: with
    // slow texts on, the button offers the normal speed and the mark is visible. The mark belongs
    // to the section, which is why it is searched from the title's parent.
    const bool slow = Statics().UseSlowTexts;
    SetText(EnableSlowTextTitle, Translate("TEXT_SPEED_TITLE"));
    SetText(EnableSlowText, Translate(slow ? "RESTORE_TEXT_SPEED" : "ENABLE_SLOW_TEXT_SPEED"));
    if (const Engine::WorldText* title = EnableSlowTextTitle.Get())
        ShowMark(title->gameObject().Parent(), BW::TT::FirstImage, slow);
}

void SettingsManager::LabelScaling() {
    const bool scaled = Statics().ScaledForMobile;
    // The two labels follow the same setting. A label that is not in this layout has no parent to
    // search for a mark, hence the test.
    for (const auto* label : {&ScaledForMobileEnableText, &ScaledForMobileEnableTextMobile}) {
        SetText(*label, Translate(scaled ? "SCALED_DISABLE" : "SCALED_ENABLE"));
        if (const Engine::WorldText* l = label->Get()) ShowMark(l->gameObject().Parent(), BW::TT::FirstImage, scaled);
    }
}

void SettingsManager::LabelMusic() {
    // The two marks take opposite values, so exactly one of them is switched on: the first image
    // while music plays, the second while it is off.
    const bool off = Statics().MusicOff;
    SetText(AudioMusicOnOff, Translate(off ? "RESTORE_MUSIC" : "DISABLE_MUSIC"));
    if (const SpriteButton* button = AudioMusicOnOffBtn.Get()) {
        ShowMark(&button->gameObject(), BW::TT::FirstImage, !off);
        ShowMark(&button->gameObject(), BW::TT::SecondImage, off);
    }
}

void SettingsManager::ShowResolution() {
    // Shows what the screen has now, such as "1280 x 720". NextResolution writes the same field
    // for a mode being chosen and adds its refresh rate.
    if (Engine::Screen::fullScreen())
        SetText(VideoResolution, Translate("FULLSCREEN"));
    else
        SetText(VideoResolution, fmt::format("{} x {}", Engine::Screen::width(), Engine::Screen::height()));
}

void SettingsManager::OpenGameSettings() {
    CloseAll();
    // The buttons are set up by hand while their panel is still hidden, before the updates below
    // are asked to bring them in line with the settings. The panel itself is shown last, with its
    // texts and marks in place.
    for (const auto* b : {&AudioOffBtn, &Audio50Btn, &AudioFullBtn, &QualityLowBtn, &QualityDefaultBtn, &QualityHighBtn})
        Setup(*b);
    UpdateVolume(true);
    UpdateRenderQuality(true);
    UpdateCurrentMatchDifficulty(true);
    LabelTextSpeed();
    LabelScaling();
    LabelMusic();
    SetText(VideoApply, Translate("VIDEO_APPLY"));
    SetText(VideoTitle, Translate("VIDEO_TITLE"));
    // Both branches set the three sections explicitly, so none is left over from the state the
    // layout was built in. The scaling section takes the room of the resolution and quality rows
    // on a console or mobile device.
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
    SetShown(Settings, true);
}

void SettingsManager::OpenGameplay() {
    CloseAll();
    for (const auto* b : {&DifficultyStory, &DifficultyDefault, &DifficultyHard})
        Setup(*b);
    // A stored difficulty without a button gives null, and then the focus is not moved.
    SpriteButton* current = DifficultyButton(static_cast<int>(Statics().CurrentMatchDifficulty));
    if (current)
        if (BW::InputReactionConfig* context = GamePlayController.Get()) context->SetFocused(current);
    MarkRadio({DifficultyStory.Get(), DifficultyDefault.Get(), DifficultyHard.Get()}, current);
    ShowAILevel();
    SetShown(Gameplay, true);
}

void SettingsManager::OpenControls() {
    CloseAll();
    if (const SpriteButton* relearn = RelearnControls.Get())
        ShowMark(&relearn->gameObject(), BW::TT::FirstImage, Statics().RelearnControlsDo);
    // The key map is offered only on the title and only away from consoles and mobile devices.
    // Upper case makes the test independent of how the scene name is written: "Intro" becomes
    // "INTRO".
    const bool mapOffered = Upper(Engine::Scenes::ActiveSceneName()) == "INTRO" && !ConsoleOrMobile();
    SetShown(ControlsMapButton, mapOffered);
    if (mapOffered) SetText(ControlsMapText, Translate("OPEN_CONTROLS_MAP"));
    // The two groups lie in the same place, so exactly one may be visible. Console alone decides,
    // not ConsoleOrMobile.
    SetShown(ControlsSwitchGroup, Console());
    SetShown(ControlsPCGroup, !Console());
    SetShown(Controls, true);
}

void SettingsManager::OpenControlMap() {
    // Suspended while the map is open; CloseControlMap must switch listening on again.
    if (BW::InputCollectRaise* input = BW::InputCollectRaise::I()) input->SuspendListening = true;
    // The map is a child of the canvas and both are built inactive, so showing one without the
    // other would display nothing.
    SetShown(ControlsMapCanvas, true);
    SetShown(ControlsMap, true);
    Engine::TheInput().SetCursorVisible(true);
}

void SettingsManager::CloseControlMap() {
    // Listening resumes at once, while the map stays for another 0.3 seconds. The canvas is left
    // active, as it holds nothing but the map.
    if (BW::InputCollectRaise* input = BW::InputCollectRaise::I()) input->SuspendListening = false;
    Engine::Tweens()
        .DelayedCall(kControlMapHideSeconds,
                     [self = Ref<SettingsManager>(this)] {
                         if (SettingsManager* s = self.Get()) SetShown(s->ControlsMap, false);
                     })
        .SetTarget(InstanceId());
    Engine::TheInput().SetCursorVisible(true);
}

// A question before leaving: the list's button leads here, and the scene is left only once the
// button inside this panel calls BackToIntroScene.
void SettingsManager::OpenSaveLoad() {
    CloseAll();
    SetShown(BackToIntro, true);
    SetText(SaveLoadTitle, Translate("SAVELOAD_BUTTON"));
    SetText(BackToIntroSure, Translate("SURE_RESTART_GAME"));
    SetShown(SaveLoad, true);
}

void SettingsManager::OpenAbout() {
    // Lets the about panel be opened from outside as well as from the button list. With the
    // settings already open this call returns at its guard, and just the content changes. CloseAll
    // has to follow it, since opening shows the button list.
    OpenSettings();
    CloseAll();
    SetShown(About, true);
}

// Goes one level back, to the button list. The settings stay open and the match paused, and
// nothing is written until CloseSettings.
void SettingsManager::ClosePanel() {
    CloseAll();
    SetShown(ButtonList, true);
}

// ---- applying settings -----------------------------------------------------------------

void SettingsManager::AudioMute() { SetVolumeStep(0, true); }
void SettingsManager::Audio50() { SetVolumeStep(1, true); }
void SettingsManager::AudioFull() { SetVolumeStep(2, true); }

void SettingsManager::ChangeMusicOnOff() {
    // The flag is flipped first because the two calls below read it, one for the volume and one
    // for the label. The change reaches storage when the panel closes or the game quits.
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
    Statics().ScaledForMobile = !Statics().ScaledForMobile;
    LabelScaling();
}

void SettingsManager::SetQualityRender0() { SetQualityRender(0, true); }
void SettingsManager::SetQualityRender1() { SetQualityRender(1, true); }
void SettingsManager::SetQualityRender2() { SetQualityRender(2, true); }

void SettingsManager::SetDifficultyLevel(int level) {
    SetDifficultyLevelDo(level, true);
}

void SettingsManager::DoRelearnControls() {
    // A reference, so the flip changes the stored setting itself. Switching it on during a match
    // also asks that match for the tutorial; switching it off does not take such a request back.
    bool& relearn = Statics().RelearnControlsDo;
    relearn = !relearn;
    if (MatchManagerServices* match = MatchManagerServices::I(); match && relearn) match->ShowTutorial = true;
    if (const SpriteButton* button = RelearnControls.Get())
        ShowMark(&button->gameObject(), BW::TT::FirstImage, relearn);
}

void SettingsManager::EnableTutorial() {
    // The tutorial is asked for in the callback, after the panel has been told to hide. It
    // captures nothing, so it does not depend on this manager, and if the panel was not open it
    // runs right away. Another open panel counted as no-tick cancels the request.
    CloseSettings([] {
        const TransitionManager* transitions = TransitionManager::I();
        if (transitions && transitions->NumberOfNoTickOpenPanels > 0) return;
        if (MatchManagerServices* match = MatchManagerServices::I()) match->ShowTutorial = true;
    });
}

// ---- video -----------------------------------------------------------------------------

void SettingsManager::NextResolution(bool less) {
    // The choices form a ring of the n modes plus full screen, written as -1. With three modes,
    // stepping up goes -1, 0, 1, 2, -1 and stepping down goes -1, 2, 1, 0, -1. Just the index and
    // the text change here; the screen waits for ApplySettings.
    const auto& modes = Engine::Screen::resolutions();
    const int n = static_cast<int>(modes.size());
    if (atRes < -1 || atRes >= n) atRes = -1; // the list changed under us: start from full screen
    // An empty list leaves full screen as the one choice. Without this branch, stepping up from -1
    // would give index 0 into a list with no entries.
    if (n == 0) {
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
    // -1 is the full-screen position of NextResolution, so it must be sorted out before the range
    // check, which would refuse it.
    if (index == -1) {
        GoFullScreen();
        return;
    }
    const auto& modes = Engine::Screen::resolutions();
    // Checked again here because the list can have changed between choosing a mode and applying
    // it. A refused index is logged and the screen is left as it was.
    if (index < 0 || index >= static_cast<int>(modes.size())) {
        Engine::Log::Error(fmt::format("GoToResolution: there is no mode {} among {}; nothing changed", index,
                                       modes.size()));
        return;
    }
    const Engine::Resolution& r = modes[static_cast<std::size_t>(index)];
    Engine::Screen::SetResolution(r.width, r.height, false, r.refreshRate);
    // Cleared after a change of mode, here and in GoFullScreen. The early returns above skip it
    // because they change nothing.
    TheApp().Statics.DidScaleOnUpdate = false;
}

void SettingsManager::GoFullScreen() {
    if (ConsoleOrMobile()) return;
    // The Steam Deck gets a fixed 1280 by 720 at 60 instead of an entry from the list, and without
    // the full-screen flag.
    if (PlatformDetector::IsSteamDeck(false)) {
        Engine::Screen::SetResolution(1280, 720, false, 60);
    } else if (const auto& modes = Engine::Screen::resolutions(); !modes.empty()) {
        // Taking the last entry as the largest relies on the list running from small to large.
        const Engine::Resolution& largest = modes.back();
        Engine::Screen::SetResolution(largest.width, largest.height, true, largest.refreshRate);
    } else {
        // With no known modes there is no size to ask for, so only the flag is set.
        Engine::Screen::SetFullScreen(true);
    }
    TheApp().Statics.DidScaleOnUpdate = false;
}

// ---- leaving ---------------------------------------------------------------------------

void SettingsManager::BackToIntroScene() {
    // Lets a second press pass without effect once the transition has begun. The flag is set only
    // after a TransitionManager was found, so an attempt that failed for want of one can be
    // repeated.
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
    // Works like BackToIntroScene but with a flag of its own, so the two do not block each other.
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
    // Works on a copy, so the configured field keeps its value. A host that does not pass is
    // replaced as a whole by the default and not repaired, and scheme and path are fixed here. The
    // default becomes a std::string because a string_view cannot be joined with +.
    std::string host = FeedbackHost;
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
    // Pending delayed calls are dropped before the loop is asked to stop. The settings have been
    // written by then, and RequestQuit is a request, so this method still returns to its caller.
    Engine::Tweens().KillAll(false);
    if (Engine::Loop* loop = Engine::CurrentLoop())
        loop->RequestQuit();
    else
        Engine::Log::Warning("Quit: no frame loop is running to stop");
}

// ---- layout ----------------------------------------------------------------------------

namespace {

using Engine::Vec2;
namespace L = Layout;

// The layers are stacked by these orders: the veil at kPanel, the window at +1, texts and buttons
// at +2 and marks at +4, as Mark adds 2 to the order it gets. The picker repeats the same steps
// from kPicker.
constexpr int kBack = L::kPanel;
constexpr int kFront = L::kPanel + 2;
constexpr int kPickBack = L::kPicker;
constexpr int kPickFront = L::kPicker + 2;
constexpr float kFont = 0.3f;
constexpr float kTitleFont = 0.42f;
const Engine::Color kDim{0, 0, 0, 0.78f};
const Engine::Color kWindow{0.16f, 0.17f, 0.22f, 1};
const Engine::Color kMark{1, 0.62f, 0.2f, 1};
const Engine::Color kText{0.95f, 0.94f, 0.9f, 1};

using Action = void (SettingsManager::*)();

std::function<void()> Bind(SettingsManager& m, Action action) {
    // Holds a Ref instead of the reference `m`, so a click that arrives after the manager is gone
    // does nothing rather than reaching a dead object.
    return [self = Ref<SettingsManager>(&m), action] {
        if (SettingsManager* s = self.Get()) (s->*action)();
    };
}

// For methods that do not fit Action because they take a parameter, such as NextResolution or
// CloseSettings. The small lambda passed in supplies the argument.
std::function<void()> Bind(SettingsManager& m, std::function<void(SettingsManager&)> fn) {
    return [self = Ref<SettingsManager>(&m), fn = std::move(fn)] {
        if (SettingsManager* s = self.Get()) fn(*s);
    };
}

Engine::WorldText& Text(GameObject& parent, const std::string& name, Vec2 at, float font = kFont, float width = 0,
                        Engine::TextAlignment align = Engine::TextAlignment::Center, int order = kFront) {
    Engine::WorldText& t = L::Label(parent, name, name, at, font, width, align, order);
    t.color = kText;
    return t;
}

// A full-screen veil under a panel; its collider takes the clicks meant for the scene beneath.
void Veil(GameObject& parent, const std::string& name, Engine::Color color, int order) {
    // Card and collider have the same size and must be changed together, or clicks would pass at
    // the edges.
    Engine::SpriteRenderer& card = L::Card(parent, name, {0, 0}, {19.2f, 10.8f}, color, order);
    card.gameObject().AddComponent<Engine::BoxCollider2D>()->size = {19.2f, 10.8f};
}

// A mark tagged for the toggles and radio buttons, hidden until the setting shows it.
GameObject& Mark(GameObject& parent, const std::string& name, const std::string& tag, Vec2 at, int order,
                 Engine::Color color = kMark) {
    Engine::SpriteRenderer& card = L::Card(parent, name, at, {0.22f, 0.22f}, color, order + 2);
    // The tag is what ShowMark is given to find the mark beneath its parent, so a mark must carry
    // the tag the label methods ask for.
    card.gameObject().SetTag(tag);
    card.gameObject().SetActive(false);
    return card.gameObject();
}

// Plain pointers for use during building. What the manager needs later is copied into its own
// fields.
struct Built {
    SpriteButton* button;
    Engine::WorldText* label;
};

Built Btn(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, std::function<void()> onClick,
          int order = kFront) {
    L::ButtonParts parts = L::Button(parent, name, name, at, size, std::move(onClick), order);
    return {parts.button, parts.label};
}

// A radio button: its mark is the first-image child.
Built Radio(GameObject& parent, const std::string& name, Vec2 at, std::function<void()> onClick) {
    const Vec2 size{1.9f, 0.55f};
    Built b = Btn(parent, name, at, size, std::move(onClick));
    // Places the mark 0.2 in from the button's left edge: with a width of 1.9 the centre is at
    // -0.75. As a child of the button it moves with it.
    Mark(b.button->gameObject(), name + "Mark", BW::TT::FirstImage, {-size.x / 2 + 0.2f, 0}, kFront);
    return b;
}

GameObject& Panel(GameObject& parent, const std::string& name) {
    return L::Group(&parent, name);
}

// A titled row of three radio buttons, in a section of its own at height `y`.
struct RadioRow {
    GameObject* section = nullptr;
    Engine::WorldText* title = nullptr;
    std::array<Built, 3> buttons{};
};
// The position in `buttons` is the position in the finished row, left to right, and callers pick
// the results by that index. Reordering the entries means changing the assignments after the call
// too.
RadioRow Radios(SettingsManager& m, GameObject& panel, const std::string& section, float y, const std::string& title,
                const std::array<std::pair<const char*, Action>, 3>& buttons) {
    RadioRow row;
    // An object of its own lets the whole row be hidden at once, as is done with the render
    // quality.
    GameObject& host = Panel(panel, section);
    host.transform().localPosition = {0, y, 0};
    row.section = &host;
    row.title = &Text(host, title, {-4.6f, 0}, kFont, 2.4f, Engine::TextAlignment::Left);
    // The centres are 2.1 apart and the buttons 1.9 wide, which leaves a gap of 0.2.
    const float xs[] = {-1.2f, 0.9f, 3.0f};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        row.buttons[i] = Radio(host, buttons[i].first, {xs[i], 0}, Bind(m, buttons[i].second));
    return row;
}

// The panel's input context: becomes current when its panel shows, moves a focus ring over
// `ring` (left/right and up/down) and closes on CANCEL through `cancel`.
BW::InputReactionConfig& Context(GameObject& host, std::initializer_list<SpriteButton*> ring, SpriteButton* cancel,
                                 float delay = 0.1f) {
    return L::FocusRing(host, ring, cancel, delay);
}

SpriteButton* CloseButton(SettingsManager& m, GameObject& panel, const std::string& subPanel) {
    Built b = Btn(panel, "ClosePanelButton_" + subPanel, {0, -3.45f}, {3.0f, 0.55f}, Bind(m, &SettingsManager::ClosePanel));
    // Registering the label with its key is what gets it translated by TranslateKeyedLabels. The
    // button leads back to the list and does not close the settings.
    m.CloseLabels.push_back({b.label, "CLOSE"});
    return b.button;
}

void BuildButtonList(SettingsManager& m, GameObject& moved, SpriteButton* closeAll) {
    GameObject& list = Panel(moved, "ButtonList");
    m.ButtonList = &list;
    const Vec2 size{4.6f, 0.6f};
    float y = 2.5f;
    // Places the buttons downwards in the order of the calls: 2.5, 1.68, 0.86 and so on to -2.42
    // for the seventh. At a height of 0.6 the gap is 0.22. It captures `y` by reference, so it
    // must not be kept beyond this function.
    auto next = [&](const std::string& name, Action action) {
        Built b = Btn(list, name, {0, y}, size, Bind(m, action));
        y -= 0.82f;
        return b;
    };
    Built settings = next("OpenGameSettingsButton", &SettingsManager::OpenGameSettings);
    Built gameplay = next("OpenGameplayButton", &SettingsManager::OpenGameplay);
    Built controls = next("OpenControlsButton", &SettingsManager::OpenControls);
    Built saveLoad = next("OpenSaveLoadButton", &SettingsManager::OpenSaveLoad);
    Built feedback = next("OpenFeedbackButton", &SettingsManager::OpenFeedback);
    Built about = next("OpenAboutButton", &SettingsManager::OpenAbout);
    Built quit = next("QuitButton", &SettingsManager::Quit);
    m.SettingsButtonText = settings.label;
    m.GameplayButtonText = gameplay.label;
    m.ControlsButtonText = controls.label;
    m.SaveLoadButton = saveLoad.button;
    m.SaveLoadButtonText = saveLoad.label;
    m.FeedbackButtonText = feedback.label;
    m.AboutButtonText = about.label;
    m.QuitButton = &quit.button->gameObject();
    m.QuitButtonText = quit.label;
    // The X button lies outside the list but joins its ring, and it also serves as the cancel
    // button. CANCEL on the list therefore closes the settings, while on a sub-panel it goes back
    // to the list.
    m.ButtonListController = &Context(list,
                                      {settings.button, gameplay.button, controls.button, saveLoad.button,
                                       feedback.button, about.button, quit.button, closeAll},
                                      closeAll);
}

void BuildGameSettings(SettingsManager& m, GameObject& moved) {
    GameObject& panel = Panel(moved, "GameSettingsPanel");
    m.Settings = &panel;
    const float left = -4.6f;
    const auto leftAlign = Engine::TextAlignment::Left;
    m.AudioVideoTitle = &Text(panel, "AudioVideoTitle", {0, 3.0f}, kTitleFont);

    RadioRow audio = Radios(m, panel, "AudioSection", 2.2f, "AudioTitle",
                            {{{"AudioOffBtn", &SettingsManager::AudioMute},
                              {"Audio50Btn", &SettingsManager::Audio50},
                              {"AudioFullBtn", &SettingsManager::AudioFull}}});
    m.AudioTitle = audio.title;
    m.AudioOffBtn = audio.buttons[0].button;
    m.Audio50Btn = audio.buttons[1].button;
    m.AudioFullBtn = audio.buttons[2].button;
    m.AudioOff = audio.buttons[0].label;
    m.Audio50Text = audio.buttons[1].label;
    m.AudioFullText = audio.buttons[2].label;

    // Centre 0.9 and width 6.1 span -2.15 to 3.95, exactly the outer edges of a radio row, so the
    // button lines up with the rows above and below.
    Built music = Btn(panel, "AudioMusicOnOffBtn", {0.9f, 1.45f}, {6.1f, 0.55f}, Bind(m, &SettingsManager::ChangeMusicOnOff));
    m.AudioMusicOnOffBtn = music.button;
    m.AudioMusicOnOff = music.label;
    // Both marks lie at the same spot, and LabelMusic shows one of them at a time.
    Mark(music.button->gameObject(), "MusicOnMark", BW::TT::FirstImage, {-2.8f, 0}, kFront);
    Mark(music.button->gameObject(), "MusicOffMark", BW::TT::SecondImage, {-2.8f, 0}, kFront, {0.45f, 0.45f, 0.5f, 1});

    GameObject& textSpeed = Panel(panel, "TextSpeedSection");
    textSpeed.transform().localPosition = {0, 0.7f, 0};
    m.EnableSlowTextTitle = &Text(textSpeed, "EnableSlowTextTitle", {left, 0}, kFont, 2.4f, leftAlign);
    Built slow = Btn(textSpeed, "EnableSlowTextBtn", {0.9f, 0}, {6.1f, 0.55f}, Bind(m, &SettingsManager::ChangeTextSpeed));
    m.EnableSlowText = slow.label;
    // A child of the section and not of the button, unlike the other marks. LabelTextSpeed
    // searches from the title's parent, so title and mark must keep this common parent.
    Mark(textSpeed, "SlowTextMark", BW::TT::FirstImage, {-2.05f, 0}, kFront);

    m.VideoTitle = &Text(panel, "VideoTitle", {0, -0.1f}, kTitleFont);

    RadioRow quality = Radios(m, panel, "RenderQualitySection", -0.85f, "QualityTitleTxt",
                              {{{"QualityLowBtn", &SettingsManager::SetQualityRender0},
                                {"QualityDefaultBtn", &SettingsManager::SetQualityRender1},
                                {"QualityHighBtn", &SettingsManager::SetQualityRender2}}});
    m.RenderQualitySection = quality.section;
    m.QualityTitleTxt = quality.title;
    m.QualityLowBtn = quality.buttons[0].button;
    m.QualityDefaultBtn = quality.buttons[1].button;
    m.QualityHighBtn = quality.buttons[2].button;
    m.QualityLowTxt = quality.buttons[0].label;
    m.QualityDefaultTxt = quality.buttons[1].label;
    m.QualityHighTxt = quality.buttons[2].label;

    GameObject& resolution = Panel(panel, "VideoResolutionSection");
    resolution.transform().localPosition = {0, -1.65f, 0};
    m.VideoResolutionSection = &resolution;
    Built less = Btn(resolution, "ResolutionLessButton", {-2.4f, 0}, {0.6f, 0.55f},
                     Bind(m, [](SettingsManager& s) { s.NextResolution(true); }));
    // A sign that needs no translation, so it is set once and has no key.
    less.label->SetText("<");
    m.VideoResolution = &Text(resolution, "VideoResolution", {0.1f, 0}, kFont, 4.2f);
    Built more = Btn(resolution, "ResolutionMoreButton", {2.6f, 0}, {0.6f, 0.55f},
                     Bind(m, [](SettingsManager& s) { s.NextResolution(false); }));
    more.label->SetText(">");
    Built apply = Btn(resolution, "VideoApplyButton", {4.3f, 0}, {2.0f, 0.55f}, Bind(m, &SettingsManager::ApplySettings));
    m.VideoApply = apply.label;

    GameObject& scaling = Panel(panel, "ScaleMobileSection");
    // Halfway between the quality row at -0.85 and the resolution row at -1.65, the two it stands
    // in for.
    scaling.transform().localPosition = {0, -1.25f, 0};
    m.ScaleMobileSection = &scaling;
    m.ScaledForMobileText = &Text(scaling, "ScaledForMobileText", {left, 0}, kFont, 2.4f, leftAlign);
    Built scale = Btn(scaling, "ScaleForMobileBtn", {0.9f, 0}, {6.1f, 0.55f}, Bind(m, &SettingsManager::ChangeScaleForMobile));
    m.ScaledForMobileEnableText = scale.label;
    Mark(scale.button->gameObject(), "ScaledMark", BW::TT::FirstImage, {-2.8f, 0}, kFront);
    scaling.SetActive(false);

    SpriteButton* close = CloseButton(m, panel, "GameSettings");
    // Lists the buttons of both variants of the panel, since OpenGameSettings decides which
    // sections are visible long after the ring is made.
    Context(panel,
            {audio.buttons[0].button, audio.buttons[1].button, audio.buttons[2].button, music.button, slow.button,
             quality.buttons[0].button, quality.buttons[1].button, quality.buttons[2].button, less.button, more.button,
             apply.button, scale.button, close},
            close);
}

void BuildGameplay(SettingsManager& m, GameObject& moved) {
    GameObject& panel = Panel(moved, "GameplayPanel");
    m.Gameplay = &panel;
    m.DifficultyTitle = &Text(panel, "DifficultyTitle", {0, 2.7f}, kTitleFont);
    using D = SettingsConfig::MatchDifficulty;
    auto level = [&m](D d) {
        // The inner lambda copies `d`, which is gone once `level` returns. The manager goes
        // through Bind and is held as a Ref there.
        return Bind(m, [d](SettingsManager& s) { s.SetDifficultyLevel(static_cast<int>(d)); });
    };
    // The order on screen is story, default, hard, while the enum numbers are 1, 0, 2. Binding by
    // enum name instead of by position keeps the two independent.
    Built story = Radio(panel, "DifficultyStory", {-2.4f, 1.6f}, level(D::STORY));
    Built normal = Radio(panel, "DifficultyDefault", {0, 1.6f}, level(D::DEFAULT));
    Built hard = Radio(panel, "DifficultyHard", {2.4f, 1.6f}, level(D::HARD));
    m.DifficultyStory = story.button;
    m.DifficultyDefault = normal.button;
    m.DifficultyHard = hard.button;
    m.AILevel = &Text(panel, "AILevel", {0, 0.6f});
    SpriteButton* close = CloseButton(m, panel, "Gameplay");
    m.GamePlayController = &Context(panel, {story.button, normal.button, hard.button, close}, close);
}

void BuildControls(SettingsManager& m, GameObject& moved) {
    GameObject& panel = Panel(moved, "ControlsPanel");
    m.Controls = &panel;
    m.ControllerTitle = &Text(panel, "ControllerTitle", {0, 3.0f}, kTitleFont);
    // Keys of the control lines; their texts live with the other UI strings.
    const std::pair<const char*, const char*> groups[] = {{"ControlsPCGroup", "CONTROLS_PC_"},
                                                          {"ControlsSwitchGroup", "CONTROLS_PAD_"}};
    for (const auto& [name, prefix] : groups) {
        GameObject& group = Panel(panel, name);
        float y = 2.1f;
        for (const char* line : {"MOVE", "CONFIRM", "BACK", "SETTINGS"}) {
            // Joins prefix and line to a string key: "CONTROLS_PC_" and "MOVE" give
            // "CONTROLS_PC_MOVE". A new line therefore needs a string under both prefixes. The
            // label is registered with its key below, so it is translated with the other keyed
            // labels.
            const std::string key = std::string(prefix) + line;
            Engine::WorldText& t = Text(group, key, {0, y}, kFont, 9.0f);
            m.ControllerLables.push_back({&t, key});
            y -= 0.55f;
        }
        (std::string_view(name) == "ControlsPCGroup" ? m.ControlsPCGroup : m.ControlsSwitchGroup) = &group;
    }
    Built relearn = Btn(panel, "RelearnControlsButton", {0, -0.6f}, {6.0f, 0.55f},
                        Bind(m, &SettingsManager::DoRelearnControls));
    m.RelearnControls = relearn.button;
    m.RelearnControlsText = relearn.label;
    // A child of the button, because OpenControls and DoRelearnControls look for it there.
    Mark(relearn.button->gameObject(), "RelearnMark", BW::TT::FirstImage, {-2.75f, 0}, kFront);
    Built map = Btn(panel, "OpenControlsMapButton", {0, -1.5f}, {6.0f, 0.55f}, Bind(m, &SettingsManager::OpenControlMap));
    m.ControlsMapButton = &map.button->gameObject();
    m.ControlsMapText = map.label;
    SpriteButton* close = CloseButton(m, panel, "Controls");
    Context(panel, {relearn.button, map.button, close}, close);
}

void BuildSaveLoad(SettingsManager& m, GameObject& moved) {
    GameObject& panel = Panel(moved, "SaveLoadPanel");
    m.SaveLoad = &panel;
    m.SaveLoadTitle = &Text(panel, "SaveLoadTitle", {0, 2.7f}, kTitleFont);
    m.BackToIntroSure = &Text(panel, "BackToIntroSure", {0, 1.5f}, kFont, 9.0f);
    Built back = Btn(panel, "BackToIntroButton", {0, 0.2f}, {5.0f, 0.6f}, Bind(m, &SettingsManager::BackToIntroScene));
    // The field keeps the object and not the button, since OpenSaveLoad shows it as a whole.
    m.BackToIntro = &back.button->gameObject();
    m.SaveLoadLabels.push_back({back.label, "SURE_RESTART_GO"});
    SpriteButton* close = CloseButton(m, panel, "SaveLoad");
    Context(panel, {back.button, close}, close);
}

void BuildAbout(SettingsManager& m, GameObject& moved) {
    GameObject& panel = Panel(moved, "AboutPanel");
    m.About = &panel;
    m.AboutTitleText = &Text(panel, "AboutTitleText", {0, 3.0f}, kTitleFont);
    // The wrap width of 10.5 leaves 0.95 on either side within the window's 12.4.
    m.AboutText = &Text(panel, "AboutText", {0, 1.9f}, kFont, 10.5f);
    m.AboutCreditsText = &Text(panel, "AboutCreditsText", {0, 0.5f}, kFont, 10.5f);
    m.AboutTaxCreditText = &Text(panel, "AboutTaxCreditText", {0, -0.8f}, 0.22f, 10.5f);
    Built feedback = Btn(panel, "AboutFeedbackButton", {0, -2.2f}, {5.0f, 0.55f}, Bind(m, &SettingsManager::OpenFeedback));
    m.AboutFeedbackText = feedback.label;
    SpriteButton* close = CloseButton(m, panel, "About");
    Context(panel, {feedback.button, close}, close);
}

void BuildControlMap(SettingsManager& m) {
    // A root object of its own, so it is not shifted with MovedParts, and with the picker's orders
    // it lies above the settings panel, which stays open beneath.
    GameObject& canvas = L::Group(nullptr, "ControlsMapCanvas");
    m.ControlsMapCanvas = &canvas;
    GameObject& map = L::Group(&canvas, "ControlsMap");
    m.ControlsMap = &map;
    Veil(map, "ControlsMapBackground", {0.08f, 0.08f, 0.1f, 0.97f}, kPickBack);
    Engine::WorldText& title = Text(map, "ControlsMapTitle", {0, 4.4f}, kTitleFont, 0, Engine::TextAlignment::Center,
                                    kPickFront);
    m.ControllerLables.push_back({&title, "OPEN_CONTROLS_MAP"});
    Btn(map, "CloseControlsMapButton", {0, -4.5f}, {3.0f, 0.6f}, Bind(m, &SettingsManager::CloseControlMap), kPickFront);
    map.SetActive(false);
    canvas.SetActive(false);
}

void BuildPicker(SettingsManager& m) {
    // Has no parent, so it can appear when the settings panel refused to open; as a child of that
    // hidden panel it would stay invisible.
    GameObject& picker = L::Group(nullptr, "LanguagePickPanel");
    m.LanguagePickPanel = &picker;
    Veil(picker, "LanguagePickDim", kDim, kPickBack);
    L::Card(picker, "LanguagePickWindow", {0, 0}, {8.4f, 7.4f}, kWindow, kPickBack + 1);
    m.LanguageTitle = &Text(picker, "LanguageTitle", {0, 3.1f}, kTitleFont, 0, Engine::TextAlignment::Center, kPickFront);
    // Each language under its own name, so that a player lost in a foreign one finds theirs;
    // Chinese and Japanese in Latin letters, as the bundled font has no glyphs for them.
    const char* names[] = {"English", "Italiano", "Français", "Deutsch", "Español", "Português", "Zhōngwén", "Nihongo"};
    // Names, slots and kLanguageCodes are read with the same index, so a new language needs an
    // entry at the same place in each of them and in LanguageButton.
    Ref<SpriteButton>* slots[] = {&m.EN, &m.IT, &m.FR, &m.DE, &m.ES, &m.PT, &m.CH, &m.JP};
    std::vector<SpriteButton*> ring;
    for (std::size_t i = 0; i < LanguageSettingsManager::kLanguageCodes.size(); ++i) {
        const std::string code(LanguageSettingsManager::kLanguageCodes[i]);
        // Two columns filled row by row: index 0 lands at (-1.9, 2.0), index 1 at (1.9, 2.0) and
        // index 7 at (1.9, -0.7). The integer division i / 2 has to happen before the cast, or the
        // right column would sit half a row lower.
        const Vec2 at{i % 2 == 0 ? -1.9f : 1.9f, 2.0f - 0.9f * static_cast<float>(i / 2)};
        Built b = Btn(picker, "Language_" + code, at, {3.4f, 0.65f},
                      Bind(m, [code](SettingsManager& s) { s.SetLanguage(code); }), kPickFront);
        b.label->SetText(names[i]);
        *slots[i] = b.button;
        ring.push_back(b.button);
    }
    Built close = Btn(picker, "CloseLanguagesButton", {0, -2.95f}, {3.0f, 0.6f}, Bind(m, &SettingsManager::CloseLanguages),
                      kPickFront);
    close.label->SetText("X");
    // The ring is left empty and the language buttons are added as reactions below.
    // FocusCurrentLanguage later picks the starting button through LangController.
    auto& context = Context(picker, {}, close.button, 0.2f);
    for (SpriteButton* b : ring) {
        BW::EventsReaction& r = context.AddReaction();
        r.FiringEvent = BW::InputTypeEvent::FIRE;
        r.BelongsToRoll = true;
        r.LaunchedSpriteButton = b;
    }
    // The close button joins the roll after the languages, so it can be reached without a pointer
    // as well.
    BW::EventsReaction& r = context.AddReaction();
    r.FiringEvent = BW::InputTypeEvent::FIRE;
    r.BelongsToRoll = true;
    r.LaunchedSpriteButton = close.button;
    m.LangController = &context;
    picker.SetActive(false);
}

} // namespace

SettingsManager& BuildSettingsLayout() {
    GameObject* host = GameObject::Create("SettingsManager");
    SettingsManager& m = *host->AddComponent<SettingsManager>();

    GameObject& panel = L::Group(nullptr, "SettingsPanel");
    m.SettingsPanel = &panel;
    Veil(panel, "SettingsDim", kDim, kBack);
    // Holds the window and its contents but not the veil, so moving these parts on consoles and
    // mobile devices leaves the veil covering the whole area.
    GameObject& moved = Panel(panel, "MovedParts");
    m.MovedParts = &moved;
    L::Card(moved, "SettingsWindow", {0, 0}, {12.4f, 8.8f}, kWindow, kBack + 1);
    m.SettingsTitle = &Text(moved, "SettingsTitle", {0, 3.75f}, kTitleFont);
    // Built before the button list, because the list's input context needs it for its ring and as
    // its cancel button.
    Built closeAll = Btn(moved, "CloseSettingsButton", {5.55f, 3.75f}, {0.8f, 0.6f},
                         Bind(m, [](SettingsManager& s) { s.CloseSettings(); }));
    closeAll.label->SetText("X");

    BuildButtonList(m, moved, closeAll.button);
    BuildGameSettings(m, moved);
    BuildGameplay(m, moved);
    BuildControls(m, moved);
    BuildSaveLoad(m, moved);
    BuildAbout(m, moved);
    // Filled after the builders have run, since they set these fields. CloseAll walks this list,
    // so a sub-panel missing from it would stay visible behind the next one.
    m.SubSettingsPanels = {m.Settings, m.Gameplay, m.Controls, m.SaveLoad, m.About};
    for (const auto& sub : m.SubSettingsPanels)
        if (GameObject* o = sub.Get()) o->SetActive(false);
    BuildControlMap(m);
    BuildPicker(m);
    // Hidden once complete; the `show` step of OpenSettings brings it back. The returned manager
    // belongs to its host object, and the caller does not free it.
    panel.SetActive(false);
    return m;
}

} // namespace SF
