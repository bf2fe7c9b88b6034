// The title screen: set-up behind the UI strings, the warning once per run, the settings reset
// and reload, new game / continue / chapters / training with their guards, the development
// jumps and their invented match history, links, labels across a language change, and the
// keyboard's focus ring.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "app/AppTest.h"
#include "app/root/DialogueServices.h"
#include "app/root/RootServices.h"
#include "app/root/SFManager.h"
#include "app/save/PersistenceManager.h"
#include "app/settings/SettingsManager.h"
#include "app/title/IntroManager.h"
#include "app/transitions/TransitionManager.h"
#include "dialogue/FileManager.h"
#include "dialogue/I18n.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/SaveStore.h"
#include "engine/audio/AudioManager.h"
#include "framework/input/InputCollectRaise.h"

namespace {

using SF::IntroManager;
using SF::PersistenceManager;
using SF::SaveSlot;
namespace DT = SF::DramaturgTypes;

class FakeStandings : public SF::TeamStandingsServices {
  public:
    void SetNextAdversary(SF::TeamServices&) override { ++adversaryChoices; }
    SF::TeamServices* GetNextAdversary() override { return nullptr; }
    int adversaryChoices = 0;
};

// Runs the real title layout over replaced services: project loading, label set-up, match results
// and the link opener all end in this fixture, so a case can read what the title asked for. Cases
// that try several situations share one fixture object, so results and sceneRequests keep growing
// until a case clears them.
class TitleTest : public Testing::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        InitTitleVars();
        // A fixed seed makes the generated match scores the same on each run. The bounds test
        // needs this, because it expects the lowest and highest scores to turn up among its draws.
        Engine::Random::SetMasterSeed(1234);
        // The loading routines run on this object. It has to outlive scene changes, or a load
        // started by one scene would lose its host when the next scene opens.
        host = Engine::GameObject::Create("loader host");
        Engine::GameObject::DontDestroyOnLoad(host);
        assets = std::make_shared<SF::GameAssets>();
        assets->Root.DialogueProjectPath = "Test/project";
        // Ignores the path and language and completes after one frame with a default outcome. The
        // title therefore still goes through a wait, as with a real load, but no project is read
        // and "Test/project" need not exist.
        SF::TheApp().Services.LoadProject = [this](const std::string&, KX::Loquent::SystemLanguage) {
            // The lambda captures nothing on purpose: a coroutine reads captures through the
            // lambda object, which is gone once this function returns, while the routine is still
            // waiting for its next frame.
            auto routine = []() -> Engine::Routine { co_await Engine::NextFrame{}; };
            return KX::Loquent::WaitHandle(Engine::StartRoutine(*host, routine()),
                                           std::make_shared<KX::Loquent::LoadOutcome>());
        };
        auto* i18nHost = Engine::GameObject::Create("I18n");
        Engine::GameObject::DontDestroyOnLoad(i18nHost);
        i18nHost->AddComponent<BW::I18n>();
        SF::TheApp().Services.SetupI18n = [] {
            // The new Setuppable goes in before SetupI18n runs, so a second title in the same test
            // waits for its own set-up instead of finding the state left by the previous one.
            BW::I18n::I()->Setup = BW::Setuppable::NewInstance();
            BW::I18n::I()->SetupI18n();
        };
        // Keeps the scores as (home, away) pairs in the order the matches were invented, so
        // results.back() is the last match before the phase the jump leads to.
        SF::Hooks().MatchEnded = [this](DT::MatchResult&, int h, int a, SF::TeamServices&,
                                        SF::TeamServices&) { results.emplace_back(h, a); };
        Engine::Platform::SetUrlOpener([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
        // The scene is built when it is opened, not here, and the members are read at that moment.
        // A case must therefore set withDispatcher and beforeSetup before it opens the title.
        Engine::Scenes::Register("Intro", [this] { BuildTitleScene(); });
    }
    void TearDown() override {
        // The opener holds a pointer to this fixture and is kept by the platform layer, so it is
        // taken out before the fixture goes away.
        Engine::Platform::SetUrlOpener({});
        AppTest::TearDown();
    }

    // The shell's story variables plus those the title writes.
    static void InitTitleVars() {
        using KX::Loquent::DialogueVarType;
        KX::Loquent::LoquentVars vars;
        // The number after each name is the place of the start value in the list of its type.
        // QUEST_MATCH_AI is an Int with 2, so it starts at intVals[2], which is 3; CUT_SCENE_ID is
        // a String with 2 and starts as "OPENING". A new variable needs an entry in the matching
        // list as well.
        vars.globalVars = {{DialogueVarType::String, false, "g1", "STORY_PHASE", 0, {}, {}},
                           {DialogueVarType::String, false, "g2", "QUEST_NEXT_SCENE", 1, {}, {}},
                           {DialogueVarType::Int, false, "g3", "TASK_ID", 0, {}, {}},
                           {DialogueVarType::Int, false, "g4", "MONEY", 1, {}, {}},
                           {DialogueVarType::String, false, "g5", "CUT_SCENE_ID", 2, {}, {}},
                           {DialogueVarType::String, false, "g6", "MATCH_RESULT", 3, {}, {}},
                           {DialogueVarType::Int, false, "g7", "QUEST_MATCH_AI", 2, {}, {}}};
        vars.stringVals = {"INTRO", "", "OPENING", ""};
        vars.intVals = {-1, 0, 3};
        vars.Init();
    }

    void BuildTitleScene() {
        // The root comes first and the title layout last, with the transition and settings screens
        // the title works with in between.
        SF::CreateGameRoot(assets);
        if (withDispatcher) Engine::GameObject::Create("Input")->AddComponent<BW::InputCollectRaise>();
        SF::BuildTransitionLayout();
        SF::BuildSettingsLayout();
        SF::BuildTitleLayout();
        // Called after the title layout because it needs the live IntroManager, and before any
        // further frame runs, so flags and label keys changed here are in place when the title's
        // set-up reads them.
        if (beforeSetup) beforeSetup(*IntroManager::I());
    }

    // Opens the title scene and runs frames until its set-up ran.
    // A title opened over a title replaces it a few frames later: wait for the new one.
    IntroManager& StartTitle() {
        // The old title can stay live, and fully set up, for a few frames after the new scene is
        // asked for. Comparing instance ids keeps the wait from ending on that old one.
        const Engine::Ref<IntroManager> before(Title());
        OpenScene("Intro");
        auto ready = [&] {
            return Title() && Title()->InstanceId() != before.Id() && Title()->setup.IsSetupped();
        };
        // The cap of 120 frames turns a set-up that never ends into a failed expectation instead
        // of a test that hangs.
        for (int i = 0; i < 120 && !ready(); ++i)
            loop.RunFrame();
        EXPECT_TRUE(ready());
        return *Title();
    }
    static IntroManager* Title() { return IntroManager::I(); }
    static PersistenceManager& Saves() { return *PersistenceManager::I(); }

    // Gives false for an object that Find does not return as well as for one hidden by itself or
    // by a parent, so callers can ask about panels without knowing whether they were built.
    static bool Active(const std::string& name) {
        Engine::GameObject* o = Engine::GameObject::Find(name);
        return o && o->activeInHierarchy();
    }
    // Returns the first button with that name, or null. Callers press the result at once, so the
    // name has to match the layout exactly.
    static SF::SpriteButton* ButtonNamed(const std::string& name) {
        for (SF::SpriteButton* b : Engine::GameObject::FindObjectsOfType<SF::SpriteButton>(true))
            if (b->gameObject().name() == name) return b;
        return nullptr;
    }
    static std::string LabelOf(const Engine::Ref<Engine::WorldText>& label) {
        return label ? label->text() : std::string("<none>");
    }

    // Save pairs written through the save files with the fixture's world.
    void WriteMain() { ASSERT_TRUE(PersistenceManager::SaveTwoFiles(SaveSlot::Main())); }
    // Writes the fixture's present world and variables into the slot, so the world must exist
    // first. A failed ASSERT leaves only this helper; the calling test goes on.
    void WriteChapter(int n) { ASSERT_TRUE(PersistenceManager::SaveTwoFiles(SaveSlot::Chapter(n))); }
    // A pair is counted by its game file alone. Copies set aside end in ".corrupt-1" and so are
    // not counted, which lets a case tell a usable save from one put away.
    std::set<std::string> Pairs() {
        std::set<std::string> out;
        if (Exists(GameFile("Sfable.es3"))) out.insert("main");
        for (int n = 0; n <= 9; ++n)
            if (Exists(GameFile("Sfable" + std::to_string(n) + ".es3"))) out.insert(std::to_string(n));
        return out;
    }

    // A story director of its own for each case (the first live one is the registered one).
    void FreshWorld() {
        // The frame between Destroy and MakeWorld lets the old director go. With two alive, the
        // old one would remain the registered one and the new world would be ignored.
        if (director) {
            Engine::GameObject::Destroy(&director->gameObject());
            Frames(1);
        }
        MakeWorld();
    }
    // The scene's transition cover stands black over the title.
    static bool TitleCoveredByTransition() {
        // The cover must be active and almost fully opaque; one that is still fading, at 0.5 for
        // example, does not count as covering the title.
        const Engine::CanvasGroup* cover = SF::TransitionManager::I()->Cover.Get();
        return cover && cover->gameObject().activeInHierarchy() && cover->alpha > 0.99f;
    }

    // The first title of the run with its warning skipped, as on a return to the title.
    IntroManager& StartReturningTitle() {
        // The flag is shared by all titles of a run and is read while the title sets up, so it has
        // to be true before the scene is opened.
        IntroManager::shownContentWarning() = true;
        return StartTitle();
    }

    Engine::GameObject* host = nullptr;
    std::shared_ptr<SF::GameAssets> assets;

    std::vector<std::pair<int, int>> results;
    std::vector<std::string> opened;
    bool withDispatcher = false;
    // Stays in place for every later title of the same test until it is replaced, so a case that
    // loops sets it again in each round.
    std::function<void(IntroManager&)> beforeSetup;
};

// ---- set-up

TEST_F(TitleTest, TheTitleStaysBlackUntilTheUiStringsAreReady) {
    // No strings yet: the root never gets past its first stage.
    SF::TheApp().Services.LoadProject = [this](const std::string&, KX::Loquent::SystemLanguage) {
        // This routine never finishes, so the handle stays pending and the strings never arrive.
        auto never = []() -> Engine::Routine {
            for (;;)
                co_await Engine::NextFrame{};
        };
        return KX::Loquent::WaitHandle(Engine::StartRoutine(*host, never()),
                                       std::make_shared<KX::Loquent::LoadOutcome>());
    };
    // Opens the scene directly, because StartTitle expects the set-up to finish, and here it must
    // not.
    OpenScene("Intro");
    Frames(60);
    ASSERT_NE(Title(), nullptr);
    EXPECT_FALSE(Title()->setup.IsSetupped());
    EXPECT_FLOAT_EQ(Title()->Cover->color.a, 1);
    EXPECT_FALSE(Active("AfterWarningButtons"));
    EXPECT_EQ(LabelOf(Title()->PlayText), "");
}

TEST_F(TitleTest, ASecondTitleComponentDestroysItself) {
    IntroManager& first = StartReturningTitle();
    Engine::GameObject* extra = Engine::GameObject::Create("Another title");
    // The second component is expected to notice the first, log the error and remove itself. The
    // two frames give it time to start and be destroyed before the count is taken.
    extra->AddComponent<IntroManager>();
    Frames(2);
    EXPECT_TRUE(LoggedError("IntroManager DUPLICATED!"));
    EXPECT_EQ(Title(), &first);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<IntroManager>().size(), 1u);
}

TEST_F(TitleTest, SetUpWritesVersionVariablesAndTheDebugPanelOutsideProduction) {
    // Leaving for "World" between the rounds means the second round builds a new title with the
    // other Production value instead of reusing the first.
    for (bool production : {false, true}) {
        SCOPED_TRACE(production ? "Production" : "development");
        OpenScene("World");
        beforeSetup = [production](IntroManager&) {
            SF::SFManager::I()->Production = production;
            BW::SimpleGameManager::Build = "1.2.3";
        };
        // Both variables are given values first, so the checks below show that the title's set-up
        // clears them: "OPENING" becomes "" and 3 becomes 0.
        SetVar("CUT_SCENE_ID", "OPENING");
        SetVar("QUEST_MATCH_AI", 3);
        IntroManager& title = StartReturningTitle();
        EXPECT_EQ(title.Version->text(), "Build\n1.2.3");
        EXPECT_EQ(StringVar("CUT_SCENE_ID"), "");
        EXPECT_EQ(IntVar("QUEST_MATCH_AI"), 0);
        EXPECT_EQ(Active("DebugPanel"), !production);
        EXPECT_TRUE(Active("ProductionRoot"));
        EXPECT_TRUE(Active("PlayButton"));
    }
}

// ---- warning once per run

TEST_F(TitleTest, TheWarningShowsAtTheFirstTitleOfARunOnly) {
    // Uses StartTitle without touching the flag, so the title behaves as the first of its run.
    // While the warning is up the settings are inhibited, and both the buttons and the settings
    // must come back when it is closed.
    IntroManager& title = StartTitle();
    EXPECT_TRUE(Active("ContentWarning"));
    EXPECT_FALSE(Active("AfterWarningButtons"));
    EXPECT_TRUE(SF::SettingsManager::I()->InhibitSettings);
    RunSeconds(1.2);
    EXPECT_TRUE(Active("ContentWarningContent"));
    EXPECT_FLOAT_EQ(title.Cover->color.a, 0);

    ButtonNamed("ContentWarningGoOn")->Launched();
    RunSeconds(0.8);
    EXPECT_FALSE(Active("ContentWarning"));
    EXPECT_TRUE(Active("AfterWarningButtons"));
    EXPECT_FALSE(SF::SettingsManager::I()->InhibitSettings);
    EXPECT_TRUE(SF::TheApp().Statics.CameFromIntro);
    // The buttons are usable well before the cover object itself is switched off, hence the longer
    // wait before that check.
    RunSeconds(4);
    EXPECT_FALSE(title.Cover->gameObject().activeSelf());

    // Back to the title in the same run: straight to the buttons.
    OpenScene("World");
    IntroManager& again = StartTitle();
    ASSERT_FALSE(again.setup.IsNotReady());
    EXPECT_FALSE(Active("ContentWarning"));
    EXPECT_TRUE(Active("AfterWarningButtons"));
    EXPECT_FALSE(SF::SettingsManager::I()->InhibitSettings);

    // A new run shows it again.
    SF::ResetAppLifetime();
    // Resetting the app's lifetime is what makes a new run here; without clearing this flag, one
    // test's title would decide whether the next test sees the warning.
    EXPECT_FALSE(IntroManager::shownContentWarning());
}

// ---- settings

TEST_F(TitleTest, EveryTitleStartResetsTheSettingsThenAppliesTheSavedOnes) {
    // volume and slow are the values expected after the title has started, not the ones written
    // beforehand.
    struct Case {
        const char* name;
        bool savedFile;
        int volume;
        bool slow;
    } cases[] = {
        {"no settings file", false, 2, false},
        {"saved settings win over the start values", true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenScene("World");
        std::filesystem::remove_all(PersistenceManager::AppDatapath());
        SF::SettingsConfig::Values& s = SF::SettingsConfig::Statics();
        // PersistSettings saves whatever the shared values hold now, so the wanted values are put
        // in first and spoiled afterwards. The spoiled volume of 0 equals neither expected result,
        // 2 without a file and 1 with one.
        if (c.savedFile) {
            s = {};
            s.AudioVolume = 1;
            s.UseSlowTexts = true;
            Saves().PersistSettings();
        }
        // What the last scene left.
        s.AudioVolume = 0;
        s.UseSlowTexts = true;
        s.DoNotShowJamFeedback = true;
        s.RelearnControlsDo = true;
        s.MusicOff = true;
        s.CurrentMatchDifficulty = SF::SettingsConfig::MatchDifficulty::HARD;
        // Silenced separately from the setting, so the later check proves that the title passes
        // its volume on to the mixer.
        Engine::TheAudio().SetMasterVolume(0);
        StartReturningTitle();
        EXPECT_EQ(s.AudioVolume, c.volume);
        EXPECT_EQ(s.UseSlowTexts, c.slow);
        EXPECT_FALSE(s.DoNotShowJamFeedback);
        EXPECT_FALSE(s.RelearnControlsDo);
        EXPECT_FALSE(s.ScaledForMobile);
        // The volume setting is a step, not a factor: step 2 gives a master volume of 1.0 and step
        // 1 gives 0.5.
        EXPECT_FLOAT_EQ(Engine::TheAudio().MasterVolume(), c.volume == 2 ? 1.0f : 0.5f);
        // Checked only without a file, where nothing but the reset could have touched these two
        // values.
        if (!c.savedFile) {
            // Music off and difficulty keep what they were.
            EXPECT_TRUE(s.MusicOff);
            EXPECT_EQ(s.CurrentMatchDifficulty, SF::SettingsConfig::MatchDifficulty::HARD);
        }
    }
}

// ---- new game

TEST_F(TitleTest, PlayAsksBeforeAnySaveWouldBeLost) {
    // asks tells whether the confirmation must appear. Chapter 0 alone does not ask, since a new
    // game would delete nothing; chapters 2 and 5 do ask, even without a main save.
    struct Case {
        const char* name;
        bool main;
        std::vector<int> chapters;
        bool asks;
    } cases[] = {
        {"no saves: a new game at once", false, {}, false},
        {"only chapter 0, which a new game keeps", false, {0}, false},
        {"a continuable save", true, {1, 2}, true},
        // After the ending the main save is gone and the chapters stay offered.
        {"chapters only", false, {2, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenScene("World");
        // Saves go first, then the world is rebuilt, and only then are the case's pairs written,
        // because the writers store the fixture's current world.
        std::filesystem::remove_all(PersistenceManager::AppDatapath());
        FreshWorld();
        if (c.main) WriteMain();
        for (int n : c.chapters)
            WriteChapter(n);
        sceneRequests.clear();
        IntroManager& title = StartReturningTitle();
        ButtonNamed("PlayButton")->Launched();
        Frames(1);
        EXPECT_EQ(Active("AskBeforePanel"), c.asks);
        if (c.asks) {
            // This fixture loads no label texts, so a label shows its key; comparing keys also
            // keeps the test free of any language.
            EXPECT_EQ(LabelOf(title.AskBeforeExplain), "SURE_RESTART_NEWGAME");
            EXPECT_EQ(LabelOf(title.AskBeforeButtonText), "SURE_RESTART_GO");
            // Two seconds is well beyond the time a confirmed new game takes to start, so an empty
            // list means the title is really waiting for the answer.
            RunSeconds(2);
            EXPECT_TRUE(sceneRequests.empty()) << "nothing starts before the player confirms";
            EXPECT_FALSE(Pairs().empty());
            ButtonNamed("AskBeforeGo")->Launched();
            EXPECT_FALSE(Active("AskBeforePanel"));
        }
        // 0.3 s, then a 0.5 s fade of the title's cover.
        RunSeconds(0.7);
        // Delay and fade together take 0.8 s. At 0.7 s nothing may have been requested yet, and
        // 0.3 s later, at about 1.0 s, the request must be there.
        EXPECT_TRUE(sceneRequests.empty());
        RunSeconds(0.3);
        EXPECT_EQ(sceneRequests, std::vector<std::string>{"CutScenes"});
        std::set<std::string> kept;
        // Of the chapters only 0 outlives a new game: {0} leaves {"0"}, while a main save with
        // chapters 1 and 2 leaves nothing.
        for (int n : c.chapters)
            if (n == 0) kept.insert("0");
        EXPECT_EQ(Pairs(), kept) << "the main save and chapters 1..9 go";
        EXPECT_EQ(director->CurrentFocusedScene, DT::FocusedScene::CUTSCENES);
        Frames(10);
        EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "CutScenes");
    }
}

TEST_F(TitleTest, CancellingTheConfirmationKeepsEverything) {
    MakeWorld();
    WriteMain();
    StartReturningTitle();
    ButtonNamed("PlayButton")->Launched();
    ASSERT_TRUE(Active("AskBeforePanel"));
    ButtonNamed("AskBeforeCancel")->Launched();
    EXPECT_FALSE(Active("AskBeforePanel"));
    RunSeconds(3);
    EXPECT_TRUE(sceneRequests.empty());
    EXPECT_EQ(Pairs(), std::set<std::string>{"main"});
}

// Debounces clear after 1 s; the one-use guards hold for the rest of the title.
TEST_F(TitleTest, SecondPressesAreIgnored) {
    MakeWorld();
    WriteMain();
    WriteChapter(1);
    WriteChapter(2);
    IntroManager& title = StartReturningTitle();

    // Play twice within 1 s.
    title.Play("START");
    // Closing the panel is what makes the next check useful: if the second press were accepted,
    // the panel would be open again.
    title.CloseRestart();
    RunSeconds(0.5);
    title.Play("START");
    EXPECT_FALSE(Active("AskBeforePanel"));
    // This is 1.1 s after the accepted press but only 0.6 s after the ignored one, so an ignored
    // press must not start the wait anew.
    RunSeconds(0.6);
    title.Play("START");
    EXPECT_TRUE(Active("AskBeforePanel"));
    title.CloseRestart();

    // Two chapter choices within 1 s.
    title.OpenChapters();
    // The first choice is accepted and closed again; choosing chapter 1 straight after it falls
    // within the same second and must not open the panel.
    title.RestartFrom("2");
    title.CloseRestart();
    title.RestartFrom("1");
    EXPECT_FALSE(Active("AskBeforePanel"));
    RunSeconds(1.1);
    title.RestartFrom("1");
    EXPECT_TRUE(Active("AskBeforePanel"));
    EXPECT_EQ(LabelOf(title.AskBeforeExplain), "SURE_RESTART_FROMCHAPTER");

    // Confirming twice restores once.
    title.AfterAsked();
    title.AfterAsked();
    RunSeconds(1);
    EXPECT_EQ(sceneRequests, std::vector<std::string>{"World"});
    EXPECT_EQ(Saves().SavedAtPriority, PersistenceManager::kChapterRestartPriority);
    // A restart from chapter 1 drops the later snapshots and keeps the main save and the chosen
    // chapter, so main, 1 and 2 become main and 1.
    EXPECT_EQ(Pairs(), (std::set<std::string>{"main", "1"})) << "chapter 2 follows chapter 1";
}

TEST_F(TitleTest, ContinueAndTrainingRunOncePerTitle) {
    struct Case {
        const char* name;
        // A pointer to the method lets one body press Continue and Train alike; the scene name
        // then also says whether the training flag should be set.
        void (IntroManager::*press)();
        std::string scene;
    } cases[] = {
        {"continue", &IntroManager::Continue, "World"},
        {"training", &IntroManager::Train, "Match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenScene("World");
        std::filesystem::remove_all(PersistenceManager::AppDatapath());
        FreshWorld();
        WriteMain();
        sceneRequests.clear();
        SF::TheApp().Statics.LaunchAsTraining = false;
        IntroManager& title = StartReturningTitle();
        // The Ref turns empty when the title is destroyed, so the late third press is skipped if
        // the scene change has already removed it. The plain reference could not tell.
        const Engine::Ref<IntroManager> still(&title);
        (title.*c.press)();
        (title.*c.press)();
        RunSeconds(0.2);
        EXPECT_TRUE(sceneRequests.empty());
        RunSeconds(0.5);
        // Once more while the title may already be going.
        if (still) (still.Get()->*c.press)();
        RunSeconds(1);
        EXPECT_EQ(sceneRequests, std::vector<std::string>{c.scene});
        EXPECT_EQ(SF::TheApp().Statics.LaunchAsTraining, c.scene == "Match");
    }
}

// A save that cannot be restored must not leave the title black and dead.
TEST_F(TitleTest, AFailedRestoreUncoversTheTitleAndDisablesItsButton) {
    struct Case {
        const char* name;
        int chapter; // -1: the main save
    } cases[] = {{"continue", -1}, {"restart from chapter 1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenScene("World");
        std::filesystem::remove_all(PersistenceManager::AppDatapath());
        FreshWorld();
        sceneRequests.clear();
        const SaveSlot slot = c.chapter < 0 ? SaveSlot::Main() : SaveSlot::Chapter(c.chapter);
        ASSERT_TRUE(PersistenceManager::SaveTwoFiles(slot));
        IntroManager& title = StartReturningTitle();
        SF::SpriteButton* button =
            c.chapter < 0 ? title.ContinueButton.Get() : title.ContinueChapterButton.Get();
        // The button must be enabled here, which proves that the title accepted the save while
        // setting up. The damage that follows is therefore met by the restore itself and not by
        // the earlier check.
        ASSERT_FALSE(button->Disabled());
        // Damaged after the title checked it (another program wrote it, say).
        WriteText(PersistenceManager::DialogueFilePath(slot), "not a dialogue save");
        if (c.chapter < 0) {
            title.Continue();
        } else {
            title.OpenChapters();
            title.RestartFrom(std::to_string(c.chapter));
            title.AfterAsked();
        }
        // The cover goes black as soon as the restore begins. The checks after the wait make sure
        // that a failed restore takes it away again.
        EXPECT_TRUE(TitleCoveredByTransition());
        RunSeconds(1.5);
        EXPECT_TRUE(sceneRequests.empty());
        EXPECT_TRUE(LoggedError("could not be"));
        EXPECT_FALSE(TitleCoveredByTransition());
        EXPECT_TRUE(button->Disabled());
        // The player is told where the copies went.
        EXPECT_TRUE(Active("SaveNoticePanel"));
        EXPECT_NE(LabelOf(title.SaveNoticeText).find(".corrupt-1"), std::string::npos);
        title.CloseSaveNotice();
        // The title still answers: a new game starts without asking, the broken save is set aside.
        title.Play("START");
        // The only pair of this case has been set aside, so a new game has nothing left to lose
        // and starts without the question.
        EXPECT_FALSE(Active("AskBeforePanel"));
        RunSeconds(1.5);
        EXPECT_EQ(sceneRequests, std::vector<std::string>{"CutScenes"});
    }
}

// Each kind of damage is found while the title sets up, before Continue can be pressed: the pair
// is set aside (never deleted), Continue is off from the start, and the player is told once where
// the copies are. A file larger than any save is refused unread.
TEST_F(TitleTest, ADamagedSaveIsFoundBeforeContinueCanBePressedAndThePlayerIsToldOnce) {
    using Path = std::filesystem::path;
    // The JSON text is 22 bytes long and is followed by kMaxSaveFileBytes spaces, so the file is
    // 22 bytes longer than that size. Trailing spaces are legal in JSON, so the length does not
    // break the syntax.
    const std::string padded = "{\"format\":1,\"keys\":{}}" + std::string(Engine::kMaxSaveFileBytes, ' ');
    const struct Case {
        const char* name;
        // Each case receives both paths and spoils one of them. The two size cases capture padded
        // by reference, which holds because the table and the text live in the same function.
        std::function<void(const Path& game, const Path& dialogue)> damage;
        const char* copy; // the file whose copy the notice names
    } cases[] = {
        {"game file not JSON", [](const Path& g, const Path&) { WriteText(g, "{ \"format\": 1, "); },
         "Sfable.es3"},
        {"game file without its records",
         [](const Path& g, const Path&) { WriteText(g, "{\"format\":1,\"keys\":{}}"); }, "Sfable.es3"},
        {"dialogue file not a save", [](const Path&, const Path& d) { WriteText(d, "not a dialogue save"); },
         "loquent_Skatefable.Loquent.sav"},
        {"game file larger than any save", [&](const Path& g, const Path&) { WriteText(g, padded); },
         "Sfable.es3"},
        {"dialogue file larger than any save", [&](const Path&, const Path& d) { WriteText(d, padded); },
         "loquent_Skatefable.Loquent.sav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenScene("World");
        std::filesystem::remove_all(PersistenceManager::AppDatapath());
        // The dialogue files lie directly in scratch and are not covered by the removal above.
        // Copies set aside keep the "loquent_" start of their name, so they go too; each case
        // expects its copy to end in ".corrupt-1".
        for (const auto& entry : std::filesystem::directory_iterator(scratch))
            if (entry.path().filename().string().starts_with("loquent_"))
                std::filesystem::remove(entry.path());
        FreshWorld();
        WriteMain();
        const Path game = PersistenceManager::GameFilePath(SaveSlot::Main());
        const Path dialogue = PersistenceManager::DialogueFilePath(SaveSlot::Main());
        c.damage(game, dialogue);
        SetVar("MONEY", 77);

        IntroManager& title = StartReturningTitle();
        EXPECT_TRUE(title.ContinueButton->Disabled()) << "off before the player can press it";
        // Only one file was damaged, yet both must have left their places: the two are one save
        // and are set aside together.
        EXPECT_FALSE(Exists(game));
        EXPECT_FALSE(Exists(dialogue));
        // The notice has to name the copy of the damaged file, so the case chooses which path gets
        // the suffix. The name is compared as a std::string, since comparing the bare pointers
        // would compare addresses.
        const Path copy = (std::string(c.copy) == "Sfable.es3" ? game : dialogue).string() + ".corrupt-1";
        EXPECT_TRUE(Exists(copy));
        EXPECT_EQ(IntVar("MONEY"), 77) << "nothing of the damaged save reached the game";
        EXPECT_FALSE(Active("SaveNoticePanel")) << "told once the title shows, not under its cover";

        RunSeconds(4);
        ASSERT_TRUE(Active("SaveNoticePanel"));
        EXPECT_EQ(LabelOf(title.SaveNoticeTitle), "SAVE_UNREADABLE_TITLE");
        EXPECT_NE(LabelOf(title.SaveNoticeText).find(copy.string()), std::string::npos)
            << LabelOf(title.SaveNoticeText);
        ButtonNamed("SaveNoticeOk")->Launched();
        EXPECT_FALSE(Active("SaveNoticePanel"));

        // Told once: the next title finds nothing to tell.
        IntroManager& again = StartReturningTitle();
        RunSeconds(4);
        EXPECT_FALSE(Active("SaveNoticePanel"));
        // The pair is gone by now, so Continue stays off simply because no save exists, with
        // nothing new to report.
        EXPECT_TRUE(again.ContinueButton->Disabled());
    }
}

// ---- chapters

TEST_F(TitleTest, TheChapterListShowsTheSnapshotsThatExist) {
    // The chapter button depends on chapter 1: {2, 4} leaves it disabled although two snapshots
    // exist, while {1, 3, 8} enables it.
    struct Case {
        const char* name;
        std::vector<int> chapters;
        bool chapterButton;
    } cases[] = {
        {"none", {}, false},
        {"no chapter 1", {2, 4}, false},
        {"some", {1, 3, 8}, true},
        {"all, chapter 9 never offered", {1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenScene("World");
        std::filesystem::remove_all(PersistenceManager::AppDatapath());
        FreshWorld();
        for (int n : c.chapters)
            WriteChapter(n);
        IntroManager& title = StartReturningTitle();
        EXPECT_EQ(!title.ContinueChapterButton->Disabled(), c.chapterButton);
        EXPECT_TRUE(title.ContinueButton->Disabled());
        // The list is opened by a direct call, so it is checked even where its button is disabled;
        // with {2, 4} it must still show exactly those two of the eight entries.
        title.OpenChapters();
        EXPECT_TRUE(Active("ChaptersPanel"));
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(Active("LoadChapter" + std::to_string(n)),
                      std::find(c.chapters.begin(), c.chapters.end(), n) != c.chapters.end())
                << "chapter " << n;
        title.CloseChapters();
        EXPECT_FALSE(Active("ChaptersPanel"));
    }
}

// ---- development jumps

TEST_F(TitleTest, PhaseJumpsStartTheirPhaseWithAnInventedHistory) {
    // command is what the jump is given and phase is where the story must start. They differ for
    // COLLAPSED, which starts DUVODOS, and for REVOLUTION and ALMOST, which both start HYMN with a
    // different last result.
    struct Case {
        std::string command;
        std::string phase;
        int matches;
        std::string matchResult;
        int opportunities;
    } cases[] = {
        {"PRETTY_BOY_STORY", "PRETTY_BOY_STORY", 1, "", 0},
        {"STOLEN_SKATES", "STOLEN_SKATES", 1, "", 0},
        {"PRETTYBOY_JAIL", "PRETTYBOY_JAIL", 2, "", 0},
        {"DOPPELGANGER", "DOPPELGANGER", 3, "", 0},
        {"TRAITORS", "TRAITORS", 4, "", 0},
        {"BETTING", "BETTING", 4, "", 0},
        {"DUVODOS", "DUVODOS", 5, "", 0},
        {"HYMN", "HYMN", 6, "", 0},
        {"COLLAPSED", "DUVODOS", 6, "", 100},
        {"REVOLUTION", "HYMN", 7, "WON", 0},
        {"ALMOST", "HYMN", 7, "LOST", 0},
        {"CRISIS", "CRISIS", 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        OpenScene("World");
        std::filesystem::remove_all(PersistenceManager::AppDatapath());
        // A fresh run: the game root's story set-up runs once per root.
        if (auto* root = SF::SFManager::I()) Engine::GameObject::Destroy(&root->gameObject());
        Frames(1);
        FreshWorld();
        // The teams are set again after each new world, because a match is invented only when both
        // a home and an away team are there.
        SF::TeamServices::SetHome(home.get());
        SF::TeamServices::SetAway(away.get());
        auto* standings = Engine::GameObject::Create("Standings")->AddComponent<FakeStandings>();
        // Has to survive the change from "World" to the title, where the jump asks it for
        // adversaries.
        Engine::GameObject::DontDestroyOnLoad(&standings->gameObject());
        WriteMain();
        results.clear();
        sceneRequests.clear();
        // The variables live through all cases, so the result of the case before must be wiped:
        // ALMOST leaves "LOST", and CRISIS after it expects "".
        SetVar("MATCH_RESULT", "");
        IntroManager& title = StartReturningTitle();
        title.JumpToPhase(c.command);
        RunSeconds(1.5);
        EXPECT_EQ(sceneRequests, std::vector<std::string>{"World"});
        EXPECT_EQ(SF::DramaturgServices::JumpPhaseTo(), c.phase);
        EXPECT_EQ(static_cast<int>(results.size()), c.matches);
        EXPECT_EQ(standings->adversaryChoices, c.matches);
        EXPECT_EQ(StringVar("MATCH_RESULT"), c.matchResult);
        // Only the two cases with a match result, REVOLUTION and ALMOST, set this flag.
        EXPECT_EQ(director->DebugJumpToRevolution, !c.matchResult.empty());
        EXPECT_EQ(score->OpportunitiesByType[SF::OpportuniyHitEvent::QUEST_COMPLETION], c.opportunities);
        if (c.matchResult == "WON") {
            EXPECT_EQ(results.back(), std::make_pair(50, 40));
        }
        if (c.matchResult == "LOST") {
            EXPECT_EQ(results.back(), std::make_pair(40, 50));
        }
        // Stops at six because a seventh match is the fixed 50:40 or 40:50 and not a generated
        // one. For REVOLUTION the first six home scores carry a bonus of 100 and so are at least
        // 130; without a result the floor is 30.
        for (std::size_t i = 0; i < std::min<std::size_t>(results.size(), 6); ++i)
            EXPECT_GE(results[i].first, c.matchResult.empty() ? 30 : 130);
        EXPECT_EQ(Pairs(), std::set<std::string>{"main"}) << "a jump clears nothing";
        // Nothing else removes this object, as it is kept across scenes. It must be gone before
        // the next case adds its own with a counter at 0.
        Engine::GameObject::Destroy(&standings->gameObject());
        Frames(1);
    }
}

TEST_F(TitleTest, PhaseJumpsAreRefusedInProduction) {
    // Production sits on the game root, which the title scene sets up while it is built, so the
    // flag is set through beforeSetup and not before opening the scene.
    beforeSetup = [](IntroManager&) { SF::SFManager::I()->Production = true; };
    IntroManager& title = StartReturningTitle();
    title.JumpToPhase("HYMN");
    RunSeconds(1.5);
    EXPECT_TRUE(sceneRequests.empty());
    EXPECT_EQ(SF::DramaturgServices::JumpPhaseTo(), "");
    EXPECT_TRUE(LoggedWarning("phase jumps"));
}

TEST_F(TitleTest, GeneratedScoresStayInTheirBounds) {
    MakeWorld();
    SF::TeamServices::SetHome(home.get());
    SF::TeamServices::SetAway(away.get());
    // The bonus goes to the home team only: with 100 the home scores run from 130 to 159 while the
    // away scores stay between 30 and 59.
    for (int bonus : {0, 100}) {
        SCOPED_TRACE(bonus);
        results.clear();
        for (int i = 0; i < 600; ++i)
            IntroManager::GenerateMatch(bonus);
        // The start values lie outside any possible score, so the first result replaces them. The
        // equal checks below need both ends of each range to be drawn, which 600 matches over 30
        // possible scores give with the fixed seed.
        int homeMin = 1000, homeMax = -1, awayMin = 1000, awayMax = -1;
        for (auto [h, a] : results) {
            homeMin = std::min(homeMin, h);
            homeMax = std::max(homeMax, h);
            awayMin = std::min(awayMin, a);
            awayMax = std::max(awayMax, a);
        }
        EXPECT_EQ(homeMin, 30 + bonus);
        EXPECT_EQ(homeMax, 59 + bonus);
        EXPECT_EQ(awayMin, 30);
        EXPECT_EQ(awayMax, 59);
    }
    // Without teams nothing is recorded and nothing breaks.
    SF::TeamServices::SetHome(nullptr);
    results.clear();
    IntroManager::GenerateMatch(0);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(LoggedWarning("no home or away team"));
}

// ---- settings screen

TEST_F(TitleTest, TheSettingsOverlayHidesTheTitlesButtonsAndTheWarningBlocksIt) {
    // Starts with the warning showing, because the first half needs the settings to be inhibited;
    // a returning title would open them at once.
    StartTitle();
    RunSeconds(1.5);
    SF::SettingsManager* settings = SF::SettingsManager::I();
    Title()->ShowSettingsPanel();
    RunSeconds(0.5);
    EXPECT_FALSE(settings->showing) << "blocked while the warning shows";

    Title()->CloseContentWarning();
    RunSeconds(4);
    ASSERT_TRUE(Active("AfterWarningButtons"));
    Title()->ShowSettingsPanel();
    RunSeconds(0.5);
    EXPECT_TRUE(settings->showing);
    EXPECT_TRUE(Active("SettingsPanel"));
    // The overlay and the title's buttons take turns: the buttons go while the settings are open
    // and must return once the panel has closed.
    EXPECT_FALSE(Active("AfterWarningButtons"));
    Title()->HideSettingsPanel();
    RunSeconds(0.7);
    EXPECT_FALSE(settings->showing);
    EXPECT_FALSE(Active("SettingsPanel"));
    EXPECT_TRUE(Active("AfterWarningButtons"));
}

// ---- links

TEST_F(TitleTest, OnlyHttpsAddressesOpen) {
    IntroManager& title = StartReturningTitle();
    title.OpenURL("https://example.org/games/skatefable/");
    // The last address does begin with https, but has a user name before the host, so looking at
    // the scheme alone is not enough to accept an address.
    for (const char* bad : {"http://example.org/", "javascript:alert(1)", "file:///etc/passwd", "",
                            "https://user@example.org/"})
        title.OpenURL(bad);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/games/skatefable/"});
    EXPECT_TRUE(LoggedWarning("not an https address"));
}

// ---- input

TEST_F(TitleTest, TheKeyboardMovesAlongTheEnabledButtonsAndPresses) {
    // Read while the scene is built, so it must be set before the title starts; the other tests
    // run without an input dispatcher.
    withDispatcher = true;
    IntroManager& title = StartReturningTitle();
    Frames(3);
    auto* controller = title.Controller->GetComponent<BW::InputReactionConfig>();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(BW::InputCollectRaise::I()->GetCurrentConfig(), controller);
    ASSERT_NE(controller->GetFocused(), nullptr);
    EXPECT_EQ(controller->GetFocused()->LaunchedSpriteButton->gameObject().name(), "PlayButton");
    // No saves: continue and the chapter list are disabled and passed over.
    controller->GameEventHappened(BW::InputTypeEvent::DOWN);
    EXPECT_EQ(controller->GetFocused()->LaunchedSpriteButton->gameObject().name(), "TrainButton");
    // Events are handed straight to the controller, so the test covers the focus ring and the
    // press without any real key.
    controller->GameEventHappened(BW::InputTypeEvent::FIRE);
    RunSeconds(1);
    EXPECT_EQ(sceneRequests, std::vector<std::string>{"Match"});
}

// ---- labels and languages

class TitleLanguageTest : public TitleTest {
  protected:
    void SetUp() override {
        TitleTest::SetUp();
        KX::Loquent::ProjectFiles::SetDataLocation(std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets");
        // An empty function removes the stub of the base fixture, so the bundled project is loaded
        // and the labels get their real texts.
        SF::TheApp().Services.LoadProject = {};
        assets->Root.DialogueProjectPath = std::string(KX::Loquent::FileManager::DefaultProjectPath);
        // The real label dialogue behind the UI strings.
        KX::Loquent::DialogueReference labels;
        labels.mode = KX::Loquent::ReferenceMode::ByName;
        labels.name = "UI Labels";
        labels.projectPath = std::string(KX::Loquent::FileManager::DefaultProjectPath);
        BW::I18n::I()->LabelDialogues = {labels};
        SF::TheApp().Services.SwitchDialogueLanguage = [](KX::Loquent::SystemLanguage language) {
            KX::Loquent::LoquentManager::SwitchLanguage(language);
        };
        // Pins the start language, so the expected English texts do not depend on the machine that
        // runs the test.
        Engine::Platform::SetLanguageOverride(Engine::Platform::SystemLanguage::English);
    }
    void TearDown() override {
        // The override is global and would otherwise decide the language of the tests that follow.
        Engine::Platform::SetLanguageOverride(Engine::Platform::SystemLanguage::Unknown);
        TitleTest::TearDown();
    }
};

TEST_F(TitleLanguageTest, LabelsFollowALanguageChange) {
    // The keys are changed before set-up because that is when the labels are first written. Entry
    // 0 has a text in the project and entry 1 has none.
    beforeSetup = [](IntroManager& title) {
        title.LoadChapterKeys[0] = "NEWS";
        title.LoadChapterKeys[1] = "NOT_A_LABEL";
    };
    IntroManager& title = StartReturningTitle();
    EXPECT_EQ(LabelOf(title.SaveLoadTitle), "Restart from chapter");
    EXPECT_EQ(LabelOf(title.LoadChapterText[0]), "News");
    EXPECT_EQ(LabelOf(title.PlayText), "New game");
    EXPECT_EQ(LabelOf(title.LoadChapterText[1]), "NOT_A_LABEL") << "a key without a text shows itself";

    BW::I18n::CurrentLanguage = "IT";
    KX::Loquent::LoquentManager::SwitchLanguage(KX::Loquent::SystemLanguage::Italian);
    // The other language needs some frames to load and reach the labels, so they are not read
    // straight after the switch.
    Frames(30);
    EXPECT_EQ(LabelOf(title.SaveLoadTitle), "Ricomincia dal capitolo");
    EXPECT_EQ(LabelOf(title.LoadChapterText[0]), "Notizie");

    // And back: each label is written from its key, not from its last text.
    BW::I18n::CurrentLanguage = "EN";
    KX::Loquent::LoquentManager::SwitchLanguage(KX::Loquent::SystemLanguage::English);
    Frames(30);
    EXPECT_EQ(LabelOf(title.LoadChapterText[0]), "News");
    EXPECT_EQ(LabelOf(title.SaveLoadTitle), "Restart from chapter");
    // If a label were translated from its shown text, the way back would look for "Notizie" as a
    // key and log this line.
    EXPECT_EQ(CountLogged("Missing any translation for Notizie"), 0);
}

// A language picked on the title relabels it through the picker's callback.
TEST_F(TitleLanguageTest, ALanguagePickedOnTheTitleRelabelsIt) {
    IntroManager& title = StartReturningTitle();
    RunSeconds(4);
    title.OpenLanguages();
    RunSeconds(0.5);
    ASSERT_TRUE(Active("LanguagePickPanel"));
    SF::SettingsManager::I()->SetLanguage("IT");
    // The frames let the language load and the labels change; the extra second is for the picker
    // to close.
    Frames(30);
    RunSeconds(1);
    EXPECT_FALSE(Active("LanguagePickPanel"));
    EXPECT_EQ(LabelOf(title.SaveLoadTitle), "Ricomincia dal capitolo");
    EXPECT_EQ(LabelOf(title.LoadChapterText[0]), "Capitolo 1");
}

} // namespace
