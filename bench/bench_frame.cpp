// One frame of 2,000 objects with two components each: time per frame and heap allocations
// per frame once warm (the goal is none).
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

class Spinner : public Engine::Component {
  protected:
    void Update() override { transform().localEulerAngles.z += 1.0f; }
};

class Follower : public Engine::Component {
  protected:
    void LateUpdate() override {
        auto p = transform().Position();
        sum_ += p.x;
    }
    float sum_ = 0;
};

void BM_FrameOf2000Objects(benchmark::State& state) {
    Engine::ResetEngine();
    Engine::Headless::HeadlessBackend backend;
    Engine::Loop loop(backend);
    for (int i = 0; i < 2000; ++i) {
        auto* o = Engine::GameObject::Create("Object");
        o->transform().localPosition = {static_cast<float>(i), 0, 0};
        o->AddComponent<Spinner>();
        o->AddComponent<Follower>();
    }
    for (int i = 0; i < 10; ++i)
        loop.RunFrame(); // warm up: Start calls, list growth
    long before = Bench::Allocations();
    long frames = 0;
    for (auto _ : state) {
        loop.RunFrame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) / static_cast<double>(frames));
    Engine::ResetEngine();
}
BENCHMARK(BM_FrameOf2000Objects)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
