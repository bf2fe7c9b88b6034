// Laying out a 2,000-character rich text with tags (colour, size, bold, italic, mark), wrapped,
// with the headless metrics: time per layout (the goal is under 50 microseconds) and heap
// allocations per layout once warm (the goal is none).
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/render/Text.h"

namespace {

// Whole pieces until the source (or the rendered text, tags left out) reaches 2,000 characters.
std::string RichText2000(bool countRendered) {
    const std::string pieces[] = {
        "The <b>jammer</b> laps ",        "<color=#FF8800>the whole pack</color> and ",
        "<size=120%>scores</size> ",      "<mark=#FFFF0040>four points</mark>, ",
        "<i>while the crowd roars</i>. ", "<color=red><b>Penalty!</b></color>\n",
    };
    std::string s;
    for (std::size_t i = 0; (countRendered ? Engine::StripRichTags(s).size() : s.size()) < 2000; ++i)
        s += pieces[i % 6];
    if (!countRendered) s.resize(2000);
    return s;
}

// state.range(0): 0 for 2,000 source characters, 1 for 2,000 rendered characters.
void BM_LayoutRichText2000(benchmark::State& state) {
    const std::string text = RichText2000(state.range(0) == 1);
    Engine::TextLayout layout;
    Engine::TextLayoutSettings settings;
    settings.fontSize = 36;
    settings.wrapWidth = 900;
    const Engine::TextMetrics& metrics = Engine::CurrentTextMetrics();
    layout.Run(text, settings, metrics); // warm the buffers
    const long before = Bench::Allocations();
    for (auto _ : state) {
        layout.Run(text, settings, metrics);
        benchmark::DoNotOptimize(layout.size());
    }
    state.counters["allocs/layout"] =
        static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["chars"] = layout.characterCount();
    state.counters["lines"] = layout.lineCount();
}
BENCHMARK(BM_LayoutRichText2000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TextComponentForceMeshUpdate(benchmark::State& state) {
    Engine::ResetEngine();
    auto* label = Engine::GameObject::Create("Label")->AddComponent<Engine::WorldText>();
    label->SetFontSize(36);
    label->width = 900;
    label->SetText(RichText2000(true));
    label->ForceMeshUpdate();
    const long before = Bench::Allocations();
    for (auto _ : state) {
        label->ForceMeshUpdate();
        benchmark::DoNotOptimize(label->textBounds());
    }
    state.counters["allocs/layout"] =
        static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["chars"] = label->characterCount();
    Engine::ResetEngine();
}
BENCHMARK(BM_TextComponentForceMeshUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
