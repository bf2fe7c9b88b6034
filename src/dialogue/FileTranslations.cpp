// Translation files and the language switch: where a dialogue's translation is looked for, its
// reading and parsing on worker threads, and the switch that gives every loaded dialogue the
// texts of another language.
#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "dialogue/DialogueRunner.h"
#include "dialogue/FileManagerParts.h"
#include "dialogue/LoquentNotifier.h"
#include "dialogue/Text.h"
#include "engine/Files.h"

namespace KX::Loquent {

namespace FileParts {

bool PrepareLocaleJob(const Dialogue& dialogue, LocaleJob& job) {
    State& s = S();
    job = {};
    job.dialogue = &dialogue;
    if (!s.langSAPath || !s.index) return false;
    if (const std::string why = ProjectFiles::CheckName(dialogue.title()); !why.empty()) {
        Log::IntLogWarning("Load Dialogue",
                           fmt::format("{}: the title {} cannot name a translation file ({}); the dialogue "
                                       "keeps its own texts",
                                       dialogue.guid(), Quote(dialogue.title()), why));
        return false;
    }
    // The project names one format for all its files; a language delivered in the other format
    // is read too, so that a translator's .po (or .csv) works without converting it.
    // A format outside the enumeration gets its error and no translation.
    if (!LocalizationManager::GetLocaleFileExtension(s.format, false)) return false;
    const LocalizationFormat other =
        s.format == LocalizationFormat::CSV ? LocalizationFormat::PO : LocalizationFormat::CSV;
    for (LocalizationFormat f : {s.format, other})
        job.candidates.push_back(
            {*s.langSAPath + *LocalizationManager::GetLocaleDialogueFilename(f, dialogue, false), f});
    if (Log::enabledAndVerbose() && !job.candidates.empty())
        Log::IntLogVerbose("Load Dialogue", "Trying to load locale from " + job.candidates[0].path);
    return true;
}

void RunLocaleJob(LocaleJob& job) {
    for (std::size_t k = 0; k < job.candidates.size(); ++k) {
        std::string path = job.candidates[k].path;
        if (LoquentUtils::LoadPathRequiresWebRequest(path)) {
            constexpr std::string_view scheme = "file://";
            if (!Text::StartsWith(path, scheme)) { // only local files are served
                job.readFailed = true;
                job.error = "only local files can be read: " + path;
                return;
            }
            path.erase(0, scheme.size());
        }
        if (!Engine::Files::Exists(path)) continue;
        job.foundAt = static_cast<int>(k);
        std::optional<Engine::Files::Bytes> bytes = Engine::Files::ReadBytes(path, &job.error);
        if (!bytes) {
            job.readFailed = true;
            return;
        }
        const LocalizationFormat format = job.candidates[k].format;
        job.text = LocalizationManager::DecodeLocaleFile(*bytes, format);
        job.hasText = !job.text.empty();
        if (job.hasText) {
            LocalizationManager::Read(format, *job.dialogue, job.text, job.texts);
            job.text.clear();
            job.text.shrink_to_fit();
        }
        return;
    }
}

void FinishLocaleJob(DialogueTextShelf& shelf, LocaleJob& job) {
    const Dialogue& dialogue = *job.dialogue;
    const std::string found =
        job.foundAt >= 0 ? job.candidates[static_cast<std::size_t>(job.foundAt)].path : "";
    // A file that is there but gives not one text of a dialogue that has some is broken, not
    // merely unfinished: it is told like any other damaged file.
    const bool anyText = std::any_of(dialogue.nodes().begin(), dialogue.nodes().end(),
                                     [](const DialogueNode& n) { return n.textsCount > 0; });
    if (!job.readFailed && !found.empty() && anyText && job.texts.empty()) {
        Log::IntLogWarning("Load Dialogue",
                           fmt::format("The translation file {} of {} holds no text the dialogue has; the "
                                       "dialogue keeps its own texts",
                                       Quote(found), Quote(dialogue.title())));
        NoteDamagedFile(found);
        shelf.UseFileTexts();
        return;
    }
    if (job.readFailed) {
        if (!found.empty()) NoteDamagedFile(found);
        Log::IntLogWarning(
            "Load Dialogue",
            fmt::format("Error when loading locale of {} ({}); the dialogue keeps its own texts",
                        Quote(dialogue.title()), job.error));
        shelf.UseFileTexts();
        return;
    }
    if (job.foundAt < 0 || !job.hasText) {
        Log::IntLogVerbose("Load Dialogue", "Failed to load locale, reverting to default language");
        shelf.UseFileTexts();
        return;
    }
    shelf.Install(S().language.value_or(""), job.texts, dialogue.nodes());
}

} // namespace FileParts

using namespace FileParts;

namespace {

// Reads and parses the jobs on worker threads (the main thread takes its share), one dialogue at
// a time per thread; the results are installed afterwards, in order, on the main thread.
void RunLocaleJobs(std::vector<LocaleJob>& jobs) {
    const unsigned cores = std::thread::hardware_concurrency();
    unsigned workers = FileManager::readAheadWorkers >= 0
                           ? static_cast<unsigned>(FileManager::readAheadWorkers)
                           : std::clamp(cores > 1 ? cores - 1 : 0u, 0u, 8u);
    workers = jobs.empty() ? 0u : std::min(workers, static_cast<unsigned>(jobs.size() - 1));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < jobs.size();) {
            try {
                RunLocaleJob(jobs[k]);
            } catch (const std::exception& e) { // out of memory: this dialogue keeps its own texts
                jobs[k].readFailed = true;
                jobs[k].error = e.what();
            }
        }
    };
    std::vector<std::thread> threads;
    try {
        for (unsigned k = 0; k < workers; ++k)
            threads.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than asked: the main thread does the rest.
    }
    work();
    for (auto& t : threads)
        t.join();
}

std::shared_ptr<DialogueTextShelf> ShelfOf(std::string_view guid) {
    const auto& shelves = S().shelves;
    auto it = shelves.find(guid);
    return it == shelves.end() ? nullptr : it->second.lock();
}

// Every loaded dialogue shows the texts of the current language: its shelf takes the block of
// that language, read now unless it was read before. The dialogues, their graphs and the blocks
// they had stay as they were, so whoever holds them keeps what they held; the node objects show
// the new texts. The dialogue files are not read again, and a translation file that is missing
// or broken leaves the dialogue with its file's texts (and is tried again at the next switch),
// so a switch cannot lose a dialogue.
void ReloadLoadedDialogueTexts() {
    State& s = S();
    const std::string language = s.language.value_or("");
    std::vector<LocaleJob> work;
    std::vector<std::shared_ptr<DialogueTextShelf>> shelves;
    for (const std::shared_ptr<const Dialogue>& dialogue : s.loaded) {
        std::shared_ptr<DialogueTextShelf> shelf = ShelfOf(dialogue->guid());
        if (!shelf) continue; // not read by the loader (built in memory): its texts are its own
        if (!s.langSAPath) {
            shelf->UseFileTexts();
            continue;
        }
        if (shelf->Use(language)) continue;
        LocaleJob job;
        if (!PrepareLocaleJob(*dialogue, job)) {
            shelf->UseFileTexts();
            continue;
        }
        work.push_back(std::move(job));
        shelves.push_back(std::move(shelf));
    }
    RunLocaleJobs(work);
    for (std::size_t n = 0; n < work.size(); ++n)
        FinishLocaleJob(*shelves[n], work[n]);
}

Engine::Routine SwitchLanguageRoutine(std::string name) {
    State& s = S();
    struct Done { // however the routine ends, a later switch is allowed again
        ~Done() { S().switchingLanguage = false; }
    } done;
    if (Log::enabledAndVerbose())
        Log::IntLogVerbose(
            "Switch Language",
            fmt::format("Switching language for whole project and {} loaded dialogues", s.loaded.size()));
    FileManager::SetCurrProjectLanguage(name);
    ReloadLoadedDialogueTexts();
    // Walks resting on a node show its contents in the new language.
    DialogueRunner::ReloadAllParsedContents();
    s.switchingLanguage = false;
    LoquentNotifier::DispatchOnLanguageChanged(name);
    co_return;
}

} // namespace

// ---- language

namespace {

// What asking for a language gives: the name in use, and the folder of its translations (none for
// the project's first language, whose texts are the dialogue files'), or why it is refused.
struct LanguageChoice {
    std::string name;
    std::optional<std::string> folder;
    std::string refusal;
};

LanguageChoice ChooseLanguage(const ProjectIndex& index, std::string_view requested,
                              const std::optional<std::string>& projectFolder) {
    LanguageChoice c;
    const auto& languages = index.languages;
    const auto found = std::find(languages.begin(), languages.end(), requested);
    c.name = found == languages.end() ? languages.front() : std::string(requested);
    if (found == languages.end() || found == languages.begin()) return c; // the dialogues' own texts
    const std::string& folder = index.localizationDirectoryName;
    std::vector<std::string_view> parts{c.name};
    if (!Text::IsBlank(folder)) parts.push_back(folder);
    for (std::string_view part : parts)
        if (const std::string why = ProjectFiles::CheckName(part); !why.empty()) {
            c.refusal = fmt::format("index.txt: {} cannot name a translation folder ({})",
                                    Quote(Text::Excerpt(part, 60)), Text::Excerpt(why, 120));
            return c;
        }
    c.folder = Text::IsBlank(folder) ? fmt::format("{}{}/", projectFolder.value_or(""), c.name)
                                     : fmt::format("{}{}/{}/", projectFolder.value_or(""), folder, c.name);
    return c;
}

} // namespace

void FileManager::SetCurrProjectLanguage(std::optional<std::string_view> name) {
    State& s = S();
    s.language.reset();
    s.languageSL = SystemLanguage::Unknown;
    s.langSAPath.reset();
    if (!name || Text::IsBlank(*name) || !s.index || s.index->languages.empty()) return;
    s.format = s.index->localizationFormat;
    LanguageChoice c = ChooseLanguage(*s.index, *name, s.saPath);
    if (!c.refusal.empty()) {
        // Nothing of a refused language is kept: the project's first language is used instead.
        Log::IntLogWarning("FileManager", c.refusal + "; the dialogues keep their own texts");
        c = ChooseLanguage(*s.index, s.index->languages.front(), s.saPath);
    }
    s.language = std::move(c.name);
    s.languageSL = SystemLanguageFromName(*s.language);
    s.langSAPath = std::move(c.folder);
}

std::string FileManager::LocaleFileExtension(LocalizationFormat format) {
    return format == LocalizationFormat::CSV ? "csv" : "po";
}

WaitHandle FileManager::SwitchLanguage(std::string_view name) {
    State& s = S();
    if (!IsAnyProjectLoaded()) {
        Log::IntLogWarning("SwitchLanguage", "No dialogue project is loaded");
        return {};
    }
    if (s.language && *s.language == name) {
        Log::IntLogWarning("SwitchLanguage", "Language is already set to " + Text::Excerpt(name, 60));
        return {};
    }
    // A switch is itself a reload of the loaded dialogues, so a second one waits for it.
    if (!s.beingLoaded.empty() || s.switchingLanguage) {
        Log::IntLogWarning("SwitchLanguage", "Can't switch language while dialogues are being loaded");
        return {};
    }
    if (s.index && !s.index->languages.empty()) {
        // A language that cannot be read is refused whole: the current one stays as it is.
        const LanguageChoice c = ChooseLanguage(*s.index, name, s.saPath);
        if (!c.refusal.empty()) {
            Log::IntLogWarning("SwitchLanguage",
                               c.refusal + "; the language stays " + Quote(s.language.value_or("")));
            return {};
        }
    }
    Engine::Object* host = Host();
    if (!host) {
        Log::IntLogError("SwitchLanguage",
                         "The dialogue engine did not start, so the language cannot be switched");
        return {};
    }
    s.switchingLanguage = true;
    Engine::RoutineHandle routine = Engine::StartRoutine(*host, SwitchLanguageRoutine(std::string(name)));
    return WaitHandle(routine, std::make_shared<LoadOutcome>());
}

} // namespace KX::Loquent
