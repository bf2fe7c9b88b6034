// Saving a game-sized record: the atomic write (temporary, sync, rename, folder sync) against a
// bare overwrite with a sync of the same bytes, the whole save-service path on top (a batch reads
// the old file first, a replacement does not), and a pair of files written together.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/Files.h"
#include "engine/SaveStore.h"

namespace {

// Times several ways of getting one set of NPC data to disk. A shared fixture builds the record
// and serialises it once. The raw-write benchmarks reuse those ready bytes, while the save-service
// ones hand over the record itself on each iteration. Everything lands in one scratch folder that
// goes away when the program ends.
struct ChangeLog {
    std::string Comment;
    int Quality = 0;
    float SelfEsteemDelta = 0;
    int Type = 0;
    std::string WithID;
};
// Generates the JSON conversions, with member names as keys. It must stay in the struct's own
// namespace to be found by argument-dependent lookup, and a field missing from the list is not
// saved.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ChangeLog, Comment, Quality, SelfEsteemDelta, Type, WithID)

struct Npc {
    bool enabled = true;
    int latestVisited = 0;
    int selfEsteem = 0;
    std::vector<ChangeLog> changeLogs;
    std::map<std::string, float> episodes;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Npc, enabled, latestVisited, selfEsteem, changeLogs, episodes)

// About 200 KB once serialised: 24 characters with long change logs and memories.
std::vector<Npc> MakeRecord() {
    // The contents are fixed by the indexes, so each run writes the same record. Quality cycles
    // through -3 to 3, and WithID wraps round the 24 characters: i = 23 with j = 2 gives NPC_1.
    std::vector<Npc> npcs(24);
    for (std::size_t i = 0; i < npcs.size(); ++i) {
        for (int j = 0; j < 70; ++j)
            npcs[i].changeLogs.push_back({"talked about the match " + std::to_string(j), j % 7 - 3,
                                          0.1f * static_cast<float>(j), j % 3,
                                          "NPC_" + std::to_string((i + j) % 24)});
        for (int j = 0; j < 20; ++j)
            npcs[i].episodes["episode_" + std::to_string(j)] = 0.37f * static_cast<float>(j);
    }
    return npcs;
}

struct Fixture {
    std::filesystem::path folder;
    Engine::Files::Bytes bytes;
    // Filled by its initialiser before the constructor body runs, which serialises it.
    std::vector<Npc> record = MakeRecord();
    Fixture() {
        // Beside the working folder rather than in a memory-backed /tmp, so the syncs hit a disk.
        folder = std::filesystem::current_path() / "bench_save.tmp";
        std::filesystem::create_directories(folder);
        Engine::SaveDocument doc("Sfable.es3");
        doc.Put("NPCS", record);
        bytes = doc.Serialize();
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& TheFixture() {
    // Built on first use, so the first benchmark to call this pays for the setup before its timed
    // loop. Destroyed at normal program exit, which removes the folder.
    static Fixture f;
    return f;
}

void BM_AtomicWrite(benchmark::State& state) {
    Fixture& f = TheFixture();
    const auto path = f.folder / "atomic.es3";
    for (auto _ : state)
        if (!Engine::Files::WriteAtomically(path, f.bytes)) state.SkipWithError("write failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
    state.counters["KB"] = static_cast<double>(f.bytes.size()) / 1024.0;
}

void BM_BareWriteAndSync(benchmark::State& state) {
    Fixture& f = TheFixture();
    const auto path = f.folder / "bare.es3";
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // The checks short-circuit: the sync runs only after a full write, and a short write
        // counts as a failure.
        if (fd < 0 || ::write(fd, f.bytes.data(), f.bytes.size()) != static_cast<ssize_t>(f.bytes.size()) ||
            ::fsync(fd) != 0)
            state.SkipWithError("write failed");
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}

void BM_SaveStoreBatch(benchmark::State& state) {
    Fixture& f = TheFixture();
    // Made outside the loop, so only the batch, the put and the commit are timed. Later iterations
    // find the file that the previous one wrote.
    Engine::SaveStore store(f.folder / "store");
    for (auto _ : state)
        store.Batch("Sfable.es3").Put("NPCS", f.record).Commit();
}

void BM_SaveStoreReplace(benchmark::State& state) {
    Fixture& f = TheFixture();
    Engine::SaveStore store(f.folder / "store");
    for (auto _ : state)
        store.Replace("Sfable.es3").Put("NPCS", f.record).Commit();
}

void BM_PairWrite(benchmark::State& state) {
    Fixture& f = TheFixture();
    // The two files sit in different folders and each gets the full bytes, so an iteration writes
    // twice the data of a single-file run.
    const auto game = f.folder / "SAVES" / "Sfable.es3",
               dialogue = f.folder / "loquent_Skatefable.Loquent.sav";
    for (auto _ : state)
        if (!Engine::Files::WritePairAtomically({game, f.bytes}, {dialogue, f.bytes}))
            state.SkipWithError("write failed");
}

// Real time is used because waiting for a sync uses hardly any processor time. Two seconds at,
// say, 5 ms a save gives about 400 iterations.
BENCHMARK(BM_AtomicWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BareWriteAndSync)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SaveStoreBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SaveStoreReplace)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PairWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
