/*
 * Runs the engine frame by frame and compares the strings that callbacks leave behind with the
 * exact order expected. The first test puts a Loop on its own backend, where each phase writes to
 * one shared list. The SchedulerPassTest cases change the list of passes from inside a running
 * pass, and the rest cover when Run returns and how tweens advance with frames. Passes outlive the
 * test that adds them, so each one is removed again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

std::vector<std::string> phases;

class PhaseBackend : public Backend {
  public:
    Micros FrameDelta() override { return 10'000; }
    void PollInput() override { phases.push_back("input"); }
    void Render() override { phases.push_back("render"); }
};

class PhaseComponent : public Component {
  protected:
    void Update() override { phases.push_back("update"); }
    void LateUpdate() override { phases.push_back("late"); }
    void OnDestroy() override { phases.push_back("destroy"); }
};

// Starting it writes nothing, since the first entry comes after a resume. It stops only when its
// owner is destroyed, which is why "routine" is missing from the list checked below.
Routine Ticker() {
    for (;;) {
        co_await NextFrame{};
        phases.push_back("routine");
    }
}

TEST(LoopTest, OneFrameRunsItsPhasesInOrder) {
    ResetEngine();
    phases.clear();
    PhaseBackend backend;
    Loop loop(backend);
    int pass = AddSchedulerPass([] { phases.push_back("scheduler"); });
    Scenes::Register("Next", [] { phases.push_back("scene"); });
    GameObject* o = GameObject::Create("O");
    o->AddComponent<PhaseComponent>();
    StartRoutine(*o, Ticker());
    loop.RunFrame();
    phases.clear();

    GameObject::Destroy(o);
    GameObject* p = GameObject::Create("P");
    p->AddComponent<PhaseComponent>();
    GameObject::DontDestroyOnLoad(p);
    loop.RunFrame(); // p starts; o dies at the sweep
    phases.clear();
    auto op = Scenes::LoadSceneAsync("Next");
    // The load may need several frames. Clearing before each one keeps only the frame in which it
    // finished.
    while (!op->IsDone()) {
        phases.clear();
        loop.RunFrame();
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"input", "update", "scheduler", "late", "scene", "render"}));
    // Each frame adds exactly 10'000 microseconds, so three frames give 30'000.
    EXPECT_EQ(MainClock().Unscaled(), Micros{10'000} * MainClock().FrameCount());
    RemoveSchedulerPass(pass);
    ResetEngine();
}

// Scheduler passes changed by a pass while the phase walks them: the three cases.
class SchedulerPassTest : public Testing::EngineTest {
  protected:
    // Passes hold references to locals of a test body that has returned, so they must go before
    // another frame runs. Some ids were already removed by the test, so a second removal has to be
    // accepted.
    void TearDown() override {
        for (int id : ids)
            RemoveSchedulerPass(id);
        EngineTest::TearDown();
    }
    int Add(std::function<void()> pass) {
        ids.push_back(AddSchedulerPass(std::move(pass)));
        return ids.back();
    }
    std::vector<int> ids;
    std::vector<std::string> ran;
};

TEST_F(SchedulerPassTest, APassAddedDuringThePhaseRunsFromTheNextFrame) {
    bool added = false;
    Add([&] {
        ran.push_back("first");
        // Without this guard the second frame would add 64 more passes.
        if (added) return;
        added = true;
        // Enough new passes that the list's storage moves while this one still runs.
        for (int k = 0; k < 64; ++k)
            Add([&, k] { ran.push_back("new " + std::to_string(k)); });
        ran.push_back("first after adding"); // its own state is still there
    });
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "first after adding"}));
    ran.clear();
    Frames(1);
    // One "first" plus "new 0" to "new 63"; the early return skips "first after adding".
    ASSERT_EQ(ran.size(), 65u);
    EXPECT_EQ(ran.front(), "first");
    EXPECT_EQ(ran.back(), "new 63");
}

TEST_F(SchedulerPassTest, APassThatRemovesItselfFinishesItsRunAndNeverRunsAgain) {
    // Captured by reference and read when the pass runs, after Add has returned the real id.
    int self = 0;
    auto state = std::make_shared<std::string>("still here");
    self = Add([&, state] {
        RemoveSchedulerPass(self);
        Add([&] { ran.push_back("added by the removed one"); });
        ran.push_back(*state); // the callable's captures outlive its removal until it returns
    });
    Add([&] { ran.push_back("sibling"); });
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"still here", "sibling"}));
    ran.clear();
    Frames(2);
    // The added pass sits out the frame in which it was added, then follows the sibling in both
    // later frames.
    EXPECT_EQ(ran, (std::vector<std::string>{"sibling", "added by the removed one", "sibling",
                                             "added by the removed one"}));
}

TEST_F(SchedulerPassTest, APassThatRemovesAnotherStopsItAtOnceEvenLaterInTheSameFrame) {
    int later = 0, earlier = 0;
    earlier = Add([&] { ran.push_back("earlier"); });
    Add([&] {
        ran.push_back("remover");
        RemoveSchedulerPass(later);
        RemoveSchedulerPass(earlier); // already ran this frame; gone from the next
    });
    later = Add([&] { ran.push_back("later"); });
    Frames(1);
    // "later" was on the list when the phase began, yet its removal counts before its turn comes.
    EXPECT_EQ(ran, (std::vector<std::string>{"earlier", "remover"}));
    ran.clear();
    Frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"remover"});
}

TEST(LoopTest, RunStopsAtTheFrameLimitOrOnQuit) {
    ResetEngine();
    Headless::HeadlessBackend backend;
    Loop loop(backend);
    EXPECT_EQ(loop.Run(7), 7);
    EXPECT_EQ(MainClock().FrameCount(), 7);
    loop.RequestQuit();
    // A quit requested before Run starts still counts: no frame runs.
    EXPECT_EQ(loop.Run(7), 0);
    ResetEngine();
}

} // namespace

namespace {

class LoopTweenTest : public Testing::EngineTest {};

TEST_F(LoopTweenTest, TweensAndDelayedCallsRunFromTheFrameLoopAndDieWithTheirTarget) {
    GameObject* o = GameObject::Create("Fader");
    float alpha = 1.0f;
    bool completed = false, called = false;
    Tweens()
        .To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetTarget(o->InstanceId())
        .OnComplete([&] { completed = true; });
    Tweens().DelayedCall(0.0f, [&] { called = true; });
    EXPECT_FALSE(called) << "a zero delay still waits for the scheduler pass";
    RunSeconds(0.5);
    EXPECT_TRUE(called);
    // A linear fade from 1 to 0 over one second is half way after 0.5 s; the margin allows for
    // whole-frame steps.
    EXPECT_NEAR(alpha, 0.5f, 0.02f);
    GameObject::Destroy(o);
    // Twice the time the tween had left. Had it outlived its target, alpha would now be 0.
    RunSeconds(1.0);
    EXPECT_FALSE(completed);
    EXPECT_NEAR(alpha, 0.5f, 0.02f);
}

} // namespace
