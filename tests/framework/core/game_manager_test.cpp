/*
 * Checks how a root game manager claims the single root slot, seeds the engine's random stream and
 * sets its build label and tween switch, then how a game clock adds up frame time. MakeRoot sets
 * the switches on an inactive object; activating it runs the wake-up code at once, while OnStart
 * waits for a call to Frames. Table tests reset the engine before each case so that the previous
 * root cannot turn the new one away.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "framework/FrameworkTest.h"
#include "framework/core/FrameworkError.h"
#include "framework/core/SimpleGameManager.h"
#include "framework/core/SimpleGameTimeManager.h"

namespace {

class FakeRoot : public BW::SimpleGameManager {
  public:
    static inline int registrations = 0;
    // Static, so it can still be read once a refused root's memory is gone; starts counts one
    // instance.
    static inline int allStarts = 0;
    int starts = 0;

  protected:
    void SetConcreteInstance() override {
        InjectedReferrableInstance = this;
        ++registrations;
    }
    void OnStart() override {
        ++starts;
        ++allStarts;
    }
    void SetPlayStateToRunAndFirstStartTime() override { FrameworkAndPlayState.Run(); }
};

struct RootConfig {
    bool production = false;
    bool keepSafeMode = false;
    std::optional<std::string> buildFile;
};

class GameManagerTest : public Testing::FrameworkTest {
  protected:
    // The version is cleared here because ResetFrameworkStatics does not touch it.
    void TearDown() override {
        Engine::Platform::SetApplicationVersion("");
        FrameworkTest::TearDown();
    }
    void SetUp() override {
        FrameworkTest::SetUp();
        FakeRoot::registrations = 0;
        FakeRoot::allStarts = 0;
        Engine::Platform::SetApplicationVersion("1.4");
        // The hooks are set after the base SetUp, which calls ResetHooks. They capture this, so
        // the same reset in TearDown must run before the fixture dies. The seed is read when a
        // root asks for it, so a test may change nextSeed later.
        BW::Hooks().RootSeed = [this] { return nextSeed; };
        BW::Hooks().SetSleepTimeout = [this](int t) { sleepTimeouts.push_back(t); };
    }

    // Configured before it wakes, as the scene's data would be.
    FakeRoot* MakeRoot(const RootConfig& config = {}) {
        auto* object = Engine::GameObject::Create("Root");
        object->SetActive(false);
        auto* root = object->AddComponent<FakeRoot>();
        root->Production = config.production;
        root->KeepSafeMode = config.keepSafeMode;
        root->BuildFile = config.buildFile;
        // Waking happens inside this call, so tests can check Root, Build and the seed without
        // running a frame. A second root is already dead when MakeRoot returns it.
        object->SetActive(true);
        return root;
    }

    std::uint32_t nextSeed = 42;
    std::vector<int> sleepTimeouts;
};

TEST_F(GameManagerTest, CreationSettlesThePlayStateSeedAndPersistence) {
    FakeRoot* root = MakeRoot();
    EXPECT_EQ(BW::SimpleGameManager::Root(), root);
    EXPECT_EQ(sleepTimeouts, std::vector<int>{-1});
    // Nothing may draw from the engine stream before this comparison, or it would be a step ahead
    // of the fresh generator.
    EXPECT_EQ(Engine::Random::Engine().Next(), Engine::Rng(42).Next())
        << "engine stream seeded from the root seed";
    EXPECT_TRUE(root->FrameworkAndPlayState.IsSetupping());
    EXPECT_EQ(root->FrameworkAndPlayState.processesToBeCompleted, 1);
    EXPECT_TRUE(BW::SimpleGameManager::NotReadyYet());
    EXPECT_TRUE(root->gameObject().IsPersistent());

    // The one completion takes the pending count from 1 to 0, which has to come before Run.
    root->FrameworkAndPlayState.SetupCompleted();
    root->FrameworkAndPlayState.Run();
    EXPECT_FALSE(BW::SimpleGameManager::NotReadyYet());
}

TEST_F(GameManagerTest, WithoutARegisteredSeedTheMasterSeedReplays) {
    BW::Hooks().RootSeed = nullptr;
    Engine::Random::SetMasterSeed(77); // what --seed 77 does
    MakeRoot();
    EXPECT_EQ(Engine::Random::Engine().Next(), Engine::Rng(77).Next());
}

TEST_F(GameManagerTest, ASecondRootGoesAwaySilentlyAndTouchesNothing) {
    FakeRoot* first = MakeRoot({.buildFile = "212"});
    // Both streams are moved on by one draw, so the later comparison is of second draws. Even a
    // re-seed with the same 42 would show, because it would give the first draw again.
    Engine::Rng expected(42);
    (void)expected.Next();
    (void)Engine::Random::Engine().Next();
    nextSeed = 7;
    const std::size_t logLines = logs.size();

    FakeRoot* second = MakeRoot({.buildFile = "999"});
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(BW::SimpleGameManager::Root(), first);
    EXPECT_EQ(FakeRoot::registrations, 1);
    EXPECT_EQ(BW::SimpleGameManager::Build, "1.4.212");
    EXPECT_EQ(sleepTimeouts.size(), 1u);
    EXPECT_EQ(Engine::Random::Engine().Next(), expected.Next()) << "the engine stream was not re-seeded";
    Frames(1); // the second root's memory goes here; only count starts from now on
    EXPECT_EQ(FakeRoot::allStarts, 1);
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(CountLogged("Development release"), 1);
    EXPECT_EQ(logs.size(), logLines + 1) << "only the first root's start logs";
}

// No frame runs between Destroy and the new root, so a destroyed root must free the slot
// immediately.
TEST_F(GameManagerTest, ADestroyedRootLetsTheNextOneTakeOver) {
    FakeRoot* first = MakeRoot();
    Engine::GameObject::Destroy(&first->gameObject());
    FakeRoot* next = MakeRoot();
    EXPECT_TRUE(next->IsAlive());
    EXPECT_EQ(BW::SimpleGameManager::Root(), next);
}

TEST_F(GameManagerTest, BuildLabelKeepsTheFileTextAsItIs) {
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {"212", "1.4.212"},
        {"212\n", "1.4.212\n"},
        {std::nullopt, "1.4.no-build-info"},
    };
    for (const auto& [file, label] : cases) {
        // Without the reset the first root would stay and Build would keep "1.4.212" for the later
        // rows. The version from SetUp has to survive it.
        Engine::ResetEngine();
        MakeRoot({.buildFile = file});
        EXPECT_EQ(BW::SimpleGameManager::Build, label);
    }
}

// The expected value is before || production || keepSafeMode, so a root with both switches off
// leaves an earlier true alone.
TEST_F(GameManagerTest, TweenSafeModeIsOnlyEverSwitchedOn) {
    struct Case {
        bool production, keepSafeMode, before, after;
    };
    const std::vector<Case> cases = {
        {false, false, false, false}, {false, false, true, true}, {true, false, false, true},
        {false, true, false, true},   {true, true, true, true},
    };
    for (const auto& c : cases) {
        Engine::ResetEngine();
        BW::SimpleGameManager::TweenSafeMode = c.before;
        MakeRoot({.production = c.production, .keepSafeMode = c.keepSafeMode});
        EXPECT_EQ(BW::SimpleGameManager::TweenSafeMode, c.after)
            << "production " << c.production << " keep " << c.keepSafeMode << " before " << c.before;
    }
}

TEST_F(GameManagerTest, StartLogsDevelopmentReleaseOutsideProductionOnly) {
    for (bool production : {false, true}) {
        Engine::ResetEngine();
        // Lines from the development case would otherwise be counted in the production case, which
        // expects 0.
        logs.clear();
        FakeRoot* root = MakeRoot({.production = production});
        Frames(1);
        EXPECT_EQ(root->starts, 1);
        EXPECT_EQ(CountLogged("Development release"), production ? 0 : 1);
    }
}

// The switches are changed after waking, so the queries must read them live. Production beats
// DebugSpecific, and NoDownloadData beats the switch that allows downloads outside the editor.
TEST_F(GameManagerTest, SwitchQueries) {
    FakeRoot* root = MakeRoot();
    root->DebugSpecific = true;
    EXPECT_TRUE(BW::SimpleGameManager::IsDebuggingSpecific());
    root->Production = true;
    EXPECT_FALSE(BW::SimpleGameManager::IsDebuggingSpecific());
    EXPECT_FALSE(root->DownloadData());
    root->Production = false;
    EXPECT_FALSE(root->DownloadData()) << "outside the editor without the switch";
    root->DownloadDataAlsoOutsideEditor = true;
    EXPECT_TRUE(root->DownloadData());
    root->NoDownloadData = true;
    EXPECT_FALSE(root->DownloadData());
}

// ---- game clock ----

class FakeClock : public BW::SimpleGameTimeManager {
  public:
    int updates = 0;
    float fraction = 1;

  protected:
    void OnUpdate() override { ++updates; }
    float FractionOfRealTime() override { return fraction; }
};

class GameClockTest : public Testing::FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        backend.SetStep(20'000); // 0.02 s frames
        // This static is not part of ResetFrameworkStatics, so time from an earlier test would
        // carry over.
        BW::SimpleGameTimeManager::GameElapsedTime = 0;
        clock = Engine::GameObject::Create("Clock")->AddComponent<FakeClock>();
    }
    FakeClock* clock = nullptr;
};

// Unlike a paused clock, one that was never started does not call OnUpdate either. Starting from 5
// shows that the old value is kept, not set to 0.
TEST_F(GameClockTest, ANeverStartedClockStaysPut) {
    BW::SimpleGameTimeManager::GameElapsedTime = 5;
    Frames(3);
    EXPECT_EQ(BW::SimpleGameTimeManager::GameElapsedTime, 5);
    EXPECT_EQ(clock->GameTimeManagerDebug, "");
    EXPECT_EQ(clock->updates, 0);
}

TEST_F(GameClockTest, CountsScaledFrameTimeWhileRunning) {
    clock->StartCounting(0);
    Frames(1);
    EXPECT_FLOAT_EQ(BW::SimpleGameTimeManager::GameElapsedTime, 0.02f);
    EXPECT_EQ(clock->GameTimeManagerDebug, "0.02");
    Frames(1);
    EXPECT_FLOAT_EQ(BW::SimpleGameTimeManager::GameElapsedTime, 0.04f);
    clock->PauseCounting();
    // Paused frames add no time but still call OnUpdate: 1 + 1 + 5 = 7.
    Frames(5);
    EXPECT_FLOAT_EQ(BW::SimpleGameTimeManager::GameElapsedTime, 0.04f);
    EXPECT_EQ(clock->updates, 7) << "OnUpdate runs while paused too";
    clock->ResumeCounting();
    clock->fraction = 0.5f;
    // Scale and fraction cancel out, so the frame adds 0.02 s. Leaving out the fraction would give
    // 0.08 in total, leaving out the scale 0.05.
    Engine::Time::SetTimeScale(2);
    Frames(1);
    EXPECT_FLOAT_EQ(BW::SimpleGameTimeManager::GameElapsedTime, 0.06f) << "0.02 s x scale 2 x fraction 0.5";
}

TEST_F(GameClockTest, PauseOrResumeBeforeStartThrows) {
    const std::string message = "SimpleGameTimeManager must call StartCounting before usage";
    EXPECT_EQ(ThrownMessage([&] { clock->PauseCounting(); }), message);
    EXPECT_EQ(ThrownMessage([&] { clock->ResumeCounting(); }), message);
}

} // namespace
