// A whole bout headless (three two-minute jams, the computer coach on both sides), stepping every
// virtual frame of 1/60 s: time per bout, and heap allocations per tick once the bout is warm
// (the goal is none). Global operator new is counted here.
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <cstdio>

#include "engine/ConfigAssets.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "match/sim/EventLog.h"
#include "match/sim/MatchManager.h"
#include "match/sim/TeamData.h"

namespace {

struct Content {
    SF::League league;
    SF::MatchParams params;
    Content() {
        Engine::Log::SetEchoLevel(Engine::LogType::Error);
        Engine::Files::SetDataFolder(SKATEFABLE_SOURCE_DIR "/assets");
        league = Engine::LoadConfig<SF::League>("match_teams");
        params = Engine::LoadConfig<SF::MatchParams>("match_params");
    }
    SF::MatchSetup Setup(std::uint32_t seed) {
        SF::MatchSetup s;
        s.MasterSeed = seed;
        s.Params = params;
        s.HomeTeam = &league.Teams[0];
        s.AwayTeam = &league.Teams[1];
        s.HomeByComputer = true;
        return s;
    }
};

Content& TheContent() {
    static Content c;
    return c;
}

// Plays a bout to its end; returns the hash (so the work is not optimised away).
std::uint64_t PlayBout(std::uint32_t seed, long* warmAllocations = nullptr, long* warmTicks = nullptr) {
    SF::EventLog log;
    SF::MatchManager match(TheContent().Setup(seed), log);
    log.Attach(match);
    SF::BoutDriver driver(match);
    long allocationsAtWarm = -1;
    int ticksAtWarm = 0;
    int jamTicks = 0, lastTick = 0;
    while (true) {
        driver.Step();
        if (driver.Finished()) break;
        match.Step(SF::MatchManager::kReferenceFrame);
        if (match.Jam.TICK_NUMBER != lastTick) {
            lastTick = match.Jam.TICK_NUMBER;
            if (match.Jam.State == SF::JamStateAtTick::JamState::RUNNING_NORMAL) ++jamTicks;
            // Warm: the first jam has run 40 ticks (every list and timer slot has been used).
            if (allocationsAtWarm < 0 && match.NumberOfJamsCompleted == 0 && jamTicks == 40) {
                allocationsAtWarm = Bench::Allocations();
                ticksAtWarm = jamTicks;
            }
            // Until the first jam ends: what one jam's ticks allocate once warm.
            if (allocationsAtWarm >= 0 && warmAllocations && match.NumberOfJamsCompleted == 0) {
                *warmAllocations = Bench::Allocations() - allocationsAtWarm;
                *warmTicks = jamTicks - ticksAtWarm;
            }
        }
    }
    return log.Hash();
}

void BM_Bout(benchmark::State& state) {
    std::uint32_t seed = 1;
    long frames = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayBout(seed++));
        frames += 1;
    }
    long warmAllocations = 0, warmTicks = 0;
    PlayBout(1, &warmAllocations, &warmTicks);
    state.counters["allocs_per_tick"] =
        warmTicks > 0 ? static_cast<double>(warmAllocations) / static_cast<double>(warmTicks) : 0.0;
    state.counters["warm_ticks_measured"] = static_cast<double>(warmTicks);
}
BENCHMARK(BM_Bout)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
