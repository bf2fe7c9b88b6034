/*
 * Drives scene changes in simulated time and checks what becomes visible and audible: the cover
 * image, the loading label, the master volume and the moment a new scene is built. The fixture
 * assembles a changer and, where a test needs one, a game manager; tests then call the static
 * SceneChanger functions, advance frames and read the cover through the fixture's pointers.
 * Components whose fields must be filled first go on an inactive object that is activated
 * afterwards. The last tests turn to start-up activation lists and to the scene tester's counts
 * and log lines.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/audio/AudioManager.h"
#include "engine/ui/Canvas.h"
#include "framework/FrameworkTest.h"
#include "framework/core/SimpleGameManager.h"
#include "framework/scene/SceneChanger.h"

namespace {

using BW::SceneChanger;

// Registers itself as the injected instance and leaves the other two hooks empty, so the play
// state does not move on from here; a test advances it with RunPlayState.
class Root : public BW::SimpleGameManager {
  protected:
    void SetConcreteInstance() override { InjectedReferrableInstance = this; }
    void OnStart() override {}
    void SetPlayStateToRunAndFirstStartTime() override {}
};

class SceneChangerTest : public Testing::FrameworkTest {
  protected:
    // The object stays inactive until Cover and LoadingText are set, so the changer wakes with
    // both references in place. The cover's own object is left inactive, which lets a test see
    // that the changer turned it on.
    SceneChanger* MakeChanger() {
        auto* go = Engine::GameObject::Create("Changer");
        go->SetActive(false);
        auto* sc = go->AddComponent<SceneChanger>();
        auto* coverObject = Engine::GameObject::Create("Cover", go);
        coverObject->SetActive(false);
        cover = coverObject->AddComponent<Engine::UIImage>();
        loading = Engine::GameObject::Create("Loading", go)->AddComponent<Engine::UIText>();
        sc->Cover = cover;
        sc->LoadingText = loading;
        go->SetActive(true);
        return sc;
    }
    // The volume is written before activation for the same reason as in MakeChanger, and one frame
    // then runs so that start-up work is done before the caller goes on.
    Root* MakeRunningRoot(float volume) {
        auto* go = Engine::GameObject::Create("Root");
        go->SetActive(false);
        auto* r = go->AddComponent<Root>();
        r->ReferenceMasterAudioVolume = volume;
        go->SetActive(true);
        Frames(1);
        return r;
    }
    // Setup has to be marked complete before Run is called.
    static void RunPlayState(Root* r) {
        r->FrameworkAndPlayState.SetupCompleted(true);
        r->FrameworkAndPlayState.Run();
    }
    Engine::UIImage* cover = nullptr;
    Engine::UIText* loading = nullptr;
};

// The master volume starts at 0 and the manager's reference volume is 0.8. A full second without
// the play state must change neither cover nor sound; once it runs, the cover is still partly
// there at 0.5 s and is off at 1.1 s, with the volume at 0.8.
TEST_F(SceneChangerTest, StaysCoveredAndSilentUntilThePlayStateRuns) {
    Engine::TheAudio().SetMasterVolume(0);
    auto* root = MakeRunningRoot(0.8f);
    auto* sc = MakeChanger();
    EXPECT_TRUE(cover->gameObject().activeSelf());
    RunSeconds(1);
    EXPECT_FLOAT_EQ(cover->color.a, 1);
    EXPECT_FLOAT_EQ(Engine::TheAudio().MasterVolume(), 0);
    EXPECT_TRUE(sc->Setup.IsToBeSetupped());
    RunPlayState(root);
    RunSeconds(0.5);
    EXPECT_GT(cover->color.a, 0.0f);
    RunSeconds(0.6);
    EXPECT_FALSE(cover->gameObject().activeSelf());
    EXPECT_NEAR(Engine::TheAudio().MasterVolume(), 0.8f, 1e-3f);
    EXPECT_TRUE(sc->Setup.IsSetupped());
}

TEST_F(SceneChangerTest, TheNextSceneActivatesOnlyAfterTheCoverAndTheHeldLoad) {
    bool built = false;
    // The builder only sets a flag, so the loop below can tell the exact frame in which the new
    // scene was built.
    Engine::Scenes::Register("Next", [&] { built = true; });
    MakeChanger();
    Frames(1);
    SceneChanger::ChangeScene("Next", true);
    EXPECT_FLOAT_EQ(cover->color.a, 0);
    int frames = 0;
    float alphaWhenBuilt = -1;
    bool loadingShown = false;
    // The limit of 300 frames turns a change that never happens into a failed assertion instead of
    // an endless loop.
    while (!built && frames < 300) {
        // Alpha is sampled before the frame runs, because the frame that builds the new scene also
        // takes the old one, cover included, away.
        const float alpha = cover ? cover->color.a : -1;
        Frames(1);
        ++frames;
        // Testing built first keeps the old scene's label from being read once the new scene has
        // been built.
        if (!built && loading->IsAlive() && loading->text() == "Loading ...") loadingShown = true;
        if (built) alphaWhenBuilt = alpha;
    }
    ASSERT_TRUE(built);
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "Next");
    EXPECT_FLOAT_EQ(alphaWhenBuilt, 1); // opaque before the old scene went
    EXPECT_TRUE(loadingShown);
    EXPECT_GT(frames, 30); // 0.5 s of cover first
}

// The change arrives 0.2 s into the first fade and restarts the cover at alpha 0. If the earlier
// fade still ran to its end, it would hide the cover.
TEST_F(SceneChangerTest, AChangeCutsARunningCoverFade) {
    bool hidden = false;
    MakeChanger();
    SceneChanger::DoTransitionOut();
    RunSeconds(0.2);
    SceneChanger::ChangeScene("Nowhere", false);
    EXPECT_TRUE(cover->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(cover->color.a, 0);
    RunSeconds(0.3);
    hidden = !cover->gameObject().activeSelf();
    EXPECT_FALSE(hidden); // the cut fade never ran its end
    EXPECT_GT(cover->color.a, 0.5f);
}

// Nothing registers "Nowhere", so the change has no scene to go to. Two seconds leave room for the
// cover to close and open again.
TEST_F(SceneChangerTest, AnUnknownSceneUncoversAgain) {
    MakeChanger();
    SceneChanger::ChangeScene("Nowhere", false);
    RunSeconds(2);
    EXPECT_FALSE(cover->gameObject().activeSelf());
}

// Object "both" is in the two lists, so its final state reveals the order: deactivation has to
// come last for it to end inactive with alpha 0. The null entry between the two objects must not
// stop the one after it from being handled.
TEST_F(SceneChangerTest, TheSceneActivatesFirstSoBothListsEndInactive) {
    auto* a = Engine::GameObject::Create("A");
    a->SetActive(false);
    auto* ga = a->AddComponent<Engine::CanvasGroup>();
    ga->alpha = 0;
    auto* both = Engine::GameObject::Create("Both");
    auto* gb = both->AddComponent<Engine::CanvasGroup>();
    auto* go = Engine::GameObject::Create("Scene");
    go->SetActive(false);
    auto* ts = go->AddComponent<BW::TheScene>();
    ts->activateOnStartup = {a, nullptr, both};
    ts->deactivateOnStartup = {both};
    go->SetActive(true);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FLOAT_EQ(ga->alpha, 1);
    EXPECT_FALSE(both->activeSelf());
    EXPECT_FLOAT_EQ(gb->alpha, 0);
}

// With withTests off, AddTests adds nothing and the run is empty; with it on, one test passes and
// one fails.
class Tester : public BW::SceneTester {
  public:
    bool withTests = false;

  protected:
    void AddTests() override {
        if (!withTests) return;
        allTests.emplace_back("b_first", [this] { LogTest(true, "b_first"); });
        allTests.emplace_back("a_second", [this] { LogTest(false, "a_second"); });
    }
};

// An empty run counts as passed, with both totals at 0 and no test line logged. In the second run
// a single failure is enough to clear Passed, although the other test succeeded.
TEST_F(SceneChangerTest, SceneTesterCountsAndLogs) {
    auto* t = Engine::GameObject::Create("T")->AddComponent<Tester>();
    t->RunAllSceneTests();
    EXPECT_TRUE(t->Passed);
    EXPECT_EQ(CountLogged("Total passed: 0"), 1);
    EXPECT_EQ(CountLogged("Total failed: 0"), 1);
    EXPECT_EQ(CountLogged("TEST "), 0);
    t->withTests = true;
    t->RunAllSceneTests();
    EXPECT_FALSE(t->Passed);
    EXPECT_EQ(t->totalPassed, 1);
    EXPECT_EQ(t->totalFailed, 1);
    EXPECT_EQ(CountLogged("<color=#00ff00>PASSED</color> b_first"), 1);
    EXPECT_EQ(CountLogged("<color=#ff0000>FAILED</color> a_second"), 1);
}

} // namespace
