/*
 * Drives one live title object, reached through a static reference, from a black cover to the
 * scene change a button asks for. Update waits for the game root's strings and runs Setup once,
 * which shows the content warning or goes straight on; both ways meet in StartAfterDisclaimer,
 * which lifts the cover. Timed steps go through After and FadeCover, which drop the step when the
 * title is gone. Choices that need confirming pass through AskBefore and AfterAsked, with
 * pendingGoTo carrying the choice. When a restore fails, its guard is reset, the transition cover
 * lifts and damaged files are reported.
 */
#include "app/title/IntroManager.h"

#include <filesystem>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "app/Hooks.h"
#include "app/audio/SFAudioManager.h"
#include "app/root/AppLifetime.h"
#include "app/root/RootServices.h"
#include "app/root/SFManager.h"
#include "app/save/PersistenceManager.h"
#include "app/settings/SettingsManager.h"
#include "app/transitions/TransitionManager.h"
#include "app/ui/Layout.h"
#include "dialogue/FileManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoqVar.h"
#include "dialogue/LoquentNotifier.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "engine/audio/AudioManager.h"
#include "engine/render/Screen.h"
#include "framework/text/TFX.h"

namespace SF {

namespace {

using KX::Loquent::LoqVar::CUT_SCENE_ID;
using KX::Loquent::LoqVar::MATCH_RESULT;
using KX::Loquent::LoqVar::QUEST_MATCH_AI;

// Held as an engine reference instead of a raw pointer, so I() gives null once the title is gone
// and the next title can take its place.
Engine::Ref<IntroManager>& Instance() {
    static Engine::Ref<IntroManager> instance;
    return instance;
}

// The language-change subscription of the live title (0: none).
int& LanguageHandler() {
    // Kept outside the component, so a new title can still drop a subscription that an earlier one
    // left behind.
    static int id = 0;
    return id;
}

// The three Show helpers skip an unset reference, so a layout without some object still works.
// ShowParent is for Play and Train, where the button is the parent of the label that the title
// holds.
void Show(const Engine::Ref<Engine::GameObject>& o, bool active) {
    if (auto* g = o.Get()) g->SetActive(active);
}
template <class C> void ShowOwner(const Engine::Ref<C>& c, bool active) {
    if (auto* p = c.Get()) p->gameObject().SetActive(active);
}
template <class C> void ShowParent(const Engine::Ref<C>& c, bool active) {
    if (auto* p = c.Get())
        if (auto* parent = p->gameObject().Parent()) parent->SetActive(active);
}

// Records one result and lets the standings pick the next adversary.
void RecordResult(int homeScore, int awayScore) {
    TeamServices* home = TeamServices::Home();
    TeamServices* away = TeamServices::Away();
    // Both teams are needed: the hook takes them by reference and the standings need the home
    // team. A result without them is logged and dropped.
    if (!home || !away) {
        Engine::Log::Warning(
            fmt::format("IntroManager: no home or away team; the invented result {} : {} is dropped",
                        homeScore, awayScore));
        return;
    }
    DramaturgTypes::MatchResult result;
    // The hook is optional. Without it the result is only logged, but the next adversary is still
    // picked below.
    if (auto& ended = Hooks().MatchEnded) {
        ended(result, homeScore, awayScore, *home, *away);
    } else {
        Engine::Log::Info(fmt::format("IntroManager: invented result {} : {}", homeScore, awayScore));
    }
    // Comes after the hook, so that the adversary is picked with this result already reported.
    if (TeamStandingsServices* standings = TeamStandingsServices::I()) standings->SetNextAdversary(*home);
}

// One command with the number of random matches to invent and the points added to the home side in
// each. TRAITORS, for example, gives four matches with no bonus.
struct JumpRow {
    const char* command;
    int matches;
    int bonus;
};
// The match history each development jump invents before its phase starts.
constexpr JumpRow kJumpHistory[] = {
    {"PRETTY_BOY_STORY", 1, 0}, {"STOLEN_SKATES", 1, 0}, {"PRETTYBOY_JAIL", 2, 0}, {"DOPPELGANGER", 3, 0},
    {"TRAITORS", 4, 0},         {"BETTING", 4, 0},       {"DUVODOS", 5, 0},        {"HYMN", 6, 0},
    {"COLLAPSED", 6, 0},        {"REVOLUTION", 6, 100},  {"ALMOST", 6, 100},
};

} // namespace

IntroManager* IntroManager::I() {
    return Instance().Get();
}

// Lives in the application object because the component goes away with its scene. It is returned
// by reference, so CloseContentWarning writes through it.
bool& IntroManager::shownContentWarning() {
    return TheApp().Title.shownContentWarning;
}

// ---- creation and first frame

void IntroManager::Awake() {
    // A second title leaves before it touches the shared instance, the cover or the language
    // subscription. The duplicate_ flag then makes its Start, Update and OnDestroy return at once.
    if (I() && I() != this) {
        Engine::Log::Error("IntroManager DUPLICATED!");
        duplicate_ = true;
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
    if (auto* cover = Cover.Get()) {
        cover->gameObject().SetActive(true);
        SetCoverAlpha(1); // the title starts black
    }
    setup = BW::Setuppable::NewInstance();
    // The buttons stay hidden while they have no translated text; UpdateIntroLabels fills the
    // labels and shows them again.
    ShowOwner(SettingsButton, false);
    ShowOwner(ContinueButton, false);
    ShowOwner(ContinueChapterButton, false);
    ShowParent(PlayText, false);
    ShowParent(TrainText, false);
    Show(LanguagesButton, false);
    Show(InfoButton, false);
    // Switched on under the black cover. Setup hides it again if the warning was already closed in
    // this run.
    Show(ContentWarning, true);
    Show(AfterWarningButtons, false);
    Show(SaveNoticePanel, false);

    // A language chosen anywhere relabels the title once the dialogue engine has switched.
    if (LanguageHandler() != 0)
        KX::Loquent::LoquentNotifier::OnLanguageChanged().Unsubscribe(LanguageHandler());
    // The callback looks the title up through I() and captures nothing, so it can run after this
    // title is gone. Before set-up it does nothing, because Setup writes the labels itself.
    LanguageHandler() = KX::Loquent::LoquentNotifier::OnLanguageChanged().Subscribe([](const std::string&) {
        if (IntroManager* title = I(); title && title->setup.IsSetupped()) title->UpdateIntroLabels();
    });
}

void IntroManager::OnDestroy() {
    // A duplicate must not end the subscription that belongs to the live title.
    if (duplicate_ || I() != this) return;
    if (LanguageHandler() != 0) {
        KX::Loquent::LoquentNotifier::OnLanguageChanged().Unsubscribe(LanguageHandler());
        LanguageHandler() = 0;
    }
}

void IntroManager::Start() {
    if (duplicate_) return;
    Engine::TheAudio().SetMasterVolume(1);
    // These values have to be written before Setup calls ReloadSettings; written later, they would
    // replace what the player saved.
    SettingsConfig::Values& s = SettingsConfig::Statics();
    s.AudioVolume = 2;
    s.UseSlowTexts = false;
    s.RelearnControlsDo = false;
    s.DoNotShowJamFeedback = false;
    s.RenderQuality = Engine::RenderSettings::QualityLevel();
    if (PlatformDetector::IsSwitch(true) || PlatformDetector::IsMobile(true) ||
        PlatformDetector::IsSteamDeck(true)) {
        s.ScaledForMobile = true;
        SettingsManager::GoFullScreen();
    } else {
        s.ScaledForMobile = false;
    }
}

// Polls each frame until both this title and the root's I18nSetup_2 are ready, then calls Setup.
// Once setup is completed, the first check ends every later call.
void IntroManager::Update() {
    if (duplicate_ || setup.IsNotReady() || setup.IsSetupped()) return;
    const SFManager* root = SFManager::I();
    if (!root || root->I18nSetup_2.IsNotReady() || !root->I18nSetup_2.IsSetupped()) return;
    Setup();
}

// ---- set-up

void IntroManager::Setup() {
    // Marked first, so Update cannot enter again. From here on the language callback made in Awake
    // relabels the title too.
    setup.SetupCompleted();
    if (PersistenceManager* saves = PersistenceManager::I()) saves->ReloadSettings();

    // On a return to the title in the same run the warning is skipped, and the cover is still
    // black from Awake.
    if (shownContentWarning()) {
        Show(ContentWarning, false);
        StartAfterDisclaimer();
    } else {
        ShowContentWarning();
    }

    Relabel(SaveLoadTitle, "RESTART_FROM_CHAPTER");
    Show(AskBeforePanel, false);
    Show(ChaptersPanel, false);

    // Cleared at each set-up along with QUEST_MATCH_AI, so that neither carries over from the game
    // the player has just left.
    if (StoryOutcomeServices* outcome = StoryOutcomeServices::I()) outcome->Ended = false;
    QUEST_MATCH_AI.Set(0);
    // The language is recovered before the labels are written, since they take their text from the
    // language in force at that moment.
    if (PersistenceManager* saves = PersistenceManager::I()) saves->RecoverLanguage();
    UpdateIntroLabels();

    Show(DebugPanel, !InProduction());
    // Every save the title offers is read now, before a button can be pressed: one that cannot be
    // restored is set aside here and never offered, and the player is told once the title shows.
    if (PersistenceManager* saves = PersistenceManager::I()) saves->CheckSaves();
    RefreshSaveButtons();
    Show(ProductionRoot, true);
    const SFManager* root = SFManager::I();
    Show(LanguagesButton, !(root && root->HideLanguageButton));

    CUT_SCENE_ID.Set("");
    Show(Controller, true);
    SFAudioManager::FadeIn(BackgroundMusicId, true);
    if (auto* version = Version.Get()) version->SetText("Build\n" + BW::SimpleGameManager::Build);
    After(1.5f, [](IntroManager&) { SFAudioManager::SetVolume(Engine::AudioGroup::UI, 1); });
}

// Decides only whether the two buttons are enabled; UpdateIntroLabels makes them visible. The
// chapter button depends on snapshot 1 alone, and OpenChapters then checks each chapter. Without a
// persistence manager both are disabled.
void IntroManager::RefreshSaveButtons() {
    PersistenceManager* saves = PersistenceManager::I();
    if (auto* b = ContinueButton.Get()) b->EnableOrDisable(saves && saves->ContinueEnabled());
    if (auto* b = ContinueChapterButton.Get()) b->EnableOrDisable(saves && saves->ChapterExists("1"));
}

void IntroManager::ShowContentWarning() {
    Show(ContentWarning, true);
    Show(ContentWarningContent, true);
    Show(ContentWarningOk, false);
    // Settings stay blocked while the warning is up; StartAfterDisclaimer lifts the block.
    if (SettingsManager* settings = SettingsManager::I()) settings->InhibitSettings = true;
    // The text types while the cover lifts, so the page is never seen empty; OK comes with the
    // last character.
    const SFManager* root = SFManager::I();
    // Without a root or its UISettings the fixed values are used, so the text types in either
    // case.
    const float speed = root && root->UISettings ? root->UISettings->TextCharWriteSpeedSlow : 0.02f;
    const float pause = root && root->UISettings ? root->UISettings->TextCharInducedPause : 0.025f;
    // Shared by two paths: it runs when the description has finished typing, or at once when there
    // is no description, so the page never stays without an OK button. The reference covers a
    // title that goes away while the text types.
    auto showOk = [self = Engine::Ref<IntroManager>(this)] {
        if (IntroManager* title = self.Get()) Show(title->ContentWarningOk, true);
    };
    if (auto* title = ContentWarningTitle.Get())
        BW::TFX::RevealCharacters({title, BW::I18n::T("CONTENT_WARNING_TITLE"), speed, pause});
    if (auto* description = ContentWarningDescription.Get()) {
        BW::TFX::RevealCharactersConfig cf(description, BW::I18n::T("CONTENT_WARNING_CONTENT"), speed, pause);
        cf.TypeEase = Engine::Ease::OutQuad;
        cf.CallbackOnTypeEnded = showOk;
        BW::TFX::RevealCharacters(std::move(cf));
    } else {
        showOk();
    }
    FadeCover(0, 1.0f, {});
}

void IntroManager::CloseContentWarning() {
    if (closing) return;
    closing = true;
    // Set at the press and not at the end of the fade, so the warning counts as read even if the
    // title goes away in between.
    shownContentWarning() = true;
    // The warning is swapped for the title only at full black, so the change is not seen.
    FadeCover(1, 0.7f, [](IntroManager& self) {
        Show(self.ContentWarning, false);
        self.StartAfterDisclaimer();
    });
}

void IntroManager::StartAfterDisclaimer() {
    // Reached from Setup when the warning is skipped, otherwise from the end of the fade in
    // CloseContentWarning. The guard keeps the timers below from being started twice.
    if (startingAfter) return;
    startingAfter = true;
    if (SettingsManager* settings = SettingsManager::I()) settings->InhibitSettings = false;
    Show(AfterWarningButtons, true);
    Show(DebugPanel, !InProduction());
    // The delay equals the one before the cover lifts, so the opening restarts just as it comes
    // into view.
    After(2.0f, [](IntroManager& self) {
        if (auto* opening = self.GirlsOpening.Get()) {
            opening->SetActive(false);
            opening->SetActive(true); // from the start
        }
    });
    TheApp().Statics.CameFromIntro = true;
    if (DramaturgServices* director = DramaturgServices::I())
        director->CurrentFocusedScene = DramaturgTypes::FocusedScene::WORLD;
    // After OK the title is clear in 0.7 + 2 + 1.5 = 4.2 seconds; with the warning skipped, in
    // 3.5. The notice waits for the end so that it does not open under the cover. NewGame and
    // Train switch the cover object on again before they use it.
    After(2.0f, [](IntroManager& self) {
        self.FadeCover(0, 1.5f, [](IntroManager& faded) {
            ShowOwner(faded.Cover, false);
            faded.TellDamagedSaves();
        });
    });
}

// Gathers damaged saves, settings and game files into one notice, in that order. Runs after the
// first fade and again after each failed restore, when new damage may have been found.
void IntroManager::TellDamagedSaves() {
    std::string saveCopies, settingsCopies, dataFiles;
    // Puts each entry on its own line, with no line break before the first.
    auto add = [](std::string& list, const std::string& line) { list += (list.empty() ? "" : "\n") + line; };
    if (PersistenceManager* saves = PersistenceManager::I())
        for (const DamagedSave& d : saves->TakeDamagedSaves())
            for (const std::filesystem::path& copy : d.keptAs)
                add(d.settings ? settingsCopies : saveCopies, copy.string());
    // The game's own files by their place in the data folder, as a player would look for them.
    const std::filesystem::path data = Engine::Files::DataFolder();
    for (const std::string& file : KX::Loquent::FileManager::TakeDamagedFiles()) {
        // A purely textual comparison that does not touch the disk. With the data folder /g/data,
        // the file /g/data/text/a.txt is listed as text/a.txt, while /g/other/a.txt would begin
        // with ".." and is listed as given.
        const std::filesystem::path inData = std::filesystem::path(file).lexically_relative(data);
        add(dataFiles, inData.empty() || *inData.begin() == ".." ? file : inData.generic_string());
    }
    std::string title, text;
    for (const auto& [list, titleKey, textKey] :
         {std::tuple{&saveCopies, "SAVE_UNREADABLE_TITLE", "SAVE_UNREADABLE"},
          std::tuple{&settingsCopies, "SETTINGS_UNREADABLE_TITLE", "SETTINGS_UNREADABLE"},
          std::tuple{&dataFiles, "GAME_FILES_DAMAGED_TITLE", "GAME_FILES_DAMAGED"}}) {
        if (list->empty()) continue;
        // The panel has one title, so the first kind of damage found names it, even when several
        // paragraphs follow.
        if (title.empty()) title = Translate(titleKey);
        // The extra line break adds to the one from add, which leaves an empty line between
        // paragraphs: two texts A and B become A, a blank line, then B.
        add(text, (text.empty() ? "" : "\n") + Translate(textKey, *list));
    }
    if (text.empty()) return;
    if (auto* t = SaveNoticeTitle.Get()) t->SetText(title);
    if (auto* t = SaveNoticeText.Get()) t->SetText(text);
    Show(SaveNoticePanel, true);
}

void IntroManager::CloseSaveNotice() {
    Show(SaveNoticePanel, false);
}

// ---- labels

void IntroManager::Relabel(const Engine::Ref<Engine::WorldText>& label, const char* key) {
    if (auto* l = label.Get()) l->SetText(BW::I18n::T(key));
}

// Can be called repeatedly: each label is rewritten from its key. It also shows the buttons that
// Awake hid, so the first call has to wait until the UI strings are ready, as Update ensures for
// Setup.
void IntroManager::UpdateIntroLabels() {
    Relabel(ContinueChapterText, "CONTINUE_CHAPTER_TEXT");
    Relabel(ContinueText, "CONTINUE_TEXT");
    Relabel(PlayText, "PLAY_TEXT");
    Relabel(TrainText, "TRAIN_TEXT");
    Relabel(InfoText, "INFO_TEXT");
    Relabel(DescriptionText, "SF_DESCRIPTION_TEXT");
    Relabel(SubtitleText, "SF_SUBTITLE_TEXT");
    Relabel(LanguagesText, "LANGUAGES");
    Relabel(SettingsText, "SETTINGS");
    Relabel(SaveLoadTitle, "RESTART_FROM_CHAPTER");
    Relabel(CloseChaptersText, "CLOSE");
    Relabel(AskBeforeCancelText, "CANCEL");
    for (int i = 0; i < kChapters; ++i)
        if (auto* l = LoadChapterText[static_cast<std::size_t>(i)].Get())
            l->SetText(BW::I18n::T(LoadChapterKeys[static_cast<std::size_t>(i)]));
    ShowOwner(ContinueButton, true);
    ShowOwner(ContinueChapterButton, true);
    ShowParent(PlayText, true);
    ShowParent(TrainText, true);
    const SFManager* root = SFManager::I();
    Show(LanguagesButton, !(root && root->HideLanguageButton));
    Show(InfoButton, true);
    ShowOwner(SettingsButton, true);
}

// ---- new game

bool IntroManager::AnySaveToLose() {
    PersistenceManager* saves = PersistenceManager::I();
    // With no persistence manager there is nothing to lose, so Play starts without asking.
    if (!saves) return false;
    if (saves->ContinueEnabled()) return true;
    // A new game deletes chapters 1..9 too; after the ending they are all that is left.
    for (int n = 1; n <= 9; ++n)
        if (saves->ChapterExists(std::to_string(n))) return true;
    return false;
}

void IntroManager::Play(const std::string& phase) {
    if (playing) return;
    playing = true;
    After(kDebounceSeconds, [](IntroManager& self) { self.playing = false; });
    // With nothing to lose the game starts at once. Otherwise pendingGoTo records the request, and
    // nothing is deleted until AfterAsked runs.
    if (!AnySaveToLose()) {
        NewGame(phase);
        return;
    }
    pendingGoTo = kNewGame;
    AskBefore();
}

// Picks its question from pendingGoTo, so callers must set that first.
void IntroManager::AskBefore() {
    Relabel(AskBeforeExplain, pendingGoTo == kNewGame ? "SURE_RESTART_NEWGAME" : "SURE_RESTART_FROMCHAPTER");
    Relabel(AskBeforeButtonText, "SURE_RESTART_GO");
    Show(AskBeforePanel, true);
}

// Carries out the confirmed choice. The transition cover goes up before any work, which hides the
// restore. On success afterAsked stays set, because the title is being left.
void IntroManager::AfterAsked() {
    if (afterAsked) return;
    afterAsked = true;
    Show(ChaptersPanel, false);
    Show(AskBeforePanel, false);
    if (TransitionManager* tm = TransitionManager::I()) tm->InstantCover();
    if (pendingGoTo == kNewGame) {
        NewGame("START");
        return;
    }
    PersistenceManager* saves = PersistenceManager::I();
    if (saves && saves->ContinueAtChapter(pendingGoTo)) return;
    // The chapter could not be restored (the save files say why in the log): the title comes
    // back instead of staying black.
    Engine::Log::Error(fmt::format("IntroManager: chapter \"{}\" could not be restored", pendingGoTo));
    // Allows another try after the failure; without this the confirm button would stay dead.
    afterAsked = false;
    if (TransitionManager* tm = TransitionManager::I()) tm->FadeOutCover();
    RefreshSaveButtons();
    TellDamagedSaves();
}

void IntroManager::CloseRestart() {
    // pendingGoTo keeps its old value, which has no effect: Play and RestartFrom both set it again
    // before the panel opens.
    Show(AskBeforePanel, false);
}

// Waits 0.3 s and then fades for 0.5 s, so the scene changes about 0.8 s after the call.
void IntroManager::NewGame(const std::string& phase) {
    After(kNewGameDelay, [phase](IntroManager& self) {
        // Has to come before FadeCover, or it would stop the very fade that leads to the scene
        // change. It also ends an earlier cover fade that would otherwise work against this one.
        Engine::Tweens().KillAll(false);
        ShowOwner(self.Cover, true);
        self.FadeCover(1, kNewGameFade, [phase](IntroManager&) {
            // A development jump goes straight to the world and leaves the saves alone. Only a
            // regular new game clears them, and only once the cover is black.
            if (!phase.empty() && phase != "START") {
                TransitionConfig::ChangeScene("World");
                return;
            }
            if (PersistenceManager* saves = PersistenceManager::I()) saves->ClearPersistence();
            if (DramaturgServices* director = DramaturgServices::I())
                director->CurrentFocusedScene = DramaturgTypes::FocusedScene::CUTSCENES;
            TransitionConfig::ChangeScene("CutScenes");
        });
    });
}

// ---- continue and chapters

void IntroManager::Continue() {
    if (continuing) return;
    continuing = true;
    if (TransitionManager* tm = TransitionManager::I()) tm->InstantCover();
    After(kContinueDelay, [](IntroManager& self) { self.ContinueNow(); });
}

// A successful Continue leaves the guard set. On failure the steps below undo what Continue() did:
// the guard is released and the transition cover lifts.
void IntroManager::ContinueNow() {
    PersistenceManager* saves = PersistenceManager::I();
    if (saves && saves->Continue()) return;
    Engine::Log::Error("IntroManager: the last save could not be continued; the title stays");
    continuing = false;
    if (TransitionManager* tm = TransitionManager::I()) tm->FadeOutCover();
    // Disabled outright instead of asking ContinueEnabled again, so the save that has just failed
    // is not offered a second time.
    if (auto* b = ContinueButton.Get()) b->DoDisable();
    if (auto* b = ContinueChapterButton.Get()) b->EnableOrDisable(saves && saves->ChapterExists("1"));
    TellDamagedSaves();
}

void IntroManager::OpenChapters() {
    PersistenceManager* saves = PersistenceManager::I();
    // Indexes 0 to 7 stand for chapters "1" to "8". A chapter without a snapshot has its button
    // hidden, and without a persistence manager all are hidden.
    for (int i = 0; i < kChapters; ++i)
        Show(LoadChapter[static_cast<std::size_t>(i)], saves && saves->ChapterExists(std::to_string(i + 1)));
    Show(ChaptersPanel, true);
}

void IntroManager::RestartFrom(const std::string& chapter) {
    if (rfc) return;
    rfc = true;
    After(kDebounceSeconds, [](IntroManager& self) { self.rfc = false; });
    // Set before AskBefore, which reads it to choose the question; AfterAsked later passes the
    // same string to ContinueAtChapter.
    pendingGoTo = chapter;
    AskBefore();
    Show(ChaptersPanel, false);
}

void IntroManager::CloseChapters() {
    Show(ChaptersPanel, false);
}

// ---- training

void IntroManager::Train() {
    if (playingMatch) return;
    playingMatch = true;
    // Run before the fade is created, for the same reason as in NewGame. The training flag below
    // is set before the scene change, so that it is in place when the match scene loads.
    Engine::Tweens().KillAll(false);
    TheApp().Statics.LaunchAsTraining = true;
    ShowOwner(Cover, true);
    FadeCover(1, kNewGameFade, [](IntroManager&) { TransitionConfig::ChangeScene("Match"); });
}

// ---- settings screen

void IntroManager::ShowSettingsPanel() {
    if (SettingsManager* settings = SettingsManager::I()) settings->OpenSettings();
}

void IntroManager::HideSettingsPanel() {
    if (SettingsManager* settings = SettingsManager::I()) settings->CloseSettings();
}

void IntroManager::ShowSettingChaptersPanel() {
    if (SettingsManager* settings = SettingsManager::I()) {
        // The save page is opened from within the settings, so the settings screen comes first.
        settings->OpenSettings();
        settings->OpenSaveLoad();
    }
}

void IntroManager::OpenAbout() {
    if (SettingsManager* settings = SettingsManager::I()) settings->OpenAbout();
}

void IntroManager::OpenLanguages() {
    SettingsManager* settings = SettingsManager::I();
    if (!settings) return;
    // Set before the page opens, so that even the first choice relabels the title. It looks the
    // title up when called, so it does nothing once the title is gone.
    settings->CallbackOnlanguageSet = [] {
        if (IntroManager* title = I()) title->UpdateIntroLabels();
    };
    settings->OpenLanguages();
}

void IntroManager::OpenURL(const std::string& url) {
    // The address is checked before it reaches the platform; a refused one is only logged.
    if (!Engine::Platform::IsOpenableUrl(url)) {
        Engine::Log::Warning(fmt::format("IntroManager: \"{}\" is not an https address; not opened", url));
        return;
    }
    Engine::Platform::OpenURL(url);
}

// ---- development jumps

std::string IntroManager::PhaseForCommand(const std::string& command) {
    // These three commands share a phase with another command and differ from it in the history
    // that GenerateMatchesFor invents, so the command itself is passed on to that method.
    if (command == "COLLAPSED") return "DUVODOS";
    if (command == "REVOLUTION" || command == "ALMOST") return "HYMN";
    return command;
}

void IntroManager::JumpToPhase(const std::string& command) {
    if (InProduction()) {
        Engine::Log::Warning("IntroManager: phase jumps are for development builds");
        return;
    }
    const std::string phase = PhaseForCommand(command);
    if (command == "REVOLUTION" || command == "ALMOST") {
        // The two endings differ in this value and in the last invented result: REVOLUTION is a
        // win, ALMOST a defeat.
        MATCH_RESULT.Set(command == "REVOLUTION" ? "WON" : "LOST");
        if (DramaturgServices* director = DramaturgServices::I()) director->DebugJumpToRevolution = true;
    }
    DramaturgServices::JumpPhaseTo() = phase;
    // The matches are not invented here but handed to the root as a callback. NewGame comes last,
    // so the phase and the callback are in place before the scene changes.
    if (SFManager* root = SFManager::I())
        root->CallBackAfterSetup = [command] { GenerateMatchesFor(command); };
    NewGame(phase);
}

// Looks for the row of the command and stops after it; a command without a row invents nothing.
// REVOLUTION gives six random matches with bonus 100 and then 50 : 40, seven results in all.
void IntroManager::GenerateMatchesFor(const std::string& command) {
    for (const JumpRow& row : kJumpHistory) {
        if (command != row.command) continue;
        if (command == "COLLAPSED")
            if (StoryOutcomeServices* outcome = StoryOutcomeServices::I())
                outcome->CreateOpportunity(OpportuniyHitEvent::QUEST_COMPLETION, 100);
        for (int i = 0; i < row.matches; ++i)
            GenerateMatch(row.bonus);
        // The deciding result is recorded after the random ones, so it is the latest in the
        // history.
        if (command == "REVOLUTION") RecordResult(50, 40);
        if (command == "ALMOST") RecordResult(40, 50);
        return;
    }
}

void IntroManager::GenerateMatch(int bonusHome) {
    Engine::Rng& rng = Engine::Random::Engine();
    // A bonus of 100 gives the home side 130 to 159 against at most 59, so it wins each of these
    // matches. With no bonus either side can win, and a draw is possible.
    const int home = rng.Range(30 + bonusHome, 60 + bonusHome);
    const int away = rng.Range(30, 60);
    RecordResult(home, away);
}

// ---- helpers

void IntroManager::After(float seconds, std::function<void(IntroManager&)> fn) {
    // The call holds a reference and checks it when the time comes, so `fn` never gets a title
    // that is gone. The instance id ties the call to this title as its target.
    Engine::Tweens()
        .DelayedCall(seconds,
                     [self = Engine::Ref<IntroManager>(this), fn = std::move(fn)] {
                         if (IntroManager* title = self.Get()) fn(*title);
                     })
        .SetTarget(InstanceId());
}

// Alpha and click blocking are set together here, so code that fades the cover should go through
// this method and not write the colour itself.
void IntroManager::SetCoverAlpha(float alpha) {
    auto* cover = Cover.Get();
    if (!cover) return;
    cover->color.a = alpha;
    // Nothing under a visible cover can be clicked; once it is clear it lets the pointer through.
    cover->raycastTarget = alpha > 0.001f;
}

// A missing cover counts as clear.
float IntroManager::CoverAlpha() const {
    const auto* cover = Cover.Get();
    return cover ? cover->color.a : 0;
}

void IntroManager::FadeCover(float to, float seconds, std::function<void(IntroManager&)> then) {
    Engine::Ref<IntroManager> self(this);
    // Both branches below end here. An empty `then`, as ShowContentWarning passes, is skipped.
    auto done = [self, then = std::move(then)] {
        if (IntroManager* title = self.Get(); title && then) then(*title);
    };
    // Without a cover the wait is kept, so the steps chained in `then` still run, and at the same
    // time as with one.
    if (!Cover.Get()) {
        Engine::Tweens().DelayedCall(seconds, done).SetTarget(InstanceId());
        return;
    }
    Engine::Tweens()
        .To([self] { return self ? self->CoverAlpha() : 0.0f; },
            [self](float a) {
                if (IntroManager* title = self.Get()) title->SetCoverAlpha(a);
            },
            to, seconds)
        .SetEase(Engine::Ease::Linear)
        .SetTarget(InstanceId())
        .OnComplete(done);
}

} // namespace SF
