// The scene flow: scene changes, story scene requests, covers, cover messages, quest panels,
// black overlays and the open-panel count, on virtual time in scenes built with the cover layout.
#include <algorithm>
#include <filesystem>
#include <ostream>

#include "app/AppTest.h"
#include "app/root/FrameworkWiring.h"
#include "app/root/RootServices.h"
#include "app/root/SFManager.h"
#include "app/transitions/TransitionManager.h"
#include "app/ui/Layout.h"
#include "dialogue/LoqVar.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "framework/Hooks.h"
#include "framework/input/InputCollectRaise.h"

namespace {

using SF::FocusedSceneName;
using SF::TransitionManager;
using SF::DramaturgTypes::FocusedScene;
namespace LoqVar = KX::Loquent::LoqVar;

// Records the zoom calls instead of moving a camera. The zoom-in's callback is kept in `pending`
// until a test calls it, so the test decides when the zoom ends; a later zoom-in replaces a
// callback still held.
class FakeCamera : public SF::DirectorServices {
  public:
    FakeCamera() : DirectorServices(Kind::House) {}
    void ZoomOutLeavingScene(bool fast) override { zoomOuts.push_back(fast); }
    void ZoomInEnteringScene(float time, std::function<void()> callback) override {
        zoomIns.push_back(time);
        pending = std::move(callback);
    }
    std::vector<bool> zoomOuts;
    std::vector<float> zoomIns;
    std::function<void()> pending;
};

// Stands in for a running match, with pause and restore doing nothing. The cover table adds one
// and sets its `IsTraining` flag, which is what turns a cover title into the training title.
class FakeMatch : public SF::MatchManagerServices {
  public:
    JamState CurrentJamState() const override { return JamState::UNDEFINED; }
    void PauseJam() override {}
    void RestoreJam() override {}
    void ControllerDisconnected() override {}
};

// An episode that matters only by its address: tests compare the pointer handed over, or destroy
// the object to see handles go empty. Its dialogue is null, which is why FakeTheatre ignores the
// argument and only counts starts.
class FakeEpisode : public SF::TheatreDialogueServices {
  public:
    std::shared_ptr<const KX::Loquent::Dialogue> TheDialogue() const override { return nullptr; }
};

class FakeTheatre : public SF::TheatreDialogueManagerServices {
  public:
    void StartDialogue(std::shared_ptr<const KX::Loquent::Dialogue>) override { ++starts; }
    int starts = 0;
};

// The scene names the tests may load. They differ from the request names, which are upper case:
// the request "WORLD" loads the scene "World". A name outside this list, such as "Nowhere", has no
// builder and cannot be loaded.
constexpr const char* kScenes[] = {"Intro", "World", "Theatre", "Match", "CutScenes"};

class TransitionTest : public Testing::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        InitSceneFlowVars();
        for (const char* scene : kScenes)
            Engine::Scenes::Register(scene, [this, scene] {
                // The builder runs at each load, so a reload of the scene that is already open
                // adds an entry too. That is how tests tell a reload from no load at all.
                builds.push_back(scene);
                SF::Layout::MakeEventSystem();
                // Read when the scene is built, not when it is registered, so a test has to set
                // `withInput` before it opens the scene.
                if (withInput) Engine::GameObject::Create("Input")->AddComponent<BW::InputCollectRaise>();
                SF::BuildTransitionLayout();
            });
    }
    void TearDown() override {
        // The wiring test registers the real framework hooks; clearing them here keeps them from
        // reaching into the next test, whose scenes and managers are different objects.
        BW::ResetHooks();
        AppTest::TearDown();
    }

    // The scene is active and its manager past its first frame; the build list starts empty.
    void Open(const std::string& scene) {
        OpenScene(scene);
        Frames(1);
        // Drops the entry made by the opening itself, so that `builds` afterwards holds just the
        // loads caused by the code under test.
        builds.clear();
    }
    // Looks the manager up at each call because every scene builds its own. A reference kept
    // across a scene change would point at the old scene's manager.
    TransitionManager& M() { return *TransitionManager::I(); }
    static float Now() { return Engine::Time::time(); }
    // Runs frames until `done` holds (at most `seconds`); the engine time then.
    float RunUntil(const std::function<bool()>& done, double seconds = 10) {
        // The limit counts frames at 60 a second, so the default 10 seconds is 600 frames. The
        // condition is tested before each frame: one that already holds runs no frame. Reaching
        // the limit is no failure here, so callers must check the result themselves.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i)
            loop.RunFrame();
        return Now();
    }

    // The house open, then the new-quest banner "Lost skates" over it; `ran` is set once it closes.
    void ShowTheNewQuestBanner(bool& ran) {
        Open("World");
        RunSeconds(1.5);
        // The description is what makes the message a quest banner. Without it the same call shows
        // a plain title that closes by itself after 3.5 seconds; with it the banner stays until
        // the player closes it.
        SetVar("QUEST_META_DESCRIPTION", "Find the skates");
        ran = false;
        // The callback writes to the caller's variable through a reference, so `ran` has to live
        // until the banner is closed or the scene is gone.
        M().ShowCoverMessage(
            "Lost skates", [&ran] { ran = true; }, true, false);
    }

    std::vector<std::string> builds;
    FakeEpisode episode;
    bool withInput = false; // the scenes get an input dispatcher
};

// ---- story scene requests

enum class Continuation { Run, Stored, Dropped };

// One request and its expected outcome. The outcome depends on the story having ended, then on
// whether the request is empty, equals the current focus, or names a known scene; `forced` makes
// an equal focus load anyway.
struct RequestCase {
    const char* name;
    FocusedScene focus;
    const char* scene; // where the request is made
    const char* request;
    bool ended;
    bool forced;
    const char* loads; // "" for none
    // Run means called before TransitionToRequired returns, Stored means left in the director for
    // the next scene to call, and Dropped means not called at all.
    Continuation callback;
    bool error;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in a
// failure; without it the struct would be dumped as raw bytes.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

class RequestTable : public TransitionTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestTable, ActsOnTheRequestedScene) {
    const RequestCase& c = GetParam();
    MakeWorld();
    director->CurrentFocusedScene = c.focus;
    director->quest->CurrentTheatreDialogue = &episode;
    score->Ended = c.ended;
    // Both a finished story and an INTRO request lead to the title, and the return to the title
    // destroys the director. Past the two seconds below, the pointer may be read only when this is
    // true.
    const bool directorSurvives = !c.ended && std::string(c.request) != "INTRO";
    Open(c.scene);
    SetVar("QUEST_NEXT_SCENE", c.request);
    // Planted in every row to show that only the end of the story clears the cut scene; an
    // ordinary request has to leave it for the scene that will play it.
    SetVar("CUT_SCENE_ID", "CS_ENDING");
    M().forceReload = c.forced;

    int runs = 0;
    M().TransitionToRequired([&runs] { ++runs; });
    // Checked before any frame has run, which separates a callback run at once from one that is
    // stored or dropped.
    EXPECT_EQ(runs, c.callback == Continuation::Run ? 1 : 0) << "the callback runs at once or not at all";
    if (c.callback == Continuation::Run) {
        EXPECT_FALSE(M().Transitioning);
    }
    RunSeconds(2);

    const std::vector<std::string> expected =
        *c.loads ? std::vector<std::string>{c.loads} : std::vector<std::string>{};
    EXPECT_EQ(builds, expected);
    // A finished story goes to the title without consuming the request, so "MATCH" is still there
    // afterwards. In all other rows the variable is emptied, even when the name is bad or the
    // scene is already in focus.
    EXPECT_EQ(StringVar("QUEST_NEXT_SCENE"), c.ended ? c.request : "");
    EXPECT_EQ(StringVar("CUT_SCENE_ID"), c.ended ? "" : "CS_ENDING");
    EXPECT_EQ(LoggedError("names no scene"), c.error);
    if (directorSurvives) {
        EXPECT_EQ(static_cast<bool>(director->CallbackOnNextSceneLoaded), c.callback == Continuation::Stored);
        if (c.callback == Continuation::Stored) {
            EXPECT_EQ(FocusedSceneName(director->CurrentFocusedScene), std::string(c.request));
            // Calling the stored function by hand raises `runs` from 0 to 1. This proves it is the
            // caller's own callback, and it is why the last check expects 1 for Stored as well as
            // for Run.
            director->CallbackOnNextSceneLoaded();
            EXPECT_EQ(runs, 1) << "the stored callback is the caller's";
        }
        // The theatre gets no stored callback. What crosses the scene change is the quest's
        // current episode, handed over in the director's `FocusedEpisodeOnTransition`.
        if (std::string(c.request) == "THEATRE") {
            EXPECT_EQ(director->FocusedEpisodeOnTransition.Get(), &episode);
            EXPECT_EQ(director->CurrentFocusedScene, FocusedScene::THEATRE);
        }
    }
    EXPECT_EQ(runs, c.callback == Continuation::Dropped ? 0 : 1);
}

// SameFocus and ForcedSameFocus differ only in the forced flag: the first runs the callback and
// loads nothing, the second reloads World and stores it. In the last row "World" is a valid scene
// name but not a valid request, as the comparison is case-sensitive, so it is logged and the
// callback still runs.
INSTANTIATE_TEST_SUITE_P(
    TransitionToRequired, RequestTable,
    ::testing::Values(RequestCase{"StoryEnded", FocusedScene::WORLD, "World", "MATCH", true, false, "Intro",
                                  Continuation::Dropped, false},
                      RequestCase{"Empty", FocusedScene::WORLD, "World", "", false, false, "",
                                  Continuation::Run, false},
                      RequestCase{"SameFocus", FocusedScene::WORLD, "World", "WORLD", false, false, "",
                                  Continuation::Run, false},
                      RequestCase{"ForcedSameFocus", FocusedScene::WORLD, "World", "WORLD", false, true,
                                  "World", Continuation::Stored, false},
                      RequestCase{"World", FocusedScene::MATCH, "Match", "WORLD", false, false, "World",
                                  Continuation::Stored, false},
                      RequestCase{"Theatre", FocusedScene::WORLD, "World", "THEATRE", false, false, "Theatre",
                                  Continuation::Dropped, false},
                      RequestCase{"Match", FocusedScene::WORLD, "World", "MATCH", false, false, "Match",
                                  Continuation::Stored, false},
                      RequestCase{"CutScenes", FocusedScene::WORLD, "World", "CUTSCENES", false, false,
                                  "CutScenes", Continuation::Stored, false},
                      RequestCase{"IntroGoesToTheTitle", FocusedScene::WORLD, "World", "INTRO", false, false,
                                  "Intro", Continuation::Dropped, false},
                      RequestCase{"BadNameIsClearedAndLogged", FocusedScene::WORLD, "World", "World", false,
                                  false, "", Continuation::Run, true}),
    [](const auto& p) { return std::string(p.param.name); });

// The first call clears the bad name, so the second finds an empty request. Both callbacks run,
// giving 2, but the error is logged once. If the name stayed, each later request would log it
// again.
TEST_F(TransitionTest, ABadRequestDoesNotFailAgainAtTheNextRequest) {
    MakeWorld();
    Open("World");
    SetVar("QUEST_NEXT_SCENE", "HOUSE");
    int runs = 0;
    M().TransitionToRequired([&runs] { ++runs; });
    M().TransitionToRequired([&runs] { ++runs; });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(CountLogged("names no scene"), 1);
}

TEST_F(TransitionTest, ARequestWithACameraZoomsOutFastAndHidesTheSelectionMarker) {
    MakeWorld();
    Open("Match");
    // The focus must differ from the request. With WORLD already in focus the manager would run
    // the callback and return without a zoom or a transition.
    director->CurrentFocusedScene = FocusedScene::MATCH;
    auto* camera = Engine::GameObject::Create("Camera Director")->AddComponent<FakeCamera>();
    auto parts = SF::Layout::Button(SF::Layout::Group(nullptr, "Buttons"), "Go", "Go", {0, 0}, {2, 1}, [] {});
    Engine::GameObject* marker = parts.button->SelectedMarker.Get();
    marker->SetActive(true);
    SetVar("QUEST_NEXT_SCENE", "WORLD");
    M().TransitionToRequired({});
    EXPECT_TRUE(M().Transitioning);
    EXPECT_EQ(camera->zoomOuts, std::vector<bool>{true});
    // The marker is hidden through its alpha and stays active. The manager remembers the renderer
    // in `justHidden` so that a later zoom-in can make the same marker visible again.
    EXPECT_EQ(marker->GetComponent<Engine::SpriteRenderer>()->color.a, 0);
    EXPECT_EQ(M().justHidden.Get(), marker->GetComponent<Engine::SpriteRenderer>());
}

// ---- reloads

TEST_F(TransitionTest, AForcedReloadInTheTheatreReloadsItAndTheTickComesBack) {
    MakeWorld();
    director->CurrentFocusedScene = FocusedScene::THEATRE;
    director->quest->CurrentTheatreDialogue = &episode;
    Open("Theatre");
    // Given a value only so that its clearing can be seen. An empty remembered message lets the
    // title show in full again after the reload instead of being shortened to dots as a repeat.
    SF::TransitionConfig::lastShownMessage() = "Act one";
    M().TransitionByReload();
    EXPECT_FALSE(director->DoTick);
    EXPECT_EQ(SF::TransitionConfig::lastShownMessage(), "");
    RunSeconds(2);
    EXPECT_EQ(builds, std::vector<std::string>{"Theatre"});
    EXPECT_TRUE(director->DoTick) << "the new theatre's manager ran the reload's continuation";
    EXPECT_EQ(director->FocusedEpisodeOnTransition.Get(), &episode);
    EXPECT_FALSE(M().Transitioning);
    // The theatre drops the callback passed with a request, so the reload's continuation travels
    // in `Transition.afterReload` instead. The new manager empties it as it runs it; left in
    // place, it could run again in a later scene.
    EXPECT_FALSE(static_cast<bool>(SF::TheApp().Transition.afterReload));
}

// Unlike the theatre, the house gets the continuation through the director's stored callback.
// Nothing in this scene calls it, so the tick stays off until the test does so itself, as the
// house would at the end of its setup.
TEST_F(TransitionTest, AReloadOfTheHouseStoresTheTickInTheDirector) {
    MakeWorld();
    director->CurrentFocusedScene = FocusedScene::WORLD;
    Open("World");
    M().TransitionByReload();
    RunSeconds(2);
    EXPECT_EQ(builds, std::vector<std::string>{"World"});
    EXPECT_FALSE(director->DoTick) << "the house runs its continuation once set up";
    ASSERT_TRUE(static_cast<bool>(director->CallbackOnNextSceneLoaded));
    director->CallbackOnNextSceneLoaded();
    EXPECT_TRUE(director->DoTick);
}

// ---- scene change

TEST_F(TransitionTest, ChangeSceneKillsEveryPendingCallAndActivatesOnlyPastTheThreshold) {
    Open("World");
    // The keeper outlives the scene, so a call targeted at it would not go away with the scene's
    // objects. If that call never runs, the scene change itself must have killed it.
    auto* keeper = Engine::GameObject::Create("Keeper");
    Engine::GameObject::DontDestroyOnLoad(keeper);
    auto* hidden = Engine::GameObject::Create("Hud");
    // The null entry checks that the list may hold empty slots; the real object beside it still
    // has to be hidden.
    M().StuffTODisableOnChangeScene = {hidden, nullptr};
    std::vector<std::string> ran;
    Engine::Tweens()
        .DelayedCall(0.2f, [&ran] { ran.push_back("persistent"); })
        .SetTarget(keeper->InstanceId());
    Engine::Tweens().DelayedCall(0.3f, [&ran] { ran.push_back("untargeted"); });
    float value = 0;
    Engine::Tweens()
        .To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.2f)
        .OnComplete([&ran] { ran.push_back("tween"); });

    SF::TransitionConfig::ChangeScene("Match");
    EXPECT_TRUE(M().Transitioning);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(BW::SimpleGameManager::TweenSafeMode);
    const auto op = M().LoadOperation();
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->allowSceneActivation());
    // Scheduled after ChangeScene returns, so it must still run. The kill happens once, during the
    // call, and does not block calls made while the load is under way.
    Engine::Tweens().DelayedCall(0.1f, [&ran] { ran.push_back("after"); });

    struct Row {
        float progress;
        bool allowed;
    };
    std::vector<Row> rows;
    for (int i = 0; i < 30 && !op->IsDone(); ++i) {
        loop.RunFrame();
        // One sample per frame of the load. The frame on which the load completes is left out,
        // because the scene has then already switched.
        if (!op->IsDone()) rows.push_back({op->Progress(), op->allowSceneActivation()});
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "Match");
    const auto firstAllowed = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.allowed; });
    ASSERT_NE(firstAllowed, rows.end());
    // The first sample must still be refused. Otherwise activation could have been allowed from
    // the start, and the row before the first allowed one would not exist for the next check.
    ASSERT_NE(firstAllowed, rows.begin());
    EXPECT_GT((firstAllowed - 1)->progress, 0.8f) << "allowed the frame after the progress passed 0.8";
    for (const Row& r : rows) {
        if (r.allowed) {
            EXPECT_GT(r.progress, 0.8f);
        }
    }

    RunSeconds(1);
    EXPECT_EQ(ran, std::vector<std::string>{"after"})
        << "nothing scheduled before the change runs, completed or not";
    // The tween runs towards 1. A kill that also completed it would leave 1 here and add "tween"
    // to the list, so 0 shows it was stopped without a single step.
    EXPECT_FLOAT_EQ(value, 0);
}

TEST_F(TransitionTest, ChangeSceneToAnUnknownSceneIsReported) {
    Open("World");
    SF::TransitionConfig::ChangeScene("Nowhere");
    Frames(3);
    EXPECT_TRUE(LoggedError("\"Nowhere\" could not be loaded"));
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "World");
}

TEST_F(TransitionTest, TheReturnToTheTitleDestroysTheRunsObjectsAndUnloadsTheProject) {
    SF::TheApp().Services.LoadProject = nullptr;
    KX::Loquent::ProjectFiles::SetDataLocation(std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets");
    Open("Intro");
    SF::CreateGameRoot(std::make_shared<SF::GameAssets>());
    // The setup is spread over frames, so the loop runs up to 600 of them. Running out is caught
    // by the assertion below, which needs a loaded project for the later unload to mean anything.
    for (int i = 0; i < 600 && !SF::SFManager::I()->I18nSetup_2.IsSetupped(); ++i)
        loop.RunFrame();
    ASSERT_TRUE(KX::Loquent::LoquentManager::IsAnyProjectLoaded());
    auto* directorHost = Engine::GameObject::Create("Dramaturg");
    Engine::GameObject::DontDestroyOnLoad(directorHost);
    auto* theDirector = directorHost->AddComponent<Testing::FakeDirector>();
    auto* scoreHost = Engine::GameObject::Create("StoryOutcomeManager");
    Engine::GameObject::DontDestroyOnLoad(scoreHost);
    scoreHost->AddComponent<Testing::FakeScore>();
    // Carries no component, so its name is all that sets it apart from the persistence object,
    // which has to survive. The names of these hosts are therefore part of the test.
    auto* audio = Engine::GameObject::Create("AudioManager");
    Engine::GameObject::DontDestroyOnLoad(audio);
    auto* keeper = Engine::GameObject::Create("PersistenceManager");
    Engine::GameObject::DontDestroyOnLoad(keeper);
    // These handles read as none once their object is destroyed, so they can be tested afterwards;
    // the raw pointers above would dangle.
    Engine::Ref<Engine::GameObject> root = &SF::SFManager::I()->gameObject();
    Engine::Ref<Engine::GameObject> d = directorHost, s = scoreHost, a = audio, k = keeper;
    theDirector->CurrentFocusedScene = FocusedScene::WORLD;
    bool ran = false;
    // Tied to the one object that stays, so the call cannot vanish along with its target. It has
    // to be killed by the scene change.
    Engine::Tweens().DelayedCall(0.1f, [&ran] { ran = true; }).SetTarget(keeper->InstanceId());

    M().TransitionToIntro();
    EXPECT_TRUE(M().coverInUse);
    EXPECT_EQ(theDirector->CurrentFocusedScene, FocusedScene::INTRO);
    EXPECT_FALSE(KX::Loquent::LoquentManager::IsAnyProjectLoaded());
    EXPECT_TRUE(BW::SimpleGameManager::TweenSafeMode);
    // The focus, the project and the tween mode change during the call, but destroyed objects go
    // away with the frame, so one frame must pass before the handles are checked.
    Frames(1);
    EXPECT_FALSE(root);
    EXPECT_FALSE(d);
    EXPECT_FALSE(s);
    EXPECT_FALSE(a);
    EXPECT_TRUE(k) << "other persistent services stay";
    RunSeconds(1.5);
    EXPECT_FALSE(ran);
    EXPECT_EQ(builds, std::vector<std::string>{"Intro"});
    EXPECT_FALSE(M().Cover->gameObject().activeSelf()) << "the title does not start black";
}

// ---- creation

TEST_F(TransitionTest, EverySceneButTheTitleStartsBlackAndADuplicateGoesAway) {
    Open("Intro");
    EXPECT_FALSE(M().Cover->gameObject().activeSelf());
    // Loads the scene directly, without the manager, so the black cover found afterwards comes
    // from the new scene's own start and was not left by a transition.
    Engine::Scenes::LoadScene("World");
    RunUntil([] { return Engine::Scenes::ActiveSceneName() == "World"; });
    Frames(1);
    EXPECT_TRUE(M().Cover->gameObject().activeSelf());
    EXPECT_EQ(M().Cover->alpha, 1);
    EXPECT_EQ(M().coverText->text(), "");
    EXPECT_FALSE(M().Saving->gameObject().activeSelf());

    // Building the layout again in the same scene must give back the manager already there. The
    // duplicate is logged at once but still exists until the frame ends, hence the frame before
    // the objects are counted.
    TransitionManager* first = TransitionManager::I();
    TransitionManager& second = SF::BuildTransitionLayout();
    EXPECT_EQ(&second, first);
    EXPECT_EQ(TransitionManager::I(), first);
    EXPECT_EQ(CountLogged("TransitionManager DUPLICATED!"), 1);
    Frames(1);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<TransitionManager>(true).size(), 1u);
}

// ---- cover messages

struct CoverCase {
    const char* name;
    const char* message;
    const char* remembered;
    // Whether the shown message becomes the remembered one. With false, "Round two" is displayed
    // while "Round one" stays remembered.
    bool resetMessage;
    bool training;
    const char* shown;
    float seconds; // from the call to the callback
    const char* rememberedAfter;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class CoverTable : public TransitionTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoverTable, ShowsTheTitleForItsTimeThenRevealsTheScene) {
    const CoverCase& c = GetParam();
    MakeWorld();
    Open("World");
    if (c.training) Engine::GameObject::Create("Match Manager")->AddComponent<FakeMatch>()->IsTraining = true;
    SF::TransitionConfig::lastShownMessage() = c.remembered;
    RunSeconds(1.5);

    bool ran = false;
    std::string typed;
    const float start = Now();
    M().ShowCoverMessage(
        c.message,
        [&] {
            // The text is read inside the callback because it fades out straight after; by the
            // time the cover is gone it may no longer show what the player read.
            ran = true;
            typed = M().coverText->text();
        },
        c.resetMessage, false);
    EXPECT_TRUE(M().Transitioning);
    // A cover message counts as one open panel, and an open panel stops the director's tick. The
    // end of the fade gives both back, which the checks at the bottom confirm.
    EXPECT_EQ(M().NumberOfNoTickOpenPanels, 1);
    EXPECT_FALSE(director->DoTick);
    const float end = RunUntil([&] { return ran; });
    ASSERT_TRUE(ran);
    EXPECT_GE(end - start, c.seconds);
    // The extra 0.1 second is six frames, room for the waits and fades inside the message to round
    // up to whole frames.
    EXPECT_LT(end - start, c.seconds + 0.1f);
    EXPECT_EQ(typed, c.shown);
    EXPECT_EQ(SF::TransitionConfig::lastShownMessage(), c.rememberedAfter);

    RunSeconds(0.8); // text out 0.2 s, cover out 0.5 s
    EXPECT_FALSE(M().Transitioning);
    EXPECT_FALSE(M().coverInUse);
    EXPECT_FALSE(M().Cover->gameObject().activeSelf());
    EXPECT_EQ(M().NumberOfNoTickOpenPanels, 0);
    EXPECT_TRUE(director->DoTick);
    EXPECT_EQ(M().showingCover, 0);
}

// A new title lasts 3.5 seconds; a repeat of the remembered one shrinks to "..." and 1 second. In
// the Empty row the message also equals the remembered one, yet no dots appear, so an empty
// message is handled before the repeat check. In training the passed title is replaced.
INSTANTIATE_TEST_SUITE_P(
    ShowCoverMessage, CoverTable,
    ::testing::Values(
        CoverCase{"NewTitle", "Round one", "", true, false, "Round one", 3.5f, "Round one"},
        CoverCase{"RepeatShowsDots", "Round one", "Round one", true, false, "...", 1.0f, "Round one"},
        CoverCase{"Empty", "", "", true, false, "", 1.0f, ""},
        CoverCase{"KeptWithoutReset", "Round two", "Round one", false, false, "Round two", 3.5f, "Round one"},
        CoverCase{"TrainingTitle", "Round one", "", false, true, "TRAINING_MATCH_TITLE", 3.5f, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TransitionTest, AMessageWithinThreeSecondsIsIgnoredButItsCallbackRunsAtTheEnd) {
    Open("World");
    RunSeconds(1.5);
    std::vector<std::string> ran;
    const float start = Now();
    M().ShowCoverMessage(
        "First", [&] { ran.push_back("first"); }, true, false);
    RunSeconds(1);
    // Comes 1 second after the first message, inside the guard of three seconds. Its text is
    // ignored but its callback replaces the first one, so only "second" runs, and at 3.5 seconds
    // from the first call, not 4.5.
    M().ShowCoverMessage(
        "Second", [&] { ran.push_back("second"); }, true, false);
    RunUntil([&] { return !ran.empty(); });
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    EXPECT_NEAR(Now() - start, 3.5f, 0.1f);
    EXPECT_EQ(M().coverText->text(), "First");
    EXPECT_EQ(SF::TransitionConfig::lastShownMessage(), "First");

    // The transition ends about 0.7 second after the callback, roughly 4.2 seconds after the first
    // message, so the guard has run out by the time the third is shown.
    RunUntil([&] { return !M().Transitioning; });
    M().ShowCoverMessage(
        "Third", [&] { ran.push_back("third"); }, true, false);
    RunUntil([&] { return ran.size() == 2; });
    EXPECT_EQ(M().coverText->text(), "Third") << "a later message in the same scene shows normally";
}

TEST_F(TransitionTest, TheEpisodeTheTheatreStartsIsHeldByAHandleThatReadsAsNoneOnceItIsGone) {
    MakeWorld();
    Open("Theatre");
    auto* theatre = Engine::GameObject::Create("Theatre")->AddComponent<FakeTheatre>();
    SetVar("THEATRE_TITLE", "Act one");
    for (bool gone : {false, true}) {
        auto staged = std::make_unique<FakeEpisode>();
        // The director gets a handle, not ownership; the episode belongs to `staged`. In the
        // second pass it is destroyed while the title is up, and the start must then be skipped
        // rather than made through a stale pointer.
        director->FocusedEpisodeOnTransition = staged.get();
        const int before = theatre->starts;
        M().IntroduceTheDialogue();
        if (gone) staged.reset(); // the story dropped the episode while its title showed
        // Long enough for the 3.5 seconds of the title and the fades around it, so an unchanged
        // count means the theatre was not started, not that it was still waiting.
        RunSeconds(6);
        EXPECT_EQ(theatre->starts, before + (gone ? 0 : 1)) << (gone ? "gone" : "alive");
        if (gone) {
            EXPECT_FALSE(director->FocusedEpisodeOnTransition) << "the handle never outlives the episode";
        }
    }
    // An episode that is gone is an ordinary outcome and must not be logged as an error.
    EXPECT_FALSE(LoggedError("IntroduceTheDialogue"));
}

TEST_F(TransitionTest, AMessageWhileOneIsStartingIsIgnored) {
    Open("World");
    std::vector<std::string> ran;
    M().ShowCoverMessage(
        "First", [&] { ran.push_back("first"); }, true, true);
    RunSeconds(0.5);
    EXPECT_TRUE(M().showingCoverMessage);
    M().ShowCoverMessage(
        "Second", [&] { ran.push_back("second"); }, true, false);
    // The ignored message must not add a panel of its own. Only one cover will close, so a count
    // of 2 would never return to zero and the tick would stay off.
    EXPECT_EQ(M().NumberOfNoTickOpenPanels, 1);
    RunUntil([&] { return !ran.empty(); });
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    EXPECT_EQ(M().coverText->text(), "First");
}

TEST_F(TransitionTest, TheCompletedPanelShowsOncePerQuestAlsoAcrossScenes) {
    MakeWorld();
    Open("World");
    RunSeconds(1.5);
    director->latestCompleted = SF::DramaturgServices::CompletedQuestFacts{"Q1", ""};
    SetVar("QUEST_COMPLETED", "The skates are back");
    bool ran = false;
    M().ShowCoverMessage(
        "Next day", [&] { ran = true; }, true, false);
    RunSeconds(0.5);
    EXPECT_TRUE(M().QuestCompleted->gameObject().activeSelf());
    EXPECT_TRUE(M().typingQuestCompleted);
    EXPECT_EQ(StringVar("QUEST_COMPLETED"), "");
    // Recorded when the panel opens, not when it closes. The value is static and so outlives the
    // scene's manager, which is what keeps the panel from showing again after a scene change.
    EXPECT_EQ(TransitionManager::latestShownCompletedFor(), std::optional<std::string>("Q1"));
    M().CloseQuestDoneFeedback();
    EXPECT_FALSE(M().closingQDF) << "ignored while the text is typed";
    RunUntil([&] { return !M().typingQuestCompleted; });
    EXPECT_EQ(M().QuestCompletedDescription->text(), "The skates are back");
    // With the quest panel open the title does not start its own time, so the callback cannot have
    // run, however long the player takes to read.
    RunSeconds(3);
    EXPECT_FALSE(ran) << "the title waits for the player";

    M().CloseQuestDoneFeedback();
    EXPECT_TRUE(M().closingQDF);
    // The veil and the wait add up to 1.2 seconds; the rest is margin. Only then has the panel
    // given way to the title text.
    RunSeconds(1.3); // veil in 0.7 s, 0.5 s wait
    EXPECT_FALSE(M().QuestCompleted->gameObject().activeSelf());
    EXPECT_TRUE(M().coverText->gameObject().activeSelf());
    RunUntil([&] { return ran; });
    RunUntil([&] { return !M().Transitioning; });

    // The same quest, in this scene and in the next one: no panel.
    ran = false;
    // Waits out the three-second guard. Otherwise the next message could be ignored altogether,
    // and no panel would appear for the wrong reason.
    RunSeconds(3);
    M().ShowCoverMessage(
        "Later", [&] { ran = true; }, true, false);
    RunSeconds(0.5);
    EXPECT_FALSE(M().QuestCompleted->gameObject().activeSelf());
    RunUntil([&] { return !M().Transitioning; });
    Engine::Scenes::LoadScene("Match");
    RunUntil([] { return Engine::Scenes::ActiveSceneName() == "Match"; });
    RunSeconds(1.5);
    director->latestCompleted = SF::DramaturgServices::CompletedQuestFacts{"Q1", ""};
    M().ShowCoverMessage("Match day", {}, true, false);
    RunSeconds(0.5);
    EXPECT_FALSE(M().QuestCompleted->gameObject().activeSelf());
    RunUntil([&] { return !M().Transitioning; });

    RunSeconds(3);
    // QUEST_COMPLETED was emptied by the first panel and is not set again, so the new quest id
    // alone brings the panel back.
    director->latestCompleted = SF::DramaturgServices::CompletedQuestFacts{"Q2", ""};
    M().ShowCoverMessage("Match night", {}, true, false);
    RunSeconds(0.5);
    EXPECT_TRUE(M().QuestCompleted->gameObject().activeSelf());
}

TEST_F(TransitionTest, InhibitedFeedbackSkipsThePanelAndClearsItsVariables) {
    MakeWorld();
    Open("World");
    RunSeconds(1.5);
    director->latestCompleted = SF::DramaturgServices::CompletedQuestFacts{"Q1", ""};
    SetVar("QUEST_COMPLETED", "Done");
    // The flag works once: the message clears it together with the description. The quest is still
    // recorded as shown, so its panel does not turn up later when nothing inhibits it.
    KX::Loquent::LoquentVars::SetBool("QUEST_INHIBIT_FEEDBACK", true);
    bool ran = false;
    M().ShowCoverMessage(
        "Next day", [&] { ran = true; }, true, false);
    RunSeconds(0.5);
    EXPECT_FALSE(M().QuestCompleted->gameObject().activeSelf());
    EXPECT_FALSE(KX::Loquent::LoquentVars::GetBool("QUEST_INHIBIT_FEEDBACK"));
    EXPECT_EQ(StringVar("QUEST_COMPLETED"), "");
    EXPECT_EQ(TransitionManager::latestShownCompletedFor(), std::optional<std::string>("Q1"));
    RunUntil([&] { return ran; });
    EXPECT_EQ(M().coverText->text(), "Next day");
}

TEST_F(TransitionTest, TheNewQuestBannerWaitsForAClickOnItsCloseButton) {
    MakeWorld();
    bool ran = false;
    ShowTheNewQuestBanner(ran);
    RunSeconds(0.5);
    EXPECT_TRUE(M().QuestIntro->gameObject().activeSelf());
    EXPECT_TRUE(M().typingQuestIntro);
    // Closing is refused until the text is complete, so an early press cannot skip a banner the
    // player has not read.
    M().CloseQuestMessage();
    EXPECT_TRUE(M().QuestIntro->gameObject().activeSelf()) << "ignored while typing";
    RunUntil([&] { return !M().typingQuestIntro; });
    EXPECT_EQ(M().QuestTitle->text(), "Lost skates");
    EXPECT_EQ(M().QuestDescription->text(), "Find the skates");
    EXPECT_EQ(StringVar("QUEST_META_DESCRIPTION"), "");
    EXPECT_TRUE(M().QuestIsYourQuestWrapper->activeSelf());
    EXPECT_EQ(M().QuestIsYourQuestWrapper->GetComponent<Engine::UIImage>()->color, M().NewQuestColor);
    // Longer than the 3.5 seconds of a plain title, so `ran` being false shows that the banner has
    // no time limit.
    RunSeconds(4);
    EXPECT_FALSE(ran);

    // The click goes through the scripted input to the named close button, so the button's own
    // wiring is tested and not only the method behind it.
    backend.LoadInputScript(Engine::InputScript{}.ClickOn(Engine::ScriptTime::Frame(1), "QuestIntroClose"));
    Frames(3);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(M().QuestIntro->gameObject().activeSelf());
    RunSeconds(0.6);
    EXPECT_FALSE(M().Transitioning);
    EXPECT_FALSE(M().QuestIsYourQuestWrapper->activeSelf());
    // The highlight belongs to new quests only and is undone with the cover, so the next banner
    // does not inherit it.
    EXPECT_EQ(M().QuestIsYourQuestWrapper->GetComponent<Engine::UIImage>()->color, M().QuestDefaultColor);
    EXPECT_EQ(M().NumberOfNoTickOpenPanels, 0);
    EXPECT_TRUE(director->DoTick);
}

// The banner and the completed panel wait for the player: confirm or back, on the keys or the pad,
// closes them as a click does.
TEST_F(TransitionTest, TheQuestPanelsCloseFromTheKeysAndThePad) {
    // Has to come before the banner helper opens the scene, as the dispatcher is added only while
    // the scene is being built.
    withInput = true;
    MakeWorld();
    // Each row fills only the key or the button; the operation tells which one the script uses,
    // and the other keeps its default value.
    const struct {
        const char* name;
        Engine::ScriptOp op;
        Engine::Key key;
        Engine::PadButton button;
    } cases[] = {{"Return", Engine::ScriptOp::KeyPress, Engine::Key::Return, {}},
                 {"Escape", Engine::ScriptOp::KeyPress, Engine::Key::Escape, {}},
                 {"pad A", Engine::ScriptOp::PadPress, {}, Engine::PadButton::A}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool ran = false;
        ShowTheNewQuestBanner(ran);
        // Both conditions are needed: the typing flag is also false before the banner has opened,
        // so testing it alone would return too early.
        RunUntil([&] { return M().QuestIntro->gameObject().activeSelf() && !M().typingQuestIntro; });
        RunSeconds(0.5);
        Engine::ScriptEvent e;
        e.at = Engine::ScriptTime::Frame(1);
        e.op = c.op;
        e.key = c.key;
        e.button = c.button;
        backend.Script().Add(e);
        Frames(4);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(M().QuestIntro->gameObject().activeSelf());
        RunSeconds(3.5); // past the repeat guard of the next case's message
    }
}

// ---- open-panel count

TEST_F(TransitionTest, TheOpenPanelCountNeverGoesBelowZeroAndDrivesTheTick) {
    MakeWorld();
    Open("World");
    enum Op { Add, Decrease, Reset };
    struct Step {
        Op op;
        int count;
        bool tick;
    };
    // Closing from 2 to 1 keeps the tick off, and only reaching 0 turns it on. A further close at
    // 0 leaves the count at 0. A reset empties the count but does not touch the tick, which stays
    // off until the next decrease.
    const Step steps[] = {{Add, 1, false},     {Add, 2, false}, {Decrease, 1, false}, {Decrease, 0, true},
                          {Decrease, 0, true}, {Add, 1, false}, {Reset, 0, false},    {Decrease, 0, true}};
    int i = 0;
    for (const Step& s : steps) {
        if (s.op == Add) M().NumberOfOpenPanelsAdd();
        if (s.op == Decrease) M().NumberOfOpenPanelsDecrease();
        if (s.op == Reset) M().ResetNumberOfOpenPanels();
        EXPECT_EQ(M().NumberOfNoTickOpenPanels, s.count) << "step " << i;
        EXPECT_EQ(director->DoTick, s.tick) << "step " << i;
        ++i;
    }
}

// Two panels are open. The first fade-out takes its panel off the count when it ends, the second
// takes one off at once, so the count goes from 2 to 1 and then to 0. If the second were simply
// ignored, the tick would never resume.
TEST_F(TransitionTest, ASecondFadeOutDuringAFadeOutOnlyLowersTheCount) {
    MakeWorld();
    Open("World");
    M().NumberOfOpenPanelsAdd();
    M().NumberOfOpenPanelsAdd();
    M().FadeOutCover();
    M().FadeOutCover();
    EXPECT_EQ(M().NumberOfNoTickOpenPanels, 1);
    EXPECT_TRUE(M().fadingOutCover);
    RunSeconds(0.6);
    EXPECT_EQ(M().NumberOfNoTickOpenPanels, 0);
    EXPECT_TRUE(director->DoTick);
    EXPECT_FALSE(M().Cover->gameObject().activeSelf());
}

TEST_F(TransitionTest, FadeOutGivesTheMarkerBackWhenTheZoomEndsOrAtOnceWithoutACamera) {
    Open("World");
    auto parts = SF::Layout::Button(SF::Layout::Group(nullptr, "Buttons"), "Go", "Go", {0, 0}, {2, 1}, [] {});
    Engine::GameObject* marker = parts.button->SelectedMarker.Get();
    marker->SetActive(true);
    auto* sprite = marker->GetComponent<Engine::SpriteRenderer>();

    M().FadeOutCover();
    EXPECT_EQ(sprite->color.a, 1) << "no camera director: the zoom's continuation runs at once";
    // Lets the first fade finish. A second fade-out during it would only lower the panel count and
    // never reach the camera.
    RunSeconds(0.6);

    auto* camera = Engine::GameObject::Create("Camera Director")->AddComponent<FakeCamera>();
    M().FadeOutCover();
    EXPECT_EQ(camera->zoomIns, std::vector<float>{2});
    // The marker is hidden while the zoom runs and comes back only when the camera calls its
    // continuation, which this fake holds back until the test asks.
    EXPECT_EQ(sprite->color.a, 0);
    ASSERT_TRUE(static_cast<bool>(camera->pending));
    camera->pending();
    EXPECT_EQ(sprite->color.a, 1);
}

// ---- overlays and covers

TEST_F(TransitionTest, ShowAfterBlackHidesOrShowsTheOverlayObjectsAndRunsARepeatAtOnce) {
    Open("World");
    auto* a = Engine::GameObject::Create("MapA");
    auto* b = Engine::GameObject::Create("MapB");
    M().StuffTODisableOnOverlay = {a, nullptr, b};
    std::vector<std::string> ran;
    M().ShowAfterBlack([&] { ran.push_back("first"); }, false, TransitionManager::BackgroundObject::HIDE,
                       true, 0.5f);
    // Arrives while the first fade is still running, so its callback runs at once and its SHOW is
    // not acted on. The first call keeps its HIDE and its callback for the moment the screen is
    // black.
    M().ShowAfterBlack([&] { ran.push_back("repeat"); }, false, TransitionManager::BackgroundObject::SHOW,
                       true, 0.5f);
    EXPECT_EQ(ran, std::vector<std::string>{"repeat"});
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(M().coverText->gameObject().activeSelf());
    RunSeconds(0.55);
    EXPECT_EQ(ran, (std::vector<std::string>{"repeat", "first"}));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // The objects hidden by the overlay are remembered for a later SHOW. Two out of three entries
    // shows that the null one is passed over.
    EXPECT_EQ(M().toBeReactivated->size(), 2u);
    RunSeconds(0.55);
    EXPECT_FALSE(M().Cover->gameObject().activeSelf());

    // SHOW brings back what the earlier HIDE remembered and empties the list. With fade-out off,
    // the caller is left with a black screen and has to remove the cover itself.
    M().ShowAfterBlack([&] { ran.push_back("show"); }, false, TransitionManager::BackgroundObject::SHOW,
                       false, 0.3f);
    RunSeconds(1);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(M().toBeReactivated->empty());
    EXPECT_TRUE(M().Cover->gameObject().activeSelf()) << "without fade-out the screen stays black";
    EXPECT_EQ(M().Cover->alpha, 1);
}

TEST_F(TransitionTest, JustCoverHoldsTheTickAndInstantCoverCutsItShort) {
    MakeWorld();
    Open("World");
    // The house starts black; from alpha 0 the cover has a real fade to make, one that can be seen
    // running and be cut short.
    M().Cover->alpha = 0;
    auto* camera = Engine::GameObject::Create("Camera Director")->AddComponent<FakeCamera>();
    std::vector<std::string> ran;
    M().JustCover([&] { ran.push_back("cover"); });
    M().JustCover([&] { ran.push_back("repeat"); });
    EXPECT_EQ(ran, std::vector<std::string>{"repeat"});
    EXPECT_TRUE(M().Transitioning);
    EXPECT_FALSE(director->DoTick);
    // InstantCover has to stop the running fade, and this id is how that is checked further down:
    // after the call nothing may be tweening under it.
    EXPECT_TRUE(Engine::Tweens().IsTweening("TCOVER"));
    EXPECT_EQ(camera->zoomOuts, std::vector<bool>{true});
    RunSeconds(1.05);
    EXPECT_EQ(ran, (std::vector<std::string>{"repeat", "cover"}));
    EXPECT_FALSE(M().Transitioning);
    EXPECT_TRUE(director->DoTick);
    EXPECT_EQ(M().Cover->alpha, 1);

    M().Cover->alpha = 0;
    M().JustCover([&] { ran.push_back("cut short"); });
    RunSeconds(0.3);
    // Called 0.3 second into a fade of one second. The cover jumps to full black and the fade is
    // killed without completing, so a caller of JustCover cannot count on its callback once this
    // is used.
    M().InstantCover();
    EXPECT_EQ(M().Cover->alpha, 1);
    EXPECT_FALSE(Engine::Tweens().IsTweening("TCOVER"));
    RunSeconds(1.5);
    EXPECT_EQ(ran.size(), 2u) << "a killed cover fade runs no callback";
}

// `alpha` is the cover's value before the call and `after` its value once the wait is over. The
// two differ only for a cover that nobody uses and that is fully black.
struct HideCase {
    const char* name;
    bool coverInUse;
    float alpha;
    float after;
};

void PrintTo(const HideCase& c, std::ostream* os) {
    *os << c.name;
}

class HideTable : public TransitionTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HideTable, ChecksTheCoverAfterAWait) {
    const HideCase& c = GetParam();
    Open("World");
    M().coverInUse = c.coverInUse;
    M().Cover->alpha = c.alpha;
    M().HideCoverIfUnused();
    EXPECT_TRUE(M().hidingCoverIfUnused);
    // The wait ends between 0.5 and 0.7 second after the call. Checking on both sides shows the
    // cover is left alone during the wait, so a transition has time to claim it.
    RunSeconds(0.5);
    EXPECT_EQ(M().Cover->alpha, c.alpha);
    RunSeconds(0.2);
    EXPECT_FALSE(M().hidingCoverIfUnused);
    EXPECT_EQ(M().Cover->alpha, c.after);
    // Only the alpha changes. The cover's object stays active even when it has become fully
    // transparent.
    EXPECT_TRUE(M().Cover->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(HideCoverIfUnused, HideTable,
                         ::testing::Values(HideCase{"UnusedAndBlack", false, 1, 0},
                                           HideCase{"HeldByATransition", true, 1, 1},
                                           HideCase{"NotFullyBlack", false, 0.5f, 0.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- wiring

TEST_F(TransitionTest, TheFrameworksHookAndTheSavingIconReachTheScenesManager) {
    SF::RegisterFrameworkHooks();
    Open("World");
    EXPECT_FALSE(BW::Hooks().InTransition());
    // Set directly on the manager to show that the hook reads the live manager of the open scene
    // and not a value copied when it was registered.
    M().Transitioning = true;
    EXPECT_TRUE(BW::Hooks().InTransition());

    // A picture of the bundled data, not a plain white box in the corner.
    const std::string icon = M().Saving->sprite;
    ASSERT_FALSE(icon.empty());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets" / "images" /
                                        (icon + ".svg")))
        << icon;
    M().ShowSavingIcon();
    EXPECT_TRUE(M().Saving->gameObject().activeSelf());
    RunSeconds(1.1);
    EXPECT_FALSE(M().Saving->gameObject().activeSelf());

    SF::TransitionConfig::ChangeScene("Match");
    RunSeconds(0.5);
    EXPECT_EQ(builds, std::vector<std::string>{"Match"});
    // ChangeScene raises the flag on the old scene's manager. The flag is not carried over;
    // otherwise the new scene would report itself as in transition with nothing left to end it.
    EXPECT_FALSE(M().Transitioning) << "the new scene's manager starts clear";
}

} // namespace

namespace {

// The rect of the named object of the open scene, in screen pixels.
Engine::Rect RectOf(const std::string& name) {
    Engine::GameObject* object = Engine::GameObject::Find(name);
    // A name that is not found gives an empty rect, which overlaps nothing.
    return object ? Engine::UI::ScreenRect(*object) : Engine::Rect{};
}

// How far two rects overlap along their narrower axis (0 when they do not meet).
float Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    // Each side is the nearer right or top edge minus the farther left or bottom one, negative
    // when there is a gap. Spans of 0 to 10 and 8 to 20 share 2; if the heights share 5, the
    // result is 2. Rects that only touch count as apart.
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? std::min(w, h) : 0;
}

} // namespace

// The quest-completed panel's right column: the team caption, the coach block, the matches caption
// and the league row each have a place of their own (boxes may share a line's padding, no more).
TEST_F(TransitionTest, TheQuestCompletedColumnOfTheCoachAndTheLeagueHasNoTextOverAnother) {
    Open("World");
    ASSERT_TRUE(M().QuestCompleted);
    Engine::GameObject* panel = &M().QuestCompleted->gameObject();
    panel->SetActive(true);
    ASSERT_NE(Engine::GameObject::Find("CurrentScoreTitle"), nullptr);
    const std::vector<std::string> column = {
        "QuestCompletedHealth",      "CurrentScoreTitle",     "CurrentScoreTitleSubtitle",
        "CurrentScoreLabel",         "CurrentScoreHits",      "CurrentLevelLabel",
        "CurrentLevelValue",         "QuestCompletedMatches", "CurrentRankingPrestigeTitle",
        "CurrentRankingPrestigeNum", "WonPlayedTitle",        "WonPlayed"};
    // The tolerance grows with the panel: on one 900 pixels high, boxes may share up to 9 pixels.
    const float padding = Engine::UI::ScreenRect(*panel).height * 0.01f;
    for (std::size_t i = 0; i < column.size(); ++i)
        for (std::size_t j = i + 1; j < column.size(); ++j)
            EXPECT_LE(Overlap(RectOf(column[i]), RectOf(column[j])), padding)
                << column[i] << " and " << column[j];
    // Top to bottom in that order (the league row's two halves side by side).
    auto middle = [](const std::string& name) { return RectOf(name).y + RectOf(name).height / 2; };
    // Takes the direction of "down" from the first two entries, so the check does not depend on
    // whether screen y grows upwards or downwards.
    const float down = middle(column[1]) - middle(column[0]) > 0 ? 1.0f : -1.0f;
    // Stops before the last two of the twelve names. The won and played texts sit beside the
    // ranking texts, not below them, so they have no place in the vertical order.
    for (std::size_t k = 1; k + 2 < column.size(); ++k)
        EXPECT_GT(down * (middle(column[k]) - middle(column[k - 1])), 0)
            << column[k - 1] << " above " << column[k];
}
