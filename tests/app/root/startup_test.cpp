// The game root's staged start-up, its duplicates, and the small services made with it.
#include <sstream>

#include "app/AppTest.h"
#include "app/root/Language.h"
#include "app/root/RootServices.h"
#include "app/root/SFManager.h"
#include "app/save/PersistenceManager.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Time.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"
#include "framework/Hooks.h"

namespace {

using SF::SFManager;

// Stage reached: 0 nothing, 1 project loading (or loaded, strings not yet ready), 2 strings
// ready (waiting on the title), 3 story set up and running.
int Stage(const SFManager& root) {
    // Asked from the last stage back, because earlier latches stay set: a running root also has
    // its strings and project ready, and would read as 2 if those were tested first.
    if (root.FrameworkAndPlayState.IsRunning()) return 3;
    if (root.I18nSetup_2.IsSetupped()) return 2;
    // The negation covers a load under way as well as a finished one; both count as 1 until the
    // strings are ready.
    if (!root.LoquentSetup_1.IsToBeSetupped()) return 1;
    return 0;
}

class StartupTest : public Testing::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // The fake loads run as routines on this object. It survives scene changes, so a load is
        // not cut off when a test switches scenes in the middle of it.
        host = Engine::GameObject::Create("loader host");
        Engine::GameObject::DontDestroyOnLoad(host);
        // A project load that takes `loadFrames` frames.
        SF::TheApp().Services.LoadProject = [this](const std::string& path,
                                                   KX::Loquent::SystemLanguage language) {
            // Recorded as soon as the shell asks, so tests can count the loads and check path and
            // language without waiting for one to end.
            loads.emplace_back(path, language);
            auto outcome = std::make_shared<KX::Loquent::LoadOutcome>();
            // The failure is noted before the routine starts, but a failed load takes its frames
            // like a good one and the waiting code learns of it at the end.
            if (failLoad) outcome->Fail("index.txt is missing");
            // The frame count is a parameter and not a capture, because parameters are copied into
            // the coroutine while captures stay in the lambda object, which is gone by the time
            // the routine resumes.
            auto routine = [](int frames) -> Engine::Routine {
                for (int i = 0; i < frames; ++i)
                    co_await Engine::NextFrame{};
            };
            return KX::Loquent::WaitHandle(Engine::StartRoutine(*host, routine(loadFrames)), outcome);
        };
        SF::TheApp().Services.SetupI18n = [this] { ++i18nSetups; };
        assets = std::make_shared<SF::GameAssets>();
        assets->Root.DialogueProjectPath = "Test/project";
    }

    SFManager* MakeRoot() {
        // The callback is attached after creation, which is early enough since the story is set up
        // in a later frame. When a root already exists, creation returns that one and its callback
        // is replaced.
        SFManager* root = SF::CreateGameRoot(assets);
        root->CallBackAfterSetup = [this] {
            ++callbacks;
            // These two keep the state as it is at the moment of the callback, which shows the
            // order of events and not just the final result. The count stays -1 when the test has
            // made no world.
            callbackSawRunning = SFManager::ThisAndStorySetupped();
            callbackSawSetups = director ? director->setups : -1;
        };
        return root;
    }

    // With the defaulted comparison a whole run is checked against a table in one go.
    struct Row {
        int frame;
        std::string scene;
        int stage;
        bool setupped;
        int setups;
        int callbacks;
        friend bool operator==(const Row&, const Row&) = default;
    };
    // Needs MakeWorld to have run, as the director is read without a check; a missing root is
    // allowed and gives stage -1.
    Row Snapshot(int frame) {
        const SFManager* root = SFManager::I();
        return {frame,
                Engine::Scenes::ActiveSceneName(),
                root ? Stage(*root) : -1,
                SFManager::ThisAndStorySetupped(),
                director->setups,
                callbacks};
    }
    // Prints rows in the form of the expected table, with flags as 0 and 1, so that a mismatch can
    // be compared line by line.
    static std::string Print(const std::vector<Row>& rows) {
        std::ostringstream out;
        for (const Row& r : rows)
            out << "{" << r.frame << ", \"" << r.scene << "\", " << r.stage << ", " << r.setupped << ", "
                << r.setups << ", " << r.callbacks << "}\n";
        return out.str();
    }

    Engine::GameObject* host = nullptr;
    std::shared_ptr<SF::GameAssets> assets;
    std::vector<std::pair<std::string, KX::Loquent::SystemLanguage>> loads;
    // Read when a load starts, not when the loader is installed, so a test can still change it
    // after SetUp.
    int loadFrames = 3;
    bool failLoad = false;
    int i18nSetups = 0;
    int callbacks = 0;
    bool callbackSawRunning = false;
    int callbackSawSetups = -1;
};

// From the title to the house. The load takes three frames of its own, and each routine that
// waits on another resumes a frame later (load -> LoadLoquent -> SetupLoquent), so the project
// latch completes at the end of frame 6; the strings are ready in frame 7; the title holds the
// story back; the scene requested in frame 6 becomes active at the end of frame 9, and frame 10,
// the first frame of "World", sets the story up and runs the callback once.
TEST_F(StartupTest, StartUpAsAFrameTable) {
    MakeWorld();
    OpenScene("Intro");
    MakeRoot();
    std::vector<Row> rows;
    for (int frame = 1; frame <= 12; ++frame) {
        if (frame == 6) Engine::Scenes::LoadScene("World");
        loop.RunFrame();
        rows.push_back(Snapshot(frame));
    }
    // clang-format off
    const std::vector<Row> expected = {
        // frame  scene    stage  ThisAndStorySetupped  DoSetup calls  callbacks
        {1, "Intro", 1, false, 0, 0},
        {2, "Intro", 1, false, 0, 0},
        {3, "Intro", 1, false, 0, 0},
        {4, "Intro", 1, false, 0, 0},
        {5, "Intro", 1, false, 0, 0},
        {6, "Intro", 1, false, 0, 0},
        {7, "Intro", 2, false, 0, 0},
        {8, "Intro", 2, false, 0, 0},
        {9, "World", 2, false, 0, 0},
        {10, "World", 3, true, 1, 1},
        {11, "World", 3, true, 1, 1},
        {12, "World", 3, true, 1, 1},
    };
    // clang-format on
    EXPECT_EQ(rows, expected) << Print(rows);
    // In the callback the story already counts as running and DoSetup has been called once, so
    // code hooked in there can rely on both.
    EXPECT_TRUE(callbackSawRunning);
    EXPECT_EQ(callbackSawSetups, 1);
    EXPECT_EQ(i18nSetups, 1);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].first, "Test/project");

    // Later frames and later scenes never run the story set-up again.
    Frames(30);
    Engine::Scenes::LoadScene("Match");
    Frames(30);
    EXPECT_EQ(director->setups, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(SFManager::ThisAndStorySetupped());
}

TEST_F(StartupTest, OnTheTitleTheStoryIsNeverSetUp) {
    MakeWorld();
    OpenScene("Intro");
    MakeRoot();
    // Far beyond frame 7, where the strings are ready, so the title alone is holding the story
    // back.
    Frames(300);
    EXPECT_EQ(Stage(*SFManager::I()), 2);
    EXPECT_FALSE(SFManager::ThisAndStorySetupped());
    EXPECT_EQ(director->setups, 0);
}

// A root made directly in a game scene (a development shortcut) sets the story up in the first
// frame after the project and the strings are ready.
TEST_F(StartupTest, InAGameSceneTheStoryStartsOnceTheProjectIsLoaded) {
    MakeWorld();
    OpenScene("World");
    MakeRoot();
    std::vector<int> stages;
    for (int frame = 1; frame <= 8; ++frame) {
        loop.RunFrame();
        stages.push_back(Stage(*SFManager::I()));
    }
    // Stage 2 is absent: the strings become ready in frame 7 and, with no title to wait for, the
    // story starts within that same frame. On the title the same frame ends at 2.
    EXPECT_EQ(stages, (std::vector<int>{1, 1, 1, 1, 1, 1, 3, 3}));
    EXPECT_EQ(director->setups, 1);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(StartupTest, ASecondRootDestroysItselfAndKeepsTheFirstsLatches) {
    MakeWorld();
    OpenScene("World");
    SFManager* first = MakeRoot();
    // The story starts in frame 7, so ten frames are enough for every latch to be set before the
    // second root is tried.
    Frames(10);
    ASSERT_TRUE(SFManager::ThisAndStorySetupped());
    auto* firstTime = SF::SFTimeManager::I();
    auto* firstDetector = SF::PlatformDetector::I();
    auto* firstPersistence = SF::PersistenceManager::I();

    // The title scene makes the services again.
    OpenScene("Intro");
    // Created directly and not through MakeRoot, which would replace the first root's callback.
    // The caller gets the surviving root back, not the duplicate.
    SFManager* again = SF::CreateGameRoot(assets);
    EXPECT_EQ(again, first);
    // Gives duplicates time to disappear and gives a wrongly restarted start-up time to show as a
    // second load or set-up.
    Frames(10);
    EXPECT_EQ(SFManager::I(), first);
    EXPECT_TRUE(first->LoquentSetup_1.IsSetupped());
    EXPECT_TRUE(first->I18nSetup_2.IsSetupped());
    EXPECT_TRUE(SFManager::ThisAndStorySetupped());
    EXPECT_EQ(SF::SFTimeManager::I(), firstTime);
    EXPECT_EQ(SF::PlatformDetector::I(), firstDetector);
    EXPECT_EQ(SF::PersistenceManager::I(), firstPersistence);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<SFManager>().size(), 1u);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<SF::PersistenceManager>().size(), 1u);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(director->setups, 1);
    EXPECT_EQ(CountLogged("DUPLICATED"), 0); // silently
}

// The return to the title destroys the root; the next one runs every stage again.
TEST_F(StartupTest, ARootMadeAfterTheFirstWasDestroyedStartsAgain) {
    MakeWorld();
    OpenScene("World");
    // The id is kept instead of the pointer: the first root is destroyed below, and a new one may
    // be given the same address.
    const Engine::ObjectId first = MakeRoot()->InstanceId();
    Frames(10);
    Engine::GameObject::Destroy(&SFManager::I()->gameObject());
    OpenScene("Intro");
    SFManager* second = MakeRoot();
    EXPECT_FALSE(second->InstanceId() == first);
    Frames(10);
    // The new root stands on the title, so 2 is as far as it gets; the second load proves that it
    // went through the first stage again.
    EXPECT_EQ(Stage(*second), 2);
    EXPECT_EQ(loads.size(), 2u);
}

TEST_F(StartupTest, TheProjectLoadsInTheCurrentLanguage) {
    // Set before the root exists, because the language is handed over when the load starts.
    SF::SetCurrentLanguageCode("IT");
    OpenScene("Intro");
    MakeRoot();
    Frames(2);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].second, KX::Loquent::SystemLanguage::Italian);
}

// A project that cannot load is reported, and the title still shows instead of staying black.
TEST_F(StartupTest, AFailedProjectLoadIsReportedAndTheStartUpGoesOn) {
    failLoad = true;
    OpenScene("Intro");
    MakeRoot();
    // A failed load keeps the timing of a good one, so the strings are ready in frame 7 here too
    // and the title can go on.
    Frames(10);
    EXPECT_TRUE(LoggedError("did not load: index.txt is missing"));
    EXPECT_EQ(Stage(*SFManager::I()), 2);
}

// A story set-up that throws is reported once; the play state is not left waiting for ever
// (which would retry the set-up in every frame).
TEST_F(StartupTest, AStorySetUpThatThrowsIsReportedOnce) {
    MakeWorld();
    director->throwOnSetup = true;
    OpenScene("World");
    MakeRoot();
    // The set-up fails in frame 7, which leaves more than twenty frames in which a retry would
    // raise the count or log again.
    Frames(30);
    EXPECT_EQ(director->setups, 1);
    EXPECT_EQ(CountLogged("the story set-up failed: quest sources missing"), 1);
    // True although the director threw: it says that the set-up stage is over, not that it
    // succeeded.
    EXPECT_TRUE(SFManager::ThisAndStorySetupped());
}

TEST_F(StartupTest, TheGameClockStartsWithTheStory) {
    MakeWorld();
    OpenScene("Intro");
    MakeRoot();
    // Enough frames for project and strings, so the clock is waiting for the story and for nothing
    // else.
    Frames(20);
    EXPECT_FALSE(SF::SFTimeManager::I()->didSetup);
    Engine::Scenes::LoadScene("World");
    for (int i = 0; i < 100 && !SFManager::ThisAndStorySetupped(); ++i)
        loop.RunFrame();
    ASSERT_TRUE(SF::SFTimeManager::I()->didSetup);
    // The clock is read at the end of the frame that started it, so it holds at most about one
    // frame of 1/60 second.
    const float startedAt = BW::SimpleGameTimeManager::GameElapsedTime;
    EXPECT_LT(startedAt, 0.02f);
    Engine::Time::SetTimeScale(2);
    // One real second at time scale 2 has to advance the game clock by 2.
    RunSeconds(1.0);
    EXPECT_NEAR(BW::SimpleGameTimeManager::GameElapsedTime - startedAt, 2.0f, 0.05f);
}

// The real loader on the bundled project.
TEST_F(StartupTest, TheBundledProjectLoadsThroughTheDialogueEngine) {
    // Takes out the fake set in SetUp, so the root falls back on the real loader.
    SF::TheApp().Services.LoadProject = nullptr;
    KX::Loquent::ProjectFiles::SetDataLocation(std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets");
    auto shipped = std::make_shared<SF::GameAssets>(); // the shipped default project path
    OpenScene("Intro");
    SF::CreateGameRoot(shipped);
    // How many frames a real load takes is not fixed, so the loop waits for the strings and gives
    // up after 600.
    for (int i = 0; i < 600 && !SFManager::I()->I18nSetup_2.IsSetupped(); ++i)
        loop.RunFrame();
    EXPECT_TRUE(SFManager::I()->I18nSetup_2.IsSetupped());
    EXPECT_TRUE(KX::Loquent::LoquentManager::IsAnyProjectLoaded());
    EXPECT_FALSE(LoggedError("did not load"));

    // Inside an editor the root keeps a text of the story variables for inspection.
    BW::Hooks().IsEditor = [] { return true; };
    loop.RunFrame();
    BW::Hooks().IsEditor = nullptr;
    const std::string& text = SFManager::I()->VarDebug;
    EXPECT_NE(text.find("STORY_PHASE=INTRO     "), std::string::npos) << text.substr(0, 200);
}

// ---- platform, frame rate, images, development keys

TEST_F(StartupTest, PlatformQueriesFollowTheRealDeviceOrTheEmulatedOne) {
    using PD = SF::PlatformDetector;
    using Kind = Engine::Platform::PlatformKind;
    struct Case {
        Kind real;
        PD::EmulatedPlatform emulated;
        bool production;
        bool alsoIfSimulating;
        bool mobile, console, handheldPc;
    };
    // Emulation counts only when the caller asks for it and the build is not production: of the
    // three desktop rows that emulate MOBILE, just the first answers mobile. It adds to the real
    // device and does not replace it, so a phone that emulates SWITCH is both in the last row.
    const std::vector<Case> cases = {
        {Kind::Desktop, PD::EmulatedPlatform::NONE, false, true, false, false, false},
        {Kind::Mobile, PD::EmulatedPlatform::NONE, false, false, true, false, false},
        {Kind::HandheldConsole, PD::EmulatedPlatform::NONE, true, false, false, true, false},
        {Kind::Desktop, PD::EmulatedPlatform::MOBILE, false, true, true, false, false},
        {Kind::Desktop, PD::EmulatedPlatform::MOBILE, false, false, false, false, false},
        {Kind::Desktop, PD::EmulatedPlatform::MOBILE, true, true, false, false, false},
        {Kind::Desktop, PD::EmulatedPlatform::SWITCH, false, true, false, true, false},
        {Kind::Desktop, PD::EmulatedPlatform::STEAMDECK, false, true, false, false, true},
        {Kind::Mobile, PD::EmulatedPlatform::SWITCH, false, true, true, true, false},
    };
    OpenScene("Intro");
    SFManager* root = MakeRoot();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "real " << static_cast<int>(c.real) << " emulated " << static_cast<int>(c.emulated)
                     << " production " << c.production << " alsoIfSimulating " << c.alsoIfSimulating);
        // The kind is captured by value, since the service stays installed after the loop and its
        // table are gone.
        SF::TheApp().Services.RealPlatform = [k = c.real] { return k; };
        root->Production = c.production;
        // The queries follow without a frame in between, because a frame in production would set
        // this back to NONE before the answers are read.
        PD::I()->EmulateWhat = c.emulated;
        EXPECT_EQ(PD::IsMobile(c.alsoIfSimulating), c.mobile);
        EXPECT_EQ(PD::IsSwitch(c.alsoIfSimulating), c.console);
        EXPECT_EQ(PD::IsSteamDeck(c.alsoIfSimulating), c.handheldPc);
        // Derived from the two columns, which also checks that the handheld PC counts as neither.
        EXPECT_EQ(PD::IsSwitchOrMobile(c.alsoIfSimulating), c.mobile || c.console);
    }
}

TEST_F(StartupTest, ProductionResetsTheEmulatedPlatformEveryFrame) {
    OpenScene("Intro");
    SFManager* root = MakeRoot();
    root->Production = true;
    SF::PlatformDetector::I()->EmulateWhat = SF::PlatformDetector::EmulatedPlatform::MOBILE;
    loop.RunFrame();
    EXPECT_EQ(SF::PlatformDetector::I()->EmulateWhat, SF::PlatformDetector::EmulatedPlatform::NONE);
    // Even a caller that accepts emulation gets the real device now.
    EXPECT_FALSE(SF::PlatformDetector::IsMobile(true));
}

TEST_F(StartupTest, FrameRateFollowsTheDeviceAndTheBuild) {
    struct Case {
        Engine::Platform::PlatformKind real;
        bool production;
        // The rate at creation depends on the device alone, 60 or 40. The first frame raises it to
        // 120 outside production and leaves it alone in production.
        int atCreation, afterStart;
    };
    for (const Case& c : std::vector<Case>{{Engine::Platform::PlatformKind::Desktop, false, 60, 120},
                                           {Engine::Platform::PlatformKind::Mobile, false, 40, 120},
                                           {Engine::Platform::PlatformKind::Mobile, true, 40, 40},
                                           {Engine::Platform::PlatformKind::Desktop, true, 60, 60}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.real) << " production " << c.production);
        // Each case starts from an empty engine and a fresh app state. The platform has to be set
        // after that reset and before the PerformanceManager exists, which picks its first rate on
        // creation.
        Engine::ResetEngine();
        SF::ResetAppLifetime();
        SF::TheApp().Services.RealPlatform = [k = c.real] { return k; };
        auto* root = Engine::GameObject::Create("SFManager")->AddComponent<SFManager>(assets);
        // Set after the root is created but before the first frame, which is when the rate is
        // adjusted to the build.
        root->Production = c.production;
        Engine::GameObject::Create("PerformanceManager")->AddComponent<SF::PerformanceManager>();
        EXPECT_EQ(Engine::RenderSettings::targetFrameRate(), c.atCreation);
        EXPECT_EQ(Engine::RenderSettings::vSyncCount(), 0);
        loop.RunFrame();
        EXPECT_EQ(Engine::RenderSettings::targetFrameRate(), c.afterStart);
    }
}

TEST_F(StartupTest, ImagesAreFoundIgnoringCaseAndMissingOnesFallBackOnlyInProduction) {
    SF::ImageConfiguration images;
    // The two names are equal but for case, so the first in the list wins both look-ups below,
    // even the one spelled exactly like the second.
    images.Images = {{"CAT", "pets/cat"}, {"cat", "pets/other_cat"}};
    images.FallbackSprite = "ui/missing";
    EXPECT_EQ(images.GetImageByName("cat", false).Image, "pets/cat");
    EXPECT_EQ(images.GetImageByName("Cat", true).Image, "pets/cat");
    EXPECT_THROW(images.GetImageByName("dog", false), SF::ImageLookupError);
    const auto fallback = images.GetImageByName("dog", true);
    EXPECT_EQ(fallback.Name, "dog");
    EXPECT_EQ(fallback.Image, "ui/missing");
    EXPECT_EQ(images.Images.size(), 2u); // not added
    EXPECT_TRUE(Logged("No image with name dog", Engine::LogType::Info));
}

// "j" held gives x8 within a second; letting go gives x1 back within the next second; "g" x0.5.
TEST_F(StartupTest, DevelopmentTimeKeysChangeBothScalesOncePerSecond) {
    OpenScene("Intro");
    MakeRoot();
    using Engine::InputScript;
    using Engine::ScriptTime;
    // Script times are real seconds from the start of the run, so the pieces run below have to be
    // added up: 1.9, 3.0, 4.2 and 7.2.
    backend.LoadInputScript(InputScript()
                                .KeyDown(ScriptTime::Seconds(2.0), Engine::Key::J)
                                .KeyUp(ScriptTime::Seconds(4.0), Engine::Key::J)
                                .KeyDown(ScriptTime::Seconds(6.0), Engine::Key::G));
    auto scales = [] { return std::pair{Engine::Time::timeScale(), Engine::Time::tweenTimeScale()}; };
    auto runReal = [&](double seconds) { RunSeconds(seconds); };
    runReal(1.9);
    EXPECT_EQ(scales(), (std::pair{1.0f, 1.0f}));
    runReal(1.1); // 3.0 s
    EXPECT_EQ(scales(), (std::pair{8.0f, 8.0f}));
    runReal(1.2); // 4.2 s: released; checked at most an engine second (1/8 s real) later
    EXPECT_EQ(scales(), (std::pair{1.0f, 1.0f}));
    EXPECT_FALSE(SFManager::I()->beingSpeeduppedByKeyboard);
    // G goes down at 6.0 with time at normal speed, so the check once a second has seen it well
    // before 7.2. The script never lets it go, and the factor holds.
    runReal(3.0); // 7.2 s
    EXPECT_EQ(scales(), (std::pair{0.5f, 0.5f}));
}

TEST_F(StartupTest, TheStoryDebugSpeedUpHoldsTimeAtEight) {
    bool speedUp = true;
    // The switch is captured by reference, so the test turns the speed-up off in the middle of the
    // run without installing another hook.
    SF::Hooks().StoryDebugSpeedUp = [&] { return speedUp; };
    OpenScene("Intro");
    MakeRoot();
    RunSeconds(1.5);
    EXPECT_EQ(Engine::Time::timeScale(), 8.0f);
    speedUp = false;
    // At eight times the speed half a real second is four engine seconds, ample for the change to
    // be noticed.
    RunSeconds(0.5);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

} // namespace

namespace {

// It only notes which team asked and hands out the adversary the test has set, the same one for
// each match; that team must outlive its use.
class FakeStandings : public SF::TeamStandingsServices {
  public:
    void SetNextAdversary(SF::TeamServices& home) override { asked.push_back(home.AssetName()); }
    SF::TeamServices* GetNextAdversary() override { return adversary; }
    std::vector<std::string> asked;
    SF::TeamServices* adversary = nullptr;
};

TEST_F(StartupTest, TheDevelopmentChampionshipPlaysThreeInventedMatches) {
    Testing::FakeTeam homeTeam("HOME"), awayTeam("AWAY");
    auto* standings = Engine::GameObject::Create("TeamStandings")->AddComponent<FakeStandings>();
    standings->adversary = &awayTeam;
    SF::TeamServices::SetHome(&homeTeam);
    std::vector<std::pair<int, int>> scores;
    // Stands at the end of the chain: each match played arrives here with its score and with the
    // two teams, which are compared by address so that a copy would fail.
    SF::Hooks().MatchEnded = [&](SF::DramaturgTypes::MatchResult& r, int h, int a, SF::TeamServices& home,
                                 SF::TeamServices& away) {
        EXPECT_EQ(r, SF::DramaturgTypes::MatchResult{}); // constructed empty
        EXPECT_EQ(&home, &homeTeam);
        EXPECT_EQ(&away, &awayTeam);
        scores.emplace_back(h, a);
    };
    auto* tests = Engine::GameObject::Create("TestsManager")->AddComponent<SF::TestsManager>();
    tests->StartChampionship();
    // One request per match, always for the home team, so the adversary is asked for anew each
    // time.
    EXPECT_EQ(standings->asked, (std::vector<std::string>{"HOME", "HOME", "HOME"}));
    ASSERT_EQ(scores.size(), 3u);
    for (auto [h, a] : scores) {
        // The scores are random and no seed is set, so only the range is checked, 20 and 99
        // included.
        EXPECT_TRUE(h >= 20 && h <= 99) << h;
        EXPECT_TRUE(a >= 20 && a <= 99) << a;
    }
    // Without standings it says so and plays nothing.
    Engine::GameObject::Destroy(&standings->gameObject());
    tests->OneMatch();
    // Still the three of the championship: the single match without standings has reported no
    // score.
    EXPECT_EQ(scores.size(), 3u);
    EXPECT_TRUE(LoggedWarning("needs the league standings"));
}

// A broken configuration file is reported by name; the rest loads and the game starts anyway.
TEST_F(StartupTest, ABrokenConfigurationFileIsReportedAndTheRestLoads) {
    const auto data = scratch / "data";
    // The copy below makes only the last folder of its target, so the one above it must exist. The
    // test then breaks files in the scratch copy and leaves the project's own untouched.
    std::filesystem::create_directories(data);
    std::filesystem::copy(std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets" / "config",
                          data / "config");
    // The text is well-formed JSON, so what gets reported is its content and not a syntax error.
    WriteText(data / "config" / "ui_settings.json", "{\"TextCharWriteSpeedFast\": 0}");
    std::filesystem::remove(data / "config" / "images.json");
    const auto loaded = SF::GameAssets::Load(data);
    // The next lines read both entries by index, so a wrong count must end the test here. They
    // also fix the order: ui_settings.json is reported before images.json.
    ASSERT_EQ(loaded->Problems.size(), 2u);
    EXPECT_NE(loaded->Problems[0].find("config/ui_settings.json"), std::string::npos);
    EXPECT_NE(loaded->Problems[1].find("config/images.json"), std::string::npos);
    EXPECT_FALSE(loaded->Audios->All().empty());
    EXPECT_FALSE(loaded->TaskImages->Images.empty());
    // The missing file leaves an empty list and not a null pointer, so code that reads the images
    // needs no extra check.
    EXPECT_TRUE(loaded->Images->Images.empty());
    OpenScene("Intro");
    EXPECT_NE(SF::CreateGameRoot(loaded), nullptr);
}

} // namespace
