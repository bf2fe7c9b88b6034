// The title screen: the content warning (once per run), then the title's buttons: a new game,
// continue the last save, continue from a chapter snapshot, a training match, languages,
// settings and about; outside Production also a panel of story-phase jumps that invent a match
// history. Every button leaves the title behind a black cover.
//
//   creation      the title starts black; a second title component destroys itself
//   first frame   the settings get their start values (the saved ones are applied at set-up)
//   set-up        once the game root's UI strings are ready: saved settings, the warning or the
//                 title, labels, buttons enabled by the save files, music, version
//   actions       the public operations below, bound to the buttons BuildTitleLayout makes
//                 (IntroLayout.cpp)
//
// Guards: closing, startingAfter, continuing, afterAsked and playingMatch are one use per title;
// playing and rfc clear themselves 1 s after they are set.
#pragma once

#include <array>
#include <string>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"
#include "framework/core/Setuppable.h"
#include "framework/input/InputCollectRaise.h"

namespace SF {

class IntroManager : public Engine::Component {
  public:
    static constexpr int kChapters = 8;
    static constexpr float kDebounceSeconds = 1.0f;
    static constexpr float kNewGameDelay = 0.3f;
    static constexpr float kNewGameFade = 0.5f;
    static constexpr float kContinueDelay = 0.5f;
    // What the confirmation panel confirms when it is not a chapter number.
    static constexpr const char* kNewGame = "NEW_GAME";

    static IntroManager* I();

    // ---- the layout's objects (BuildTitleLayout fills them)
    Engine::Ref<Engine::GameObject> ContentWarning;
    Engine::Ref<Engine::GameObject> AfterWarningButtons;
    Engine::Ref<Engine::GameObject> ContentWarningContent;
    Engine::Ref<Engine::WorldText> ContentWarningTitle, ContentWarningDescription;
    // The OK button and its input context: shown once the warning's text is in, so that it is
    // never pressed (or focused) on an empty page.
    Engine::Ref<Engine::GameObject> ContentWarningOk;
    // Tells the player of saves that could not be read and where their copies were kept.
    Engine::Ref<Engine::GameObject> SaveNoticePanel;
    Engine::Ref<Engine::WorldText> SaveNoticeTitle, SaveNoticeText;
    Engine::Ref<Engine::GameObject> ProductionRoot;
    // Holds the title's input context; activated once the title is set up.
    Engine::Ref<Engine::GameObject> Controller;
    Engine::Ref<SpriteButton> SettingsButton;
    Engine::Ref<Engine::WorldText> SettingsText;
    Engine::Ref<Engine::WorldText> SubtitleText, DescriptionText;
    Engine::Ref<SpriteButton> ContinueButton;
    Engine::Ref<Engine::WorldText> ContinueText;
    Engine::Ref<SpriteButton> ContinueChapterButton;
    Engine::Ref<Engine::WorldText> ContinueChapterText;
    // Their buttons are the labels' parents.
    Engine::Ref<Engine::WorldText> PlayText, TrainText;
    Engine::Ref<Engine::GameObject> LanguagesButton;
    Engine::Ref<Engine::WorldText> LanguagesText;
    // The info button ("AboutButton" in the layout: it opens the about page).
    Engine::Ref<Engine::GameObject> InfoButton;
    Engine::Ref<Engine::WorldText> InfoText;
    Engine::Ref<Engine::GameObject> DebugPanel;
    Engine::Ref<Engine::UIText> Version;
    // The title's own black cover (the scene's TransitionManager has another one).
    Engine::Ref<Engine::UIImage> Cover;
    Engine::Ref<Engine::GameObject> AskBeforePanel;
    Engine::Ref<Engine::WorldText> AskBeforeExplain, AskBeforeButtonText, AskBeforeCancelText;
    Engine::Ref<Engine::GameObject> ChaptersPanel;
    Engine::Ref<Engine::WorldText> SaveLoadTitle, CloseChaptersText;
    std::array<Engine::Ref<Engine::GameObject>, kChapters> LoadChapter;
    std::array<Engine::Ref<Engine::WorldText>, kChapters> LoadChapterText;
    // Each chapter button's localisation key. The labels are always written from these: after a
    // language change a label's current text is no key any more.
    std::array<std::string, kChapters> LoadChapterKeys;
    Engine::Ref<Engine::GameObject> GirlsOpening; // shown as the opening once the title starts
    std::string BackgroundMusicId = "TITLE_MUSIC";

    // ---- state
    bool afterAsked = false;
    bool playing = false;
    bool playingMatch = false;
    bool rfc = false;
    bool closing = false;
    bool startingAfter = false;
    bool continuing = false;
    std::string pendingGoTo;
    BW::Setuppable setup;

    // The warning was closed in this run; survives the return to the title.
    static bool& shownContentWarning();

    // ---- operations bound to the title's buttons
    void CloseContentWarning();
    void CloseSaveNotice();
    // "START" or empty: a regular new game; another phase: a development jump.
    void Play(const std::string& phase);
    void AfterAsked();
    void CloseRestart();
    void Continue();
    void OpenChapters();
    // "1".."8"
    void RestartFrom(const std::string& chapter);
    void CloseChapters();
    void Train();
    void ShowSettingsPanel();
    void HideSettingsPanel();
    void ShowSettingChaptersPanel();
    void OpenAbout();
    void OpenLanguages();
    // https addresses only; anything else is refused with a warning.
    void OpenURL(const std::string& url);
    void JumpToPhase(const std::string& command);
    // One invented past match: home 30..59 + bonusHome, away 30..59.
    static void GenerateMatch(int bonusHome);
    void UpdateIntroLabels();

    // The phase a development command starts (COLLAPSED, REVOLUTION and ALMOST start another).
    static std::string PhaseForCommand(const std::string& command);
    // The match history the development command invents, run once the story is set up.
    static void GenerateMatchesFor(const std::string& command);
    // A new game would delete something: a continuable main save or a chapter snapshot 1..9.
    static bool AnySaveToLose();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Setup();
    void ShowContentWarning();
    void StartAfterDisclaimer();
    void AskBefore();
    void NewGame(const std::string& phase);
    void ContinueNow();
    void RefreshSaveButtons();
    // Shows the notice for the saves and settings set aside and the game files found damaged since
    // the last one, when there are any.
    void TellDamagedSaves();
    void SetCoverAlpha(float alpha);
    float CoverAlpha() const;
    // Fades the title's own cover from where it stands; `then` runs at the end.
    void FadeCover(float to, float seconds, std::function<void(IntroManager&)> then);
    // Runs `fn` `seconds` from now on unscaled time, unless this title is gone by then.
    void After(float seconds, std::function<void(IntroManager&)> fn);
    static void Relabel(const Engine::Ref<Engine::WorldText>& label, const char* key);

    bool duplicate_ = false;
};

// Lays out the title: content warning, buttons, confirmation panel, chapter list, debug panel,
// version label and the title's own cover, and adds the IntroManager on an object named
// "IntroManager". BuildTransitionLayout() and BuildSettingsLayout() run first in the same scene
// builder: the title's buttons join the transition's overlay list.
IntroManager& BuildTitleLayout();

} // namespace SF
