// Fitting a 600-character line into a stage balloon, as the balloon does when a line starts and
// whenever it refits while typing: the page split at the balloon's width and lines per page, and
// the balloon's whole Pages() (tag replacement, then the split) and its body fit. Headless
// metrics; the goal is under 100 microseconds per fit.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Loop.h"
#include "engine/render/TextLayout.h"
#include "world/theatre/BalloonPages.h"
#include "world/theatre/TheatreLayout.h"
#include "world/theatre/TheatricalBalloon.h"

namespace {

std::string Line600() {
    const std::string pieces[] = {"The pack holds the line ", "while <b>the jammer</b> looks for a gap, ",
                                  "and the coach counts the seconds ", "<i>under his breath</i>. "};
    std::string s;
    for (std::size_t i = 0; s.size() < 600; ++i)
        s += pieces[i % 4];
    s.resize(600);
    return s;
}

void BM_SplitLine600(benchmark::State& state) {
    const std::string text = Line600();
    Engine::TextLayoutSettings settings;
    settings.fontSize = 0.8f;
    settings.wrapWidth = 10.6f;
    settings.wordWrapping = true;
    SF::BalloonPager pager;
    for (auto _ : state) {
        auto pages = pager.Split(text, settings, 4);
        benchmark::DoNotOptimize(pages.data());
    }
}
BENCHMARK(BM_SplitLine600)->Unit(benchmark::kMicrosecond);

void BM_BalloonPagesAndFit600(benchmark::State& state) {
    Engine::ResetEngine();
    Engine::GameObject* card = Engine::GameObject::Create("Card");
    SF::TheatricalBalloon& balloon = SF::BuildStageBalloon(*card, "Balloon", 1, true);
    const std::string text = Line600();
    for (auto _ : state) {
        const std::vector<std::string> pages = balloon.Pages(text, nullptr);
        balloon.FitImageToText(balloon.Content.Get(), pages.front(), balloon.BackgroundImage.Get());
        benchmark::DoNotOptimize(pages.size());
    }
    Engine::ResetEngine();
}
BENCHMARK(BM_BalloonPagesAndFit600)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
