// The settings screen and its language picker, in scenes built with the cover and settings
// layouts: opening and closing with the panel count, music muffle and jam, refused opens, the
// apply operations, the resolution walk, the picker's focus and language switch on the demo
// dialogue project, the input contexts, leaving, and settings that survive a restart.
#include <ostream>

#include "app/AppTest.h"
#include "app/root/DialogueServices.h"
#include "app/root/FrameworkWiring.h"
#include "app/root/Language.h"
#include "app/root/SFManager.h"
#include "app/save/PersistenceManager.h"
#include "app/settings/SettingsManager.h"
#include "app/transitions/TransitionManager.h"
#include "app/ui/Layout.h"
#include "dialogue/FileManager.h"
#include "dialogue/I18n.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Platform.h"
#include "engine/Scheduler.h"
#include "engine/audio/AudioManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "framework/input/InputCollectRaise.h"
#include "framework/toolkit/TTMixer.h"
#include "framework/toolkit/TTScene.h"

namespace {

using Engine::GameObject;
using SF::SettingsConfig;
using SF::SettingsManager;
using SF::TransitionManager;
using JamState = SF::MatchManagerServices::JamState;

// Records what the settings panel asks of a match. Both calls set the state without looking at the
// old one, so a RestoreJam that should not have come turns PAUSED or STRATEGY into RUNNING_NORMAL
// and shows up in the state as well as in the count.
class FakeMatch : public SF::MatchManagerServices {
  public:
    JamState CurrentJamState() const override { return state; }
    void PauseJam() override {
        ++pauses;
        state = JamState::PAUSED;
    }
    void RestoreJam() override {
        ++restores;
        state = JamState::RUNNING_NORMAL;
    }
    void ControllerDisconnected() override {}
    JamState state = JamState::RUNNING_NORMAL;
    int pauses = 0, restores = 0;
};

// Depth-first search that tests the root before its children, so the first of several objects with
// one name wins. Inactive objects are found too, which the checks on hidden buttons need. A null
// root gives null, so a caller can pass a panel that is not set.
GameObject* FindIn(GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (GameObject* child : root->Children())
        if (GameObject* found = FindIn(child, name)) return found;
    return nullptr;
}

// Shared fixture: registers the scenes, catches the smartness hook and gives short ways to press
// buttons and read marks. The panel under test belongs to a scene, so a test has to call Open
// before it uses S() or T().
class SettingsTest : public Testing::AppTest {
  public:
    // Looks the instance up on each call. Opening a scene builds a new manager, so a reference
    // kept across a scene change would point at the old one.
    SettingsManager& S() { return *SettingsManager::I(); }
    TransitionManager& T() { return *TransitionManager::I(); }

  protected:
    // The base fixture is set up first, since the story variables, scenes, hooks and persistence
    // object are added on top of it. Registering a scene builds nothing yet; the builder runs when
    // the scene opens.
    void SetUp() override {
        AppTest::SetUp();
        InitSceneFlowVars();
        // The three scenes share one builder and differ just in the name written to builds. The
        // lambda copies the pointer, which stays valid after the loop because it points to a
        // string literal.
        for (const char* scene : {"Intro", "World", "Match"})
            Engine::Scenes::Register(scene, [this, scene] {
                builds.push_back(scene);
                SF::Layout::MakeCamera();
                SF::Layout::MakeEventSystem();
                SF::BuildTransitionLayout();
                SF::BuildSettingsLayout();
            });
        // Catches the value the difficulty setting sends to the match, so no real match is needed
        // to check it.
        SF::Hooks().ApplyMatchSmartness = [this](int v) { smartness = v; };
        MakePersistence();
        // The muffle count is global and outlives a scene, so a panel left open by an earlier test
        // would otherwise shift the counts here.
        BW::TT::ResetMusicMuffling();
    }
    // The framework hooks and the URL opener outlive a test, and the opener of the feedback test
    // holds a reference to a local vector. Both are dropped before the base fixture goes down.
    void TearDown() override {
        BW::ResetHooks();
        Engine::Platform::SetUrlOpener({});
        AppTest::TearDown();
    }

    // The host is marked to outlive scene loads, because it is made before the first scene opens
    // and the settings are written from later ones. The restart test calls this again after the
    // engine reset.
    void MakePersistence() {
        auto* host = GameObject::Create("PersistenceManager");
        GameObject::DontDestroyOnLoad(host);
        host->AddComponent<SF::PersistenceManager>();
    }

    // The story variables the cover layout reads, beside the fixture's own.
    void Open(const std::string& scene) {
        OpenScene(scene);
        Frames(2);
        // Forgets the build that Open itself caused, so builds lists just the scenes built
        // afterwards.
        builds.clear();
    }

    int Muffles() const { return BW::TT::NumberOfLowMuffledCalls; }
    bool PanelShown() { return S().SettingsPanel->activeSelf(); }
    // Searches the settings panel, then the language picker, then the controls map, as these are
    // separate trees. A name found in an earlier tree hides the same name in a later one; null
    // means it is in none of them.
    GameObject* Object(std::string_view name) {
        for (GameObject* root :
             {S().SettingsPanel.Get(), S().LanguagePickPanel.Get(), S().ControlsMapCanvas.Get()})
            if (GameObject* found = FindIn(root, name)) return found;
        return nullptr;
    }
    SF::SpriteButton* Button(std::string_view name) {
        GameObject* o = Object(name);
        return o ? o->GetComponent<SF::SpriteButton>() : nullptr;
    }
    // Launches the button directly, without pointer, focus or input context, so it also works
    // while the panel is still fading in. The assertion leaves this helper alone on failure: the
    // calling test carries on with its next line.
    void Click(std::string_view name) {
        SF::SpriteButton* b = Button(name);
        ASSERT_TRUE(b) << name;
        b->Launched();
    }
    // The radio mark of each button shown.
    std::vector<bool> Marks(std::initializer_list<const char*> names) {
        // Results stand in the order of the names given, so a test can compare a whole radio group
        // at once and see that the other marks went off as well as that the right one came on.
        std::vector<bool> shown;
        for (const char* n : names)
            shown.push_back(BW::TT::FindObjectChildWithTag(Object(n), BW::TT::FirstImage)->activeSelf());
        return shown;
    }
    // Opens the file anew on each call, so it tells what has reached the disk and not what is held
    // in memory. The marker text keeps a missing key apart from a key stored with an empty value.
    std::string Stored(std::string_view key) {
        const Engine::SaveReader r =
            Engine::SaveStore(SF::PersistenceManager::AppDatapath()).Read("SfableSettings.es3");
        return r.KeyExists(key) ? r.Load<std::string>(key, "") : std::string("<absent>");
    }
    bool SettingsFileExists() { return Exists(GameFile("SfableSettings.es3")); }

    std::vector<std::string> builds;
    // The last value sent through ApplyMatchSmartness. Tests set it back to -1 to detect whether
    // the hook is called again.
    int smartness = -1;
};

// ---- opening and closing

struct JamCase {
    const char* name;
    bool match;
    JamState state;
    // Whether opening the panel has to pause the jam, and so whether closing has to restore it.
    // This holds for a running jam alone.
    bool paused;
};
// GoogleTest finds this overload by the argument's type and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const JamCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenCloseTable : public SettingsTest, public ::testing::WithParamInterface<JamCase> {};

// Follows one open and close and checks that each effect is undone: the panel count, the
// director's tick, the music muffle and the jam. The same round is then made through the settings
// key hook.
TEST_P(OpenCloseTable, OpeningAndClosingArePaired) {
    const JamCase& c = GetParam();
    MakeWorld();
    Open(c.match ? "Match" : "World");
    FakeMatch* match = nullptr;
    if (c.match) {
        match = GameObject::Create("MatchManager")->AddComponent<FakeMatch>();
        match->state = c.state;
    }

    // The checks that follow run without a frame in between, so the count, tick, muffle and pause
    // must happen inside the call itself. Just the panel's appearance waits for the fade.
    S().OpenSettings();
    EXPECT_TRUE(S().showing);
    EXPECT_EQ(T().NumberOfNoTickOpenPanels, 1);
    EXPECT_FALSE(director->DoTick);
    EXPECT_EQ(Muffles(), 1);
    EXPECT_EQ(BW::TT::MState, BW::TT::MusicState::MUFFLED);
    EXPECT_EQ(S().pausedJam, c.paused);
    if (match) {
        // With RUNNING_NORMAL the count goes from 0 to 1. With PAUSED or STRATEGY it stays 0, and
        // pausedJam stays false so that closing knows there is nothing to restore.
        EXPECT_EQ(match->pauses, c.paused ? 1 : 0);
    }
    EXPECT_FALSE(PanelShown()) << "the panel shows at full black";
    RunSeconds(0.4);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(S().ButtonList->activeSelf());
    // Opening must not write the file; closing does, as the check after CloseSettings shows.
    EXPECT_FALSE(SettingsFileExists());

    S().CloseSettings();
    EXPECT_FALSE(S().showing);
    EXPECT_TRUE(SettingsFileExists());
    EXPECT_EQ(T().NumberOfNoTickOpenPanels, 0);
    EXPECT_TRUE(director->DoTick);
    EXPECT_EQ(Muffles(), 0);
    EXPECT_EQ(BW::TT::MState, BW::TT::MusicState::DEFAULT);
    if (match) {
        EXPECT_EQ(match->restores, c.paused ? 1 : 0);
        // A jam that was already paused has to stay paused. Restoring it would leave
        // RUNNING_NORMAL here and set the match going behind the player's back.
        EXPECT_EQ(match->state, c.state) << "the jam is as it was before the panel opened";
    }
    RunSeconds(0.4);
    EXPECT_FALSE(PanelShown());

    // The settings key toggles through the framework's hook.
    SF::RegisterFrameworkHooks();
    ASSERT_TRUE(BW::Hooks().OpenCloseSettings);
    // The hook returns true when it opens and also when it closes: the result says that the key
    // was taken, not which way the panel went.
    EXPECT_TRUE(BW::Hooks().OpenCloseSettings());
    EXPECT_TRUE(S().showing);
    RunSeconds(0.4);
    EXPECT_TRUE(BW::Hooks().OpenCloseSettings());
    EXPECT_FALSE(S().showing);
    EXPECT_EQ(Muffles(), 0);
    EXPECT_EQ(T().NumberOfNoTickOpenPanels, 0);
}

// The name function turns each case name into the test's suffix, so names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Jam, OpenCloseTable,
                         ::testing::Values(JamCase{"NoMatch", false, JamState::UNDEFINED, false},
                                           JamCase{"RunningJam", true, JamState::RUNNING_NORMAL, true},
                                           JamCase{"PausedJam", true, JamState::PAUSED, false},
                                           JamCase{"StrategyPhase", true, JamState::STRATEGY, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Each case is arranged so that OpenSettings has to refuse, then tried on the default platform and
// again as a mobile one. The parts move even on a refused open, because their placement does not
// depend on the panel opening.
TEST_F(SettingsTest, RefusedOpensChangeNothingButMoveThePartsOnSmallScreens) {
    struct Case {
        const char* name;
        std::function<void(SettingsTest&)> arrange;
        int panels, muffles;
    };
    // The numbers are the totals expected after the refused call. In the last case the arrangement
    // itself opens the panel, so both are 1 and a second open must not make them 2. Nothing here
    // closes that panel, and no case follows it.
    const std::vector<Case> cases = {
        {"blocked", [](SettingsTest& t) { t.S().InhibitSettings = true; }, 0, 0},
        {"in a transition", [](SettingsTest& t) { t.T().Transitioning = true; }, 0, 0},
        {"already open", [](SettingsTest& t) { t.S().OpenSettings(); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("World"); // a fresh match scene for each case
        Open("Match");
        auto* match = GameObject::Create("MatchManager")->AddComponent<FakeMatch>();
        c.arrange(*this);
        // Read after the arrangement, since the already open case has paused the jam once by then.
        // The refused open must add nothing to that.
        const int pauses = match->pauses;
        S().OpenSettings();
        EXPECT_EQ(T().NumberOfNoTickOpenPanels, c.panels);
        EXPECT_EQ(Muffles(), c.muffles);
        EXPECT_EQ(match->pauses, pauses);
        RunSeconds(0.5);
        EXPECT_EQ(PanelShown(), c.panels == 1);
        EXPECT_FLOAT_EQ(S().MovedParts->transform().localPosition.y, 0);

        SF::TheApp().Services.RealPlatform = [] { return Engine::Platform::PlatformKind::Mobile; };
        // Arranged again under the mobile platform. In the already open case this is one more
        // refused open, so the panel count still has to be 1 afterwards.
        c.arrange(*this);
        S().OpenSettings();
        EXPECT_FLOAT_EQ(S().MovedParts->transform().localPosition.y, -1.2f);
        EXPECT_EQ(T().NumberOfNoTickOpenPanels, c.panels);
        // The platform override belongs to the app and not to the scene. Left in place, it would
        // move the parts in the next case, which expects them at 0 first.
        SF::TheApp().Services.RealPlatform = nullptr;
    }
}

// Closing has one half that must be paired with an open and one that must not. The file is written
// and the callback runs in either case, but the panel count may not drop to -1 nor the other
// panel's muffle from 1 to 0.
TEST_F(SettingsTest, ClosingAClosedPanelWritesTheSettingsAndTakesNoOneElsesMuffle) {
    Open("World");
    BW::TT::MusicMuffled(); // another panel's
    int calls = 0;
    S().CloseSettings([&calls] { ++calls; });
    EXPECT_TRUE(SettingsFileExists());
    EXPECT_EQ(T().NumberOfNoTickOpenPanels, 0);
    EXPECT_EQ(Muffles(), 1);
    EXPECT_EQ(BW::TT::MState, BW::TT::MusicState::MUFFLED);
    EXPECT_EQ(calls, 1) << "a caller waiting on the close goes on";
}

// The other panel holds one muffle throughout, so the count goes 1, 2, 1, 2, 1. A second muffle
// taken by the picker inside the settings panel would give 3 and leave the music muffled after
// closing.
TEST_F(SettingsTest, ThePickerKeepsTheMuffleCountBalanced) {
    Open("World");
    BW::TT::MusicMuffled(); // another panel's

    // Opened while the panel refuses: the picker shows and muffles on its own.
    S().InhibitSettings = true;
    // The settings panel refuses, so showing stays false and the panel count stays 0. The picker
    // then has to take a muffle of its own and give it back when it closes.
    S().OpenLanguages();
    EXPECT_TRUE(S().LanguagePickPanel->activeSelf());
    EXPECT_FALSE(S().showing);
    EXPECT_EQ(Muffles(), 2);
    S().CloseLanguages();
    EXPECT_FALSE(S().LanguagePickPanel->activeSelf());
    EXPECT_EQ(Muffles(), 1);
    EXPECT_EQ(BW::TT::MState, BW::TT::MusicState::MUFFLED) << "the other panel is still open";
    EXPECT_EQ(T().NumberOfNoTickOpenPanels, 0);

    // Opened through the panel: one muffle for both.
    S().InhibitSettings = false;
    S().OpenLanguages();
    EXPECT_TRUE(S().showing);
    EXPECT_EQ(Muffles(), 2);
    EXPECT_EQ(T().NumberOfNoTickOpenPanels, 1);
    RunSeconds(0.5);
    EXPECT_TRUE(S().LanguagePickPanel->activeSelf());
    EXPECT_FALSE(S().ButtonList->activeSelf());
    // Closing the picker also closes the settings panel that it was opened through: the panel
    // count returns to 0 and the one shared muffle is released.
    S().CloseLanguages();
    EXPECT_EQ(Muffles(), 1);
    EXPECT_EQ(T().NumberOfNoTickOpenPanels, 0);
}

// Building the layout twice in one scene makes a second manager. The first must stay the instance,
// because the panel count and muffle it took can be given back by it alone.
TEST_F(SettingsTest, ASecondSettingsManagerGoesAway) {
    Open("World");
    SettingsManager* first = &S();
    SF::BuildSettingsLayout();
    EXPECT_EQ(SettingsManager::I(), first);
    EXPECT_TRUE(LoggedWarning("SettingsManager DUPLICATED!"));
    // The count is taken after a frame has run, so that the removal of the duplicate has taken
    // effect.
    Frames(1);
    int managers = 0;
    for (auto* m : GameObject::FindObjectsOfType<SettingsManager>()) {
        (void)m;
        ++managers;
    }
    EXPECT_EQ(managers, 1);

    // Without a panel the settings key is not taken.
    SF::RegisterFrameworkHooks();
    GameObject::Destroy(&first->gameObject());
    // False leaves the key to others. No frame runs after the destroy, so the hook must notice at
    // once that the manager is gone.
    EXPECT_FALSE(BW::Hooks().OpenCloseSettings());
}

// ---- applying settings

TEST_F(SettingsTest, VolumeStepsSetTheGlobalVolumeAndTheRadioMarks) {
    Open("World");
    S().OpenSettings();
    S().OpenGameSettings();
    // A step is an index and not a volume: 0, 1 and 2 stand for 0, 0.5 and 1. The last row leaves
    // full volume, which the out of range check below relies on.
    const struct {
        const char* button;
        int step;
        float volume;
        std::vector<bool> marks;
    } cases[] = {
        {"AudioOffBtn", 0, 0.0f, {true, false, false}},
        {"Audio50Btn", 1, 0.5f, {false, true, false}},
        {"AudioFullBtn", 2, 1.0f, {false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        EXPECT_EQ(SettingsConfig::Statics().AudioVolume, c.step);
        EXPECT_FLOAT_EQ(Engine::TheAudio().MasterVolume(), c.volume);
        EXPECT_EQ(Marks({"AudioOffBtn", "Audio50Btn", "AudioFullBtn"}), c.marks);
    }
    // A stored step out of range changes nothing.
    SettingsConfig::Statics().AudioVolume = 7;
    // Step 7 has no volume, so the master volume stays at 1 and the third mark stays lit. Neither
    // is clamped or cleared.
    SettingsConfig::UpdateVolume(true);
    EXPECT_FLOAT_EQ(Engine::TheAudio().MasterVolume(), 1.0f);
    EXPECT_EQ(Marks({"AudioOffBtn", "Audio50Btn", "AudioFullBtn"}), (std::vector<bool>{false, false, true}));
}

// Follows a difficulty through its stored value, the smartness hook, the radio marks and the
// label. The smartness is not the difficulty's number: story, default and hard send 1, 3 and 9.
TEST_F(SettingsTest, DifficultyWritesTheSmartnessAndMarksItsButton) {
    Open("World");
    S().OpenSettings();
    S().OpenGameplay();
    const struct {
        const char* button;
        SettingsConfig::MatchDifficulty difficulty;
        int smartness;
        std::vector<bool> marks;
    } cases[] = {
        {"DifficultyStory", SettingsConfig::MatchDifficulty::STORY, 1, {true, false, false}},
        {"DifficultyHard", SettingsConfig::MatchDifficulty::HARD, 9, {false, false, true}},
        {"DifficultyDefault", SettingsConfig::MatchDifficulty::DEFAULT, 3, {false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        EXPECT_EQ(SettingsConfig::Statics().CurrentMatchDifficulty, c.difficulty);
        EXPECT_EQ(smartness, c.smartness);
        EXPECT_EQ(Marks({"DifficultyStory", "DifficultyDefault", "DifficultyHard"}), c.marks);
        // The UI strings are not ready here: the label shows its key and the value.
        EXPECT_EQ(S().AILevel->text(), "SKILL_LEVEL " + std::to_string(c.smartness));
    }
    // Another value leaves the smartness and marks nothing.
    smartness = -1;
    // Unlike a volume step out of range, an unknown difficulty clears the marks. The hook is not
    // called, so smartness keeps the -1 set just before.
    S().SetDifficultyLevel(7);
    EXPECT_EQ(smartness, -1);
    EXPECT_EQ(Marks({"DifficultyStory", "DifficultyDefault", "DifficultyHard"}),
              (std::vector<bool>{false, false, false}));

    // Reopening focuses the current difficulty's button.
    S().SetDifficultyLevel(2);
    S().OpenGameplay();
    ASSERT_TRUE(S().GamePlayController->GetFocused());
    EXPECT_EQ(S().GamePlayController->GetFocused()->LaunchedSpriteButton.Get(), Button("DifficultyHard"));
}

// Checks both sides of each switch: the stored flag, and what it drives in the text speeds, the
// music group, the render quality or the match.
TEST_F(SettingsTest, TogglesWriteTheirSettingAndMarks) {
    auto assets = std::make_shared<SF::GameAssets>();
    // The slow text switch writes into the shared assets, so they are given to the app before the
    // scene opens, and the test reads the same object.
    SF::TheApp().Assets = assets;
    Open("World");
    S().OpenSettings();
    S().OpenGameSettings();
    SF::GlobalUISettings& ui = *assets->UISettings;
    // A switch carries two marks, one for each state, and exactly one of them may be lit. Checking
    // both catches a switch that lights one without putting out the other.
    GameObject* slowMark = BW::TT::FindObjectChildWithTag(Object("EnableSlowTextBtn"), BW::TT::FirstImage);
    GameObject* slowOffMark =
        BW::TT::FindObjectChildWithTag(Object("EnableSlowTextBtn"), BW::TT::SecondImage);

    Click("EnableSlowTextBtn");
    EXPECT_TRUE(SettingsConfig::Statics().UseSlowTexts);
    EXPECT_FLOAT_EQ(ui.TextCharInducedPause, 0.05f);
    EXPECT_FLOAT_EQ(ui.TextCharWriteSpeedFast, 0.03f);
    EXPECT_FLOAT_EQ(ui.TextCharWriteSpeedSlow, 0.04f);
    // A switch shows the state it is in, not the action it would take.
    EXPECT_EQ(S().EnableSlowText->text(), "TEXT_SPEED_SLOW");
    EXPECT_TRUE(slowMark->activeSelf());
    EXPECT_FALSE(slowOffMark->activeSelf());
    RunSeconds(1.2);
    Click("EnableSlowTextBtn");
    EXPECT_FALSE(SettingsConfig::Statics().UseSlowTexts);
    EXPECT_FLOAT_EQ(ui.TextCharInducedPause, 0.025f);
    EXPECT_FLOAT_EQ(ui.TextCharWriteSpeedFast, 0.01f);
    EXPECT_FLOAT_EQ(ui.TextCharWriteSpeedSlow, 0.02f);
    EXPECT_EQ(S().EnableSlowText->text(), "TEXT_SPEED_NORMAL");
    EXPECT_FALSE(slowMark->activeSelf());
    EXPECT_TRUE(slowOffMark->activeSelf());

    GameObject* music = Object("AudioMusicOnOffBtn");
    Click("AudioMusicOnOffBtn");
    EXPECT_TRUE(SettingsConfig::Statics().MusicOff);
    EXPECT_EQ(Engine::TheAudio().GroupVolume(Engine::AudioGroup::Music), 0.0f);
    EXPECT_EQ(S().AudioMusicOnOff->text(), "MUSIC_OFF");
    EXPECT_EQ(S().MusicTitle->text(), "MUSIC_TITLE");
    // The marks follow the music and not the flag: with MusicOff true the second mark is lit,
    // whereas the slow text switch lights its first mark when its flag is true.
    EXPECT_FALSE(BW::TT::FindObjectChildWithTag(music, BW::TT::FirstImage)->activeSelf());
    EXPECT_TRUE(BW::TT::FindObjectChildWithTag(music, BW::TT::SecondImage)->activeSelf());

    Click("QualityHighBtn");
    EXPECT_EQ(SettingsConfig::Statics().RenderQuality, 2);
    EXPECT_EQ(Engine::RenderSettings::QualityLevel(), 2);
    EXPECT_EQ(Marks({"QualityLowBtn", "QualityDefaultBtn", "QualityHighBtn"}),
              (std::vector<bool>{false, false, true}));

    // The relearn switch reaches the match.
    auto* match = GameObject::Create("MatchManager")->AddComponent<FakeMatch>();
    S().OpenControls();
    Click("RelearnControlsButton");
    EXPECT_TRUE(SettingsConfig::Statics().RelearnControlsDo);
    EXPECT_TRUE(match->ShowTutorial);
    EXPECT_TRUE(
        BW::TT::FindObjectChildWithTag(Object("RelearnControlsButton"), BW::TT::FirstImage)->activeSelf());
    EXPECT_FALSE(Object("OpenControlsMapButton")->activeSelf())
        << "the control map is offered on the title only";
}

// ---- video

TEST_F(SettingsTest, TheResolutionWalkPassesThroughFullScreenAtBothEnds) {
    Open("World");
    const auto& modes = Engine::Screen::resolutions();
    // The table names index 2 as the last mode, so it holds for exactly three modes. Stopping here
    // gives a clearer failure than eight wrong steps.
    ASSERT_EQ(modes.size(), 3u);
    S().OpenSettings();
    S().OpenGameSettings();
    const struct {
        int from;
        bool less;
        int to;
    } steps[] = {{-1, false, 0}, {-1, true, 2}, {0, true, -1}, {2, false, -1},
                 {0, false, 1},  {1, false, 2}, {2, true, 1},  {1, true, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.from << (s.less ? " less" : " more"));
        // Set by hand, so each step stands alone and one wrong result does not spoil the next.
        S().atRes = s.from;
        S().NextResolution(s.less);
        EXPECT_EQ(S().atRes, s.to);
        if (s.to == -1) {
            EXPECT_EQ(S().VideoResolution->text(), "FULLSCREEN");
        } else {
            const auto& r = modes[static_cast<std::size_t>(s.to)];
            EXPECT_EQ(S().VideoResolution->text(), std::to_string(r.width) + " x " +
                                                       std::to_string(r.height) + " (" +
                                                       std::to_string(r.refreshRate) + ")");
        }
    }

    // Applying: an entry windowed, -1 the largest entry in full screen; both refit the view.
    auto& refit = SF::TheApp().Statics.DidScaleOnUpdate;
    S().atRes = 1;
    refit = true;
    Click("VideoApplyButton");
    EXPECT_EQ(Engine::Screen::width(), modes[1].width);
    EXPECT_FALSE(Engine::Screen::fullScreen());
    EXPECT_FALSE(refit);
    S().atRes = -1;
    refit = true;
    S().ApplySettings();
    EXPECT_EQ(Engine::Screen::width(), modes.back().width);
    EXPECT_TRUE(Engine::Screen::fullScreen());
    EXPECT_FALSE(refit);

    // The handheld PC is windowed at 1280 x 720; small screens are left alone.
    SF::TheApp().Services.RealPlatform = [] { return Engine::Platform::PlatformKind::HandheldPC; };
    // Despite its name, the call leaves this platform windowed.
    SettingsManager::GoFullScreen();
    EXPECT_EQ(Engine::Screen::width(), 1280);
    EXPECT_EQ(Engine::Screen::height(), 720);
    EXPECT_FALSE(Engine::Screen::fullScreen());
    SF::TheApp().Services.RealPlatform = [] { return Engine::Platform::PlatformKind::Mobile; };
    // Entry 2 would normally be applied as a window. On a small screen neither this nor
    // GoFullScreen may change anything, so the 1280 wide window from the step before remains.
    S().atRes = 2;
    S().ApplySettings();
    SettingsManager::GoFullScreen();
    EXPECT_EQ(Engine::Screen::width(), 1280);
    EXPECT_FALSE(Engine::Screen::fullScreen());
}

// ---- input contexts

TEST_F(SettingsTest, EachPanelHasAFocusRingAndCancelGoesBack) {
    Open("World");
    auto* input = GameObject::Create("InputCollectRaise")->AddComponent<BW::InputCollectRaise>();
    Frames(1);
    S().OpenSettings();
    // A panel's input context becomes current after a delay, not on opening. Events raised sooner
    // would not reach it, so each change of panel below is followed by a wait and a check of the
    // current context.
    RunSeconds(1.0);
    ASSERT_EQ(input->GetCurrentConfig(), S().ButtonListController.Get());
    // Asks for the current context on each call, so the same helper follows the input from panel
    // to panel. A missing context, focus or button gives "none" instead of a crash.
    auto focused = [&] {
        const BW::EventsReaction* r =
            input->GetCurrentConfig() ? input->GetCurrentConfig()->GetFocused() : nullptr;
        const BW::SpriteButtonBase* b = r ? r->LaunchedSpriteButton.Get() : nullptr;
        return b ? b->gameObject().name() : std::string("none");
    };
    EXPECT_EQ(focused(), "OpenGameSettingsButton");
    input->GameEvent.Raise(BW::InputTypeEvent::DOWN);
    EXPECT_EQ(focused(), "OpenGameplayButton");
    input->GameEvent.Raise(BW::InputTypeEvent::FIRE);
    EXPECT_TRUE(S().Gameplay->activeSelf());
    RunSeconds(1.0);
    ASSERT_EQ(input->GetCurrentConfig(), S().GamePlayController.Get());
    // Cancel acts on the current context: from the gameplay page it returns to the button list,
    // and from the list it closes the settings.
    input->GameEvent.Raise(BW::InputTypeEvent::CANCEL);
    EXPECT_FALSE(S().Gameplay->activeSelf());
    EXPECT_TRUE(S().ButtonList->activeSelf());
    RunSeconds(1.5);
    ASSERT_EQ(input->GetCurrentConfig(), S().ButtonListController.Get());
    input->GameEvent.Raise(BW::InputTypeEvent::CANCEL);
    EXPECT_FALSE(S().showing);
}

TEST_F(SettingsTest, TheOpenPanelTakesThePointerAwayFromTheScene) {
    Open("World");
    SF::TransitionManager::I()
        ->HideCoverIfUnused(); // the scene starts black, and a black cover takes the pointer
    RunSeconds(0.7);
    int clicks = 0;
    SF::Layout::Button(SF::Layout::Group(nullptr, "Scene"), "SceneButton", "", {-7, 0}, {1, 1},
                       [&clicks] { ++clicks; });
    // World (-7, 0) on the 1920 x 1080 screen.
    const Engine::Vec2 at{260, 540};
    // A press followed by a release at the same point, as a real click arrives. Unlike Click
    // above, this goes through the pointer, so whatever covers the button can take it.
    auto click = [&] {
        Engine::UI::SetPointer({at, true, true, false});
        Engine::UI::SetPointer({at, false, false, true});
        RunSeconds(1.2);
    };
    click();
    // Shows first that the button can be reached at this point. Without it, the unchanged count
    // under the open panel would prove nothing.
    ASSERT_EQ(clicks, 1);
    S().OpenSettings();
    RunSeconds(0.5);
    click();
    EXPECT_EQ(clicks, 1);
    S().CloseSettings();
    RunSeconds(0.8); // the black overlay has faded out again
    click();
    EXPECT_EQ(clicks, 2);
}

// ---- language picker

TEST_F(SettingsTest, ThePickerFocusesTheCurrentLanguageOnly) {
    Open("World");
    // Built from the controller's own delay, so the test still waits long enough if that delay is
    // changed in the layout.
    const float wait = S().LangController->DelayInBecomingCurrent + 0.1f + 0.05f;
    std::vector<std::string> codes(SF::LanguageSettingsManager::kLanguageCodes.begin(),
                                   SF::LanguageSettingsManager::kLanguageCodes.end());
    // Codes that must focus nothing: one that is not in the list, one in the wrong case and an
    // empty one. They would catch a fallback to the first language or a match that ignores case.
    codes.insert(codes.end(), {"jp", "ZH", ""});
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        SF::SetCurrentLanguageCode(code);
        S().OpenLanguages();
        EXPECT_FALSE(S().LangController->GetFocused()) << "not before the picker's context is current";
        RunSeconds(wait);
        const BW::EventsReaction* r = S().LangController->GetFocused();
        // For "jp" and "ZH" the comparisons give false, and for the empty code the length does.
        // The game's own codes have to be two letters long for this to hold.
        const bool known = code.size() == 2 && code != "jp" && code != "ZH";
        if (known) {
            ASSERT_TRUE(r);
            EXPECT_EQ(r->LaunchedSpriteButton->gameObject().name(), "Language_" + code);
        } else {
            EXPECT_FALSE(r);
        }
        S().CloseLanguages();
        // The focus would otherwise remain from this round, and the check before the wait would
        // find it in the next one.
        S().LangController->focusedEvent = nullptr;
        RunSeconds(0.5);
    }
}

// Adds the demo dialogue project, so labels show real translations. In the plain fixture they show
// their keys.
class LanguageTest : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        KX::Loquent::ProjectFiles::SetDataLocation(std::filesystem::path(SKATEFABLE_SOURCE_DIR) / "assets");
        // The load goes on while frames run. The limit of 600 frames turns a load that never ends
        // into a failed assertion, which also keeps the test body from running.
        auto load =
            KX::Loquent::LoquentManager::LoadProject(KX::Loquent::FileManager::DefaultProjectPath, true);
        for (int i = 0; i < 600 && !load.IsDone(); ++i)
            loop.RunFrame();
        ASSERT_TRUE(load.Succeeded());
        // The services are put in place after the project has loaded and before SetupI18n, which
        // makes the translations ready for the tests.
        SF::UseDialogueServices();
        BW::I18n::I()->SetupI18n();
    }
};

TEST_F(LanguageTest, SetLanguageStoresItRetranslatesFromTheKeysAndRelabels) {
    Open("World");
    std::vector<std::string> relabelled;
    // Translates a key at the moment of the callback. If the callback came before the language had
    // switched, the old language's word would be recorded.
    S().CallbackOnlanguageSet = [&relabelled] { relabelled.push_back(BW::I18n::T("NEWS")); };
    const Engine::WorldText* restart = S().SaveLoadLabels.at(0).label.Get();
    ASSERT_TRUE(restart);

    S().OpenSettings();
    RunSeconds(0.5);
    EXPECT_EQ(restart->text(), "Back to the title");
    EXPECT_EQ(S().AILevel->text(), "Skill level 3");

    // Going from Italian to French without English in between shows that labels are translated
    // from their keys: the Italian text on screen is no key and could not be looked up.
    const struct {
        const char* code;
        const char* restart;
        const char* skill;
        const char* news;
    } cases[] = {
        {"IT", "Torna al titolo", "Livello di abilità 3", "Notizie"},
        {"FR", "Retour au titre", "Niveau de compétence 3", "Actualités"},
        {"EN", "Back to the title", "Skill level 3", "News"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        relabelled.clear();
        S().OpenLanguages();
        RunSeconds(0.5);
        Click(std::string("Language_") + c.code);
        EXPECT_FALSE(S().showing) << "choosing a language closes the whole panel";
        EXPECT_FALSE(S().LanguagePickPanel->activeSelf());
        // The language switch ends some frames after the click. The loop stops at the first
        // callback, and the 120 frame limit lets a missing one fail in the comparison below.
        for (int i = 0; i < 120 && relabelled.empty(); ++i)
            loop.RunFrame();
        EXPECT_EQ(relabelled, std::vector<std::string>{c.news}) << "relabelled once, in the new language";
        EXPECT_EQ(BW::I18n::CurrentLanguage, c.code);
        EXPECT_EQ(Stored("LANG"), c.code);
        RunSeconds(0.5);

        S().OpenSettings();
        RunSeconds(0.5);
        EXPECT_EQ(restart->text(), c.restart) << "translated again from its key";
        EXPECT_EQ(S().AILevel->text(), c.skill);
        S().OpenGameSettings();
        // Such a warning would mean that text already translated had been used as a key when the
        // page was opened.
        EXPECT_FALSE(LoggedWarning(std::string("Missing any translation for ") + c.restart));
    }

    // A code the game does not have is refused.
    S().SetLanguage("XX");
    EXPECT_TRUE(LoggedError("\"XX\" is not one of the game's languages"));
    EXPECT_EQ(BW::I18n::CurrentLanguage, "EN");
}

// ---- leaving

TEST_F(SettingsTest, BackToTheTitleOncePerScene) {
    MakeWorld();
    Open("World");
    S().OpenSettings();
    RunSeconds(0.5);
    S().OpenSaveLoad();
    Click("BackToIntroButton");
    S().BackToIntroScene();
    S().Restart(); // its own guard, but the transition already runs
    RunSeconds(3);
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "Intro");
    EXPECT_EQ(std::count(builds.begin(), builds.end(), "Intro"), 1);
    // S() now finds the manager built with the title scene, whose flag is still unset, so leaving
    // works again from there.
    EXPECT_FALSE(S().backToIntro) << "the title's panel is a new one";
}

TEST_F(SettingsTest, TheFeedbackPageIsAnHttpsAddressOnTheConfiguredHost) {
    Open("World");
    std::vector<std::string> opened;
    // Records the address and reports success, so no browser opens during the test.
    Engine::Platform::SetUrlOpener([&opened](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    // Each refused host carries something besides a name: a scheme, a path, a user, a port or a
    // space, or it is empty. A refusal logs an error and opens the page on the default host, so
    // the button still leads somewhere.
    const struct {
        std::string host;
        std::string url;
        bool refused;
    } cases[] = {
        {"maker.example.org", "https://maker.example.org/games/skatefable/", false},
        {"", "https://skatefable.example/games/skatefable/", true},
        {"http://maker.example.org", "https://skatefable.example/games/skatefable/", true},
        {"maker.example.org/evil?x=", "https://skatefable.example/games/skatefable/", true},
        {"user@maker.example.org", "https://skatefable.example/games/skatefable/", true},
        {"maker.example.org:8080", "https://skatefable.example/games/skatefable/", true},
        {"maker example", "https://skatefable.example/games/skatefable/", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        opened.clear();
        // The log grows over the cases. Without this, one refusal would make later hosts look
        // refused too.
        logs.clear();
        S().FeedbackHost = c.host;
        S().OpenFeedback();
        EXPECT_EQ(opened, std::vector<std::string>{c.url});
        EXPECT_EQ(LoggedError("is not a plain host name"), c.refused);
        EXPECT_TRUE(Engine::Platform::IsOpenableUrl(c.url));
    }
}

// Quit keeps what was changed in the open panel; the next run applies it at start-up.
TEST_F(SettingsTest, SettingsSurviveQuitAndARestartOfTheProgram) {
    auto assets = std::make_shared<SF::GameAssets>();
    Engine::GameObject::Create("SFManager")->AddComponent<SF::SFManager>(assets);
    // Returns an empty handle in place of loading a dialogue project, which this test does not
    // need.
    SF::TheApp().Services.LoadProject = [](const std::string&, KX::Loquent::SystemLanguage) {
        return KX::Loquent::WaitHandle{};
    };
    Open("World");
    S().OpenSettings();
    RunSeconds(0.5);
    S().OpenGameSettings();
    Click("EnableSlowTextBtn");
    Click("Audio50Btn");
    Click("AudioMusicOnOffBtn");
    Click("QualityHighBtn");
    S().SetDifficultyLevel(static_cast<int>(SettingsConfig::MatchDifficulty::HARD));
    ASSERT_FLOAT_EQ(assets->UISettings->TextCharInducedPause, 0.05f);
    bool killed = true;
    // A canary: if Quit left the delayed calls alive, this one would set the flag to false after
    // five seconds. The run of six seconds below is long enough for it to fire.
    Engine::Tweens().DelayedCall(5, [&killed] { killed = false; });
    // Quit is called from inside a delayed call, so it has to clear the calls while one of them is
    // still running.
    Engine::Tweens().DelayedCall(0, [this] { S().Quit(); });
    Frames(1);
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_TRUE(S().showing) << "quitting does not close the panel";
    RunSeconds(6);
    EXPECT_TRUE(killed);

    // A new program: nothing but the files on disk.
    SF::ResetAppLifetime();
    Engine::ResetEngine();
    BW::TT::ResetMusicMuffling();
    InitSceneFlowVars();
    smartness = -1;
    SF::Hooks().ApplyMatchSmartness = [this](int v) { smartness = v; };
    const auto& fresh = SettingsConfig::Statics();
    // This and the check of the new assets below show that memory is back to its defaults, so the
    // values found after the reload can come from the file alone.
    ASSERT_FALSE(fresh.UseSlowTexts);
    auto newAssets = std::make_shared<SF::GameAssets>();
    Engine::GameObject::Create("SFManager")->AddComponent<SF::SFManager>(newAssets);
    MakePersistence();
    ASSERT_FLOAT_EQ(newAssets->UISettings->TextCharInducedPause, 0.025f);
    // Called once the manager, the new assets and the hook are in place, because reloading also
    // applies the values: step 1 becomes volume 0.5, HARD sends 9 and the text speeds go into the
    // new assets.
    SF::PersistenceManager::I()->ReloadSettings();

    const auto& s = SettingsConfig::Statics();
    EXPECT_TRUE(s.UseSlowTexts);
    EXPECT_TRUE(s.MusicOff);
    EXPECT_EQ(s.AudioVolume, 1);
    EXPECT_EQ(s.RenderQuality, 2);
    EXPECT_EQ(s.CurrentMatchDifficulty, SettingsConfig::MatchDifficulty::HARD);
    EXPECT_EQ(smartness, 9);
    EXPECT_FLOAT_EQ(Engine::TheAudio().MasterVolume(), 0.5f);
    EXPECT_EQ(Engine::TheAudio().GroupVolume(Engine::AudioGroup::Music), 0.0f);
    EXPECT_EQ(Engine::RenderSettings::QualityLevel(), 2);
    EXPECT_FLOAT_EQ(newAssets->UISettings->TextCharInducedPause, 0.05f);
    EXPECT_FLOAT_EQ(newAssets->UISettings->TextCharWriteSpeedFast, 0.03f);
    EXPECT_FLOAT_EQ(newAssets->UISettings->TextCharWriteSpeedSlow, 0.04f);
}

} // namespace
