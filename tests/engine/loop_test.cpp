#include <gtest/gtest.h>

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
    while (!op->IsDone()) {
        phases.clear();
        loop.RunFrame();
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"input", "update", "scheduler", "late", "scene", "render"}));
    EXPECT_EQ(MainClock().Unscaled(), Micros{10'000} * MainClock().FrameCount());
    RemoveSchedulerPass(pass);
    ResetEngine();
}

TEST(LoopTest, RunStopsAtTheFrameLimitOrOnQuit) {
    ResetEngine();
    Headless::HeadlessBackend backend;
    Loop loop(backend);
    EXPECT_EQ(loop.Run(7), 7);
    EXPECT_EQ(MainClock().FrameCount(), 7);
    loop.RequestQuit();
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
    EXPECT_NEAR(alpha, 0.5f, 0.02f);
    GameObject::Destroy(o);
    RunSeconds(1.0);
    EXPECT_FALSE(completed);
    EXPECT_NEAR(alpha, 0.5f, 0.02f);
}

} // namespace
