// Switching the language of the full-size generated project (600 loaded dialogues, about 40,000
// nodes) between two translations written the way the authoring tool writes them: one UTF-16
// .csv per dialogue with a header, an actor column, quoted cells, about 6.7 MB per language.
// Next to it, a bare read and UTF-16 decode of the same files. Goal: a switch under 100 ms, and
// within 3x the bare read and decode. A language read once is kept: switching back to it only
// picks its blocks again.
//
//   build/release/bench_language_switch
//
// Counters: csv_MB (bytes of one language's files), texts (texts one switch replaces), kept_MB
// (the heap two kept languages add).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "dialogue/FileManager.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/ProjectFiles.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "support/GeneratedProject.h"

namespace fs = std::filesystem;
using namespace KX::Loquent;

namespace {

constexpr std::string_view kPath = "Skatefable/data/assets/dialogue";
const char* const kLanguages[] = {"Italian", "French"};

struct Translations {
    std::vector<fs::path> files[2]; // per language
    std::size_t bytes[2] = {0, 0};
    long texts = 0;
};

std::string TranslatedWords(std::mt19937_64& g, int count) {
    static const char* words[] = {"pattino",  "pista", "lanciatrice", "perno",  "blocco", "allenatrice",
                                  "la",       "e",     "noi",         "mai",    "ancora", "ruote",
                                  "incontro", "casa",  "mattina",     "stanca", "pronta", "via"};
    std::string s;
    for (int k = 0; k < count; ++k) {
        if (k) s += ' ';
        s += words[g() % std::size(words)];
    }
    return s;
}

void WriteUtf16(const fs::path& path, const std::string& utf8, std::size_t& bytes) {
    // The generated texts are ASCII, so each byte is one UTF-16 unit.
    std::string out = "\xFF\xFE";
    out.reserve(2 + utf8.size() * 2);
    for (char c : utf8) {
        out += c;
        out += '\0';
    }
    std::ofstream(path, std::ios::binary) << out;
    bytes += out.size();
}

// One .csv per dialogue and language, in the project's localisation folder.
Translations& Generated() {
    static Translations t = [] {
        Translations out;
        const Bench::Project& project = Bench::Generated();
        std::mt19937_64 g(20240602);
        for (int l = 0; l < 2; ++l) {
            const fs::path folder = project.root / "dialogue" / "Localization" / kLanguages[l];
            fs::create_directories(folder);
            for (const Bench::DialogueInfo& d : project.dialogues) {
                std::string text = "NODE ID\tACTOR\tTEXT 1\tTEXT 2\tTEXT 3\r\n";
                for (const auto& [guid, count] : d.nodes) {
                    text += guid;
                    text += '\t'; // the actor column, empty as for the narrator
                    for (int k = 0; k < count; ++k) {
                        std::string cell = (count > 1 ? "(+)" : ":) ") +
                                           TranslatedWords(g, 2 + static_cast<int>(g() % 3)) +
                                           (g() % 3 ? " {SELF_ESTEEM > 1}" : "");
                        if (g() % 10 == 0)
                            cell = "\"\"\"" + cell + "\"\"\""; // a quoted cell with quotes inside
                        text += '\t';
                        text += cell;
                        if (l == 0) ++out.texts;
                    }
                    text += "\r\n";
                }
                const fs::path file = folder / fmt::format("{} - {}.csv", d.title, d.guid);
                WriteUtf16(file, text, out.bytes[l]);
                out.files[l].push_back(file);
            }
        }
        return out;
    }();
    return t;
}

void Prepare() {
    Engine::ResetEngine();
    Engine::Log::SetEchoLevel(Engine::LogType::Error, false);
    LoquentManager::ResetForTests();
    ProjectFiles::SetDataLocation(Bench::Generated().root);
}

bool LoadGenerated(benchmark::State& state) {
    WaitHandle load = LoquentManager::LoadProject(kPath, true);
    if (load.Succeeded() && FileManager::LoadedDialogues().size() == Bench::kDialogues) return true;
    state.SkipWithError("the generated project did not load");
    return false;
}

std::size_t LoadedBytes() {
    std::size_t bytes = 0;
    for (const auto& d : FileManager::LoadedDialogues())
        bytes += d->MemoryBytes();
    return bytes;
}

// The first switch to a language: every translation file is read, parsed and made a block of texts.
void BM_SwitchLanguage(benchmark::State& state) {
    Translations& t = Generated();
    Prepare();
    FileManager::readAheadWorkers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        LoquentManager::UnloadProject();
        if (!LoadGenerated(state)) break;
        state.ResumeTiming();
        WaitHandle h = FileManager::SwitchLanguage(kLanguages[0]);
        if (!h.Succeeded()) {
            state.SkipWithError("the switch failed");
            break;
        }
    }
    state.counters["csv_MB"] = static_cast<double>(t.bytes[0]) / 1e6;
    state.counters["texts"] = static_cast<double>(t.texts);
    LoquentManager::ResetForTests();
}

// Switching between two languages read before: each dialogue takes the block it kept.
// Counter: kept_MB, the heap the two kept languages add to the loaded dialogues.
void BM_SwitchBetweenLanguagesReadBefore(benchmark::State& state) {
    Prepare();
    if (!LoadGenerated(state)) return;
    const std::size_t before = LoadedBytes();
    for (const char* language : kLanguages)
        if (!FileManager::SwitchLanguage(language).Succeeded()) {
            state.SkipWithError("the switch failed");
            return;
        }
    const std::size_t kept = LoadedBytes() - before;
    int next = 0;
    for (auto _ : state) {
        WaitHandle h = FileManager::SwitchLanguage(kLanguages[next]);
        if (!h.Succeeded()) {
            state.SkipWithError("the switch failed");
            break;
        }
        next = 1 - next;
    }
    state.counters["kept_MB"] = static_cast<double>(kept) / 1e6;
    LoquentManager::ResetForTests();
}

// What any switch has to do at least: read every file of one language and decode it.
void BM_BareReadAndDecode(benchmark::State& state) {
    Translations& t = Generated();
    int next = 0;
    for (auto _ : state) {
        std::size_t chars = 0;
        for (const fs::path& f : t.files[next]) {
            std::optional<Engine::Files::Bytes> bytes = Engine::Files::ReadBytes(f);
            if (!bytes) {
                state.SkipWithError("a file could not be read");
                return;
            }
            chars += Engine::Files::DecodeText(*bytes, Engine::Files::TextEncoding::Utf16LE).size();
        }
        benchmark::DoNotOptimize(chars);
        next = 1 - next;
    }
    state.counters["csv_MB"] = static_cast<double>(t.bytes[0]) / 1e6;
}

// Argument: read-ahead workers (-1: the default, one per core but one, at most 8; 0: main thread only).
BENCHMARK(BM_SwitchLanguage)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(-1)->Arg(0);
BENCHMARK(BM_SwitchBetweenLanguagesReadBefore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareReadAndDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(Bench::Generated().root, ec);
    return 0;
}
