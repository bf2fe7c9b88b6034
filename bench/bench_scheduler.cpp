// The scheduler under a full scene's load: one frame with 10,000 live tweens and 1,000 pending
// delayed calls, the same with tweens ending and being replaced every frame, and Kill by id among
// them. Global operator new is counted here so that each frame benchmark reports its heap
// allocations per frame (the goal is zero in steady state).
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scheduler.h"

namespace {

using Engine::Ease;
using Engine::Tweens;

constexpr int kTweens = 10'000;
constexpr int kCalls = 1'000;
constexpr Engine::Micros kFrame = 16'667;
constexpr Ease kEases[] = {Ease::Linear, Ease::OutQuad, Ease::InOutSine, Ease::OutBack, Ease::OutElastic};

// What the tweens write to, and the objects some of them belong to.
struct Scene {
    std::vector<float> floats = std::vector<float>(kTweens);
    std::vector<Engine::Vec3> vectors = std::vector<Engine::Vec3>(kTweens);
    std::vector<Engine::Color> colors = std::vector<Engine::Color>(kTweens);
    std::vector<std::unique_ptr<Engine::Object>> owners;
    Engine::Clock clock;
    int fired = 0;

    Scene() {
        Engine::Log::SetEchoLevel(Engine::LogType::Error);
        Tweens().Reset();
        Tweens().Reserve(2 * (kTweens + kCalls));
        for (int i = 0; i < 1000; ++i)
            owners.push_back(std::make_unique<Engine::Object>());
    }
    ~Scene() { Tweens().Reset(); }

    // Endless yoyo tweens of every value type, a tenth with an id, a fifth with a target.
    void AddLoopingTweens() {
        for (int i = 0; i < kTweens; ++i) {
            Engine::Tween t;
            float seconds = 0.5f + static_cast<float>(i % 7) * 0.25f;
            switch (i % 3) {
            case 0:
                t = Tweens().To([p = &floats[i]] { return *p; }, [p = &floats[i]](float v) { *p = v; }, 1,
                                seconds);
                break;
            case 1:
                t = Tweens().To([p = &vectors[i]] { return *p; },
                                [p = &vectors[i]](Engine::Vec3 v) { *p = v; }, Engine::Vec3{1, 2, 3},
                                seconds);
                break;
            default:
                t = Tweens().To([p = &colors[i]] { return *p; },
                                [p = &colors[i]](Engine::Color v) { *p = v; }, Engine::Color::Clear(),
                                seconds);
                break;
            }
            t.SetEase(kEases[i % 5]).SetLoops(-1, Engine::LoopType::Yoyo);
            if (i % 10 == 0) t.SetId("fade");
            if (i % 5 == 0) t.SetTarget(owners[i % owners.size()]->InstanceId());
        }
    }

    // Pending calls far in the future, under fifty ids.
    void AddPendingCalls() {
        for (int i = 0; i < kCalls; ++i)
            Tweens().DelayedCall(
                1000.0f + static_cast<float>(i), [this] { ++fired; }, "wait" + std::to_string(i % 50));
    }

    void Frame() {
        clock.Advance(kFrame);
        Tweens().Update(clock);
    }
};

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations()));
    state.counters["live"] = benchmark::Counter(static_cast<double>(Tweens().ActiveCount()));
}

void BM_FrameWithLiveTweensAndPendingCalls(benchmark::State& state) {
    Scene scene;
    scene.AddLoopingTweens();
    scene.AddPendingCalls();
    for (int i = 0; i < 10; ++i)
        scene.Frame(); // warm up: starts, captures, first sweep
    const long before = Bench::Allocations();
    for (auto _ : state)
        scene.Frame();
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameWithLiveTweensAndPendingCalls)->Unit(benchmark::kMicrosecond);

// Tweens that end and are replaced from their own on-complete, and calls that come due every
// frame, so creation, completion and the sweep are part of the steady state.
void BM_FrameWithChurn(benchmark::State& state) {
    Scene scene;
    struct Spawner {
        static void Spawn(float* p, int i) {
            *p = 0;
            float seconds = 0.1f + static_cast<float>(i % 20) * 0.1f;
            Tweens()
                .To([p] { return *p; }, [p](float v) { *p = v; }, 1, seconds)
                .SetEase(kEases[i % 5])
                .OnComplete([p, i] { Spawn(p, i + 1); });
        }
    };
    for (int i = 0; i < kTweens; ++i)
        Spawner::Spawn(&scene.floats[i], i);
    for (int i = 0; i < kCalls; ++i)
        Tweens().RepeatCall(0.25f + static_cast<float>(i % 10) * 0.05f, -1, [&scene] { ++scene.fired; });
    for (int i = 0; i < 300; ++i)
        scene.Frame(); // every tween has been replaced at least once
    const long before = Bench::Allocations();
    for (auto _ : state)
        scene.Frame();
    ReportAllocations(state, before);
}
BENCHMARK(BM_FrameWithChurn)->Unit(benchmark::kMicrosecond);

// Kill by id of `range(0)` items among the full load; the victims are made untimed.
void BM_KillByIdAmongFullLoad(benchmark::State& state) {
    Scene scene;
    scene.AddLoopingTweens();
    scene.AddPendingCalls();
    scene.Frame();
    const int victims = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < victims; ++i)
            Tweens().DelayedCall(
                5, [] {}, "victim");
        auto start = std::chrono::steady_clock::now();
        int killed = Tweens().Kill("victim");
        auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(killed);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (++round % 64 == 0) Tweens().Update(Engine::Clock{}); // sweep the killed ones, no time passes
    }
}
BENCHMARK(BM_KillByIdAmongFullLoad)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(20'000) // making the victims costs far more than killing them
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
