#include "dialogue/FileManager.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "dialogue/DialogueRunner.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/LocalizationManager.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/LoquentNotifier.h"
#include "dialogue/LoquentUtils.h"
#include "dialogue/ProjectFiles.h"
#include "dialogue/ProjectReader.h"
#include "dialogue/References.h"
#include "dialogue/Text.h"

namespace KX::Loquent {
namespace {

using Log = Loqlogger;
using ProjectFiles::ReadResult;

// The audio clip of a GUID in the references table (read only while loads run).
std::function<std::string_view(std::string_view)> ClipOf(const ProjectReferences* refs) {
    if (!refs) return {};
    return [refs](std::string_view guid) { return refs->AudioClipByGuid(guid).value_or(std::string_view()); };
}

// Reads and parses dialogue files ahead, on worker threads, while the loader works through them in
// index order on the main thread. Parsing is pure: everything that touches engine state (the
// model, the lists, the log, the events) still happens on the main thread, in the same order as
// without it, so a load behaves the same, only sooner.
class Prefetch {
public:
    struct Item {
        std::string guid;
        std::string path;
        ReadResult read = ReadResult::Failed;
        std::string error;
        ProjectReader::Problems problems;
        bool parsed = false;
        DialogueContent content;
        std::vector<std::string> contentProblems;
        bool ready = false; // guarded by the mutex
        bool taken = false; // main thread only
    };

    Prefetch(std::vector<std::pair<std::string, std::string>> files, unsigned workers, const ProjectReferences* refs)
        : refs_(refs) {
        items_.reserve(files.size());
        for (auto& [guid, path] : files) {
            auto item = std::make_unique<Item>();
            item->guid = std::move(guid);
            item->path = std::move(path);
            items_.push_back(std::move(item));
        }
        try {
            for (unsigned k = 0; k < workers; ++k) threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // Fewer workers than asked is fine; with none, every file is read on the main thread.
        }
    }
    ~Prefetch() {
        stop_ = true;
        for (auto& t : threads_) t.join();
    }

    // The prepared file of that dialogue, waiting for it when a worker is still on it; null when
    // it was not asked for.
    Item* Take(std::string_view guid, std::string_view path) {
        if (threads_.empty()) return nullptr;
        while (next_ < items_.size() && items_[next_]->taken) ++next_;
        Item* item = nullptr;
        if (next_ < items_.size() && items_[next_]->guid == guid) item = items_[next_].get();
        else
            for (auto& i : items_)
                if (!i->taken && i->guid == guid) {
                    item = i.get();
                    break;
                }
        if (!item || item->path != path) return nullptr;
        std::unique_lock lock(mutex_);
        waiting_ = true;
        ready_.wait(lock, [&] { return item->ready; });
        waiting_ = false;
        item->taken = true;
        return item;
    }

private:
    void Work() {
        ProjectFiles::FileBuffer buffer;
        DialogueDraft draft;
        for (;;) {
            const std::size_t k = claim_.fetch_add(1);
            if (k >= items_.size() || stop_) break;
            Item& item = *items_[k];
            try {
                item.read = ProjectFiles::Read(item.path, buffer, item.error);
                if (item.read == ReadResult::Ok) item.parsed = ProjectReader::ReadDialogue(buffer, item.path, draft, item.problems);
                if (item.parsed) item.content = DialogueContent::Build(std::move(draft), item.guid, ClipOf(refs_), &item.contentProblems);
            } catch (const std::exception& e) { // out of memory: this file fails, the load goes on
                item.read = ReadResult::Failed;
                item.parsed = false;
                item.error = e.what();
            }
            bool wake = false;
            {
                std::lock_guard lock(mutex_);
                item.ready = true;
                wake = waiting_;
            }
            if (wake) ready_.notify_all();
        }
    }

    std::vector<std::unique_ptr<Item>> items_;
    std::vector<std::thread> threads_;
    std::atomic<std::size_t> claim_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable ready_;
    bool waiting_ = false; // the main thread sleeps on ready_
    std::size_t next_ = 0;
    const ProjectReferences* refs_;
};

struct State {
    std::optional<std::string> name;
    std::optional<std::string> language;
    SystemLanguage languageSL = SystemLanguage::Unknown;
    LocalizationFormat format = LocalizationFormat::PO;
    std::optional<std::string> saPath;
    std::optional<std::string> langSAPath;
    std::unique_ptr<ProjectIndex> index;
    std::unique_ptr<DialogueProject> project;
    std::unique_ptr<ProjectReferences> refs;
    bool hasLoaded = false;
    std::vector<std::shared_ptr<const Dialogue>> loaded;
    StringMap<std::shared_ptr<const Dialogue>> loadedByGuid;
    std::vector<std::string> beingLoaded;
    StringMap<bool> locked;
    Engine::RoutineHandle coLoadProject;
    // Reused from file to file.
    ProjectFiles::FileBuffer buffer;
    DialogueDraft draft;
    bool switchingLanguage = false;
    std::unique_ptr<Prefetch> prefetch;
};

State& S() {
    static State state;
    return state;
}

std::string Quote(std::string_view s) { return fmt::format("\"{}\"", s); }

// One file read for the loader: direct, or a "web request" for a URL path. Only local file URLs
// are served; there is no network access.
ReadResult ReadFile(const std::string& path, ProjectFiles::FileBuffer& buffer, std::string& error) {
    if (!LoquentUtils::LoadPathRequiresWebRequest(path)) return ProjectFiles::Read(path, buffer, error);
    if (Log::logWebRequests()) Log::Log("WebRequest", fmt::format("\"{}\" loading...", path));
    constexpr std::string_view scheme = "file://";
    if (!Text::StartsWith(path, scheme)) {
        Log::IntLogWarning("WebRequest", "Error when loading: " + path);
        error = "only local files can be read";
        return ReadResult::Failed;
    }
    ReadResult r = ProjectFiles::Read(path.substr(scheme.size()), buffer, error);
    if (r != ReadResult::Ok) Log::IntLogWarning("WebRequest", "Error when loading: " + path);
    return r;
}

void RemoveBeingLoaded(std::string_view guid) {
    auto& list = S().beingLoaded;
    auto it = std::find(list.begin(), list.end(), guid);
    if (it != list.end()) list.erase(it);
}

bool IsBeingLoaded(std::string_view guid) {
    auto& list = S().beingLoaded;
    return std::find(list.begin(), list.end(), guid) != list.end();
}

void ReportWarnings(std::string_view sender, const ProjectReader::Problems& problems) {
    for (const auto& w : problems.warnings) Log::IntLogWarning(sender, w);
}

void ApplyOptions(const Dialogue& dialogue, LoadDialogueOptions options, std::string_view fromNodeGuid) {
    if (options == LoadDialogueOptions::None) return;
    DialogueRunner::ApplyLoadOptions(dialogue, options, fromNodeGuid);
}

// ---- translation files

// One dialogue's translation: where to look (prepared on the main thread), what was found (read
// and parsed on any thread, with no logging and no engine state touched), then installed and
// reported on the main thread.
struct LocaleJob {
    const Dialogue* dialogue = nullptr;
    struct Candidate {
        std::string path;
        LocalizationFormat format = LocalizationFormat::CSV;
    };
    std::vector<Candidate> candidates; // the project's format first, then the other one
    // Results.
    int foundAt = -1;          // candidate read, -1 when none was there
    bool readFailed = false;   // a file is there but could not be read
    std::string error;         // why, for the log
    bool hasText = false;      // the file found holds some text
    std::string text;          // decoded, until it is parsed
    LocaleTexts texts;
};

// False when the dialogue keeps its own texts without looking: the project's first language is
// current, or its title cannot name a file (with a warning).
bool PrepareLocaleJob(const Dialogue& dialogue, LocaleJob& job) {
    State& s = S();
    job = {};
    job.dialogue = &dialogue;
    if (!s.langSAPath || !s.index) return false;
    if (const std::string why = ProjectFiles::CheckName(dialogue.title()); !why.empty()) {
        Log::IntLogWarning("Load Dialogue", fmt::format("{}: the title {} cannot name a translation file ({}); the dialogue "
                                                        "keeps its own texts",
                                                        dialogue.guid(), Quote(dialogue.title()), why));
        return false;
    }
    // The project names one format for all its files; a language delivered in the other format
    // is read too, so that a translator's .po (or .csv) works without converting it.
    // A format outside the enumeration gets its error and no translation.
    if (!LocalizationManager::GetLocaleFileExtension(s.format, false)) return false;
    const LocalizationFormat other = s.format == LocalizationFormat::CSV ? LocalizationFormat::PO : LocalizationFormat::CSV;
    for (LocalizationFormat f : {s.format, other})
        job.candidates.push_back({*s.langSAPath + *LocalizationManager::GetLocaleDialogueFilename(f, dialogue, false), f});
    if (Log::enabledAndVerbose() && !job.candidates.empty())
        Log::IntLogVerbose("Load Dialogue", "Trying to load locale from " + job.candidates[0].path);
    return true;
}

// Any thread.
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

// Main thread. A dialogue without a usable translation shows the texts of its own file.
void FinishLocaleJob(Dialogue& dialogue, LocaleJob& job) {
    if (job.readFailed) {
        Log::IntLogWarning("Load Dialogue", fmt::format("Error when loading locale of {} ({}); the dialogue keeps its own texts",
                                                        Quote(dialogue.title()), job.error));
        dialogue.SetTranslatedTexts({});
        return;
    }
    if (job.foundAt < 0 || !job.hasText) {
        Log::IntLogVerbose("Load Dialogue", "Failed to load locale, reverting to default language");
        dialogue.SetTranslatedTexts({});
        return;
    }
    dialogue.SetTranslatedTexts(job.texts);
}

// Reads and parses the jobs on worker threads (the main thread takes its share), one dialogue at
// a time per thread; the results are installed afterwards, in order, on the main thread.
void RunLocaleJobs(std::vector<LocaleJob>& jobs) {
    const unsigned cores = std::thread::hardware_concurrency();
    unsigned workers = FileManager::readAheadWorkers >= 0 ? static_cast<unsigned>(FileManager::readAheadWorkers)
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
        for (unsigned k = 0; k < workers; ++k) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than asked: the main thread does the rest.
    }
    work();
    for (auto& t : threads) t.join();
}

// The loader made every loaded dialogue and alone changes their texts; the list hands them out
// read-only.
Dialogue& Mutable(const Dialogue& dialogue) { return const_cast<Dialogue&>(dialogue); }

// Every loaded dialogue takes the texts of the current language, in place: the objects, their
// nodes and the nodes' state stay, so whoever holds them sees the new texts. The dialogue files
// are not read again: each dialogue keeps the texts of its file, and a translation file that is
// missing or broken leaves the dialogue with those, so a switch cannot lose a dialogue.
void ReloadLoadedDialogueTexts() {
    State& s = S();
    const std::vector<std::shared_ptr<const Dialogue>> dialogues = s.loaded;
    std::vector<LocaleJob> jobs(dialogues.size());
    std::vector<char> look(dialogues.size(), 0);
    for (std::size_t k = 0; k < dialogues.size(); ++k) look[k] = PrepareLocaleJob(*dialogues[k], jobs[k]) ? 1 : 0;
    std::vector<LocaleJob> work;
    std::vector<std::size_t> workOf;
    for (std::size_t k = 0; k < dialogues.size(); ++k)
        if (look[k]) {
            work.push_back(std::move(jobs[k]));
            workOf.push_back(k);
        } else {
            Mutable(*dialogues[k]).SetTranslatedTexts({});
        }
    RunLocaleJobs(work);
    for (std::size_t n = 0; n < work.size(); ++n) FinishLocaleJob(Mutable(*dialogues[workOf[n]]), work[n]);
}

Engine::Routine SwitchLanguageRoutine(std::string name) {
    State& s = S();
    struct Done { // however the routine ends, a later switch is allowed again
        ~Done() { S().switchingLanguage = false; }
    } done;
    if (Log::enabledAndVerbose())
        Log::IntLogVerbose("Switch Language", fmt::format("Switching language for whole project and {} loaded dialogues",
                                                          s.loaded.size()));
    FileManager::SetCurrProjectLanguage(name);
    ReloadLoadedDialogueTexts();
    // Walks resting on a node show its contents in the new language.
    DialogueRunner::ReloadAllParsedContents();
    s.switchingLanguage = false;
    LoquentNotifier::DispatchOnLanguageChanged(name);
    co_return;
}

// Forgets the current project's data (the routines are the caller's business).
void ClearProjectState() {
    State& s = S();
    s.prefetch.reset();
    s.language.reset();
    s.languageSL = SystemLanguage::Unknown;
    s.name.reset();
    s.index.reset();
    if (s.project) s.project->Dispose();
    s.project.reset();
    s.refs.reset();
    s.langSAPath.reset();
    s.saPath.reset();
    s.hasLoaded = false;
    s.loaded.clear();
    s.loadedByGuid.clear();
    s.beingLoaded.clear();
    s.locked.clear();
    if (LoquentData* data = LoquentData::I()) data->Unload();
    LocalDataStore::Clear();
}

Engine::Object* Host() {
    LoquentManager* host = LoquentManager::component();
    return host ? static_cast<Engine::Object*>(host) : nullptr;
}

Engine::Routine LoadDialogueRoutine(std::shared_ptr<Dialogue> dialogue, std::string guid, std::string path,
                                    LoadDialogueOptions options, std::string fromNodeGuid, std::shared_ptr<LoadOutcome> outcome) {
    State& s = S();
    auto fail = [&](std::string message) {
        Log::IntLogError("FileManager", message);
        outcome->Fail(std::move(message));
        RemoveBeingLoaded(guid);
    };
    if (const LoquentData* data = LoquentData::I(); data && data->options.simulateLoadingTimes())
        co_await Engine::WaitSeconds{data->options.loadingTimePerDialogue};

    std::string error;
    ProjectReader::Problems problems;
    std::vector<std::string> contentProblems;
    DialogueContent content;
    ReadResult read;
    bool parsed = false;
    if (Prefetch::Item* item = s.prefetch ? s.prefetch->Take(guid, path) : nullptr) {
        read = item->read;
        error = std::move(item->error);
        problems = std::move(item->problems);
        parsed = item->parsed;
        content = std::move(item->content);
        contentProblems = std::move(item->contentProblems);
    } else {
        read = ReadFile(path, s.buffer, error);
        if (read == ReadResult::Ok) parsed = ProjectReader::ReadDialogue(s.buffer, path, s.draft, problems);
        if (parsed) content = DialogueContent::Build(std::move(s.draft), guid, ClipOf(s.refs.get()), &contentProblems);
    }
    if (read == ReadResult::Missing) co_return fail(fmt::format("Dialogue file doesn't exist: {}", Quote(path)));
    if (read == ReadResult::Failed) co_return fail(fmt::format("Error while loading dialogue file {} ({})", Quote(path), error));
    ReportWarnings("FileManager.LoadDialogue", problems);
    if (!parsed) co_return fail(problems.error + "; the dialogue is not loaded");
    for (const auto& p : contentProblems) Log::IntLogWarning("FileManager.LoadDialogue", fmt::format("{}: {}", path, p));
    dialogue->Adopt(std::move(content));
    dialogue->localVars(); // attaches the dialogue's local variables

    if (LocaleJob job; PrepareLocaleJob(*dialogue, job)) {
        RunLocaleJob(job);
        FinishLocaleJob(*dialogue, job);
    }

    RemoveBeingLoaded(guid);
    std::shared_ptr<const Dialogue> shared = dialogue;
    s.loaded.push_back(shared);
    s.loadedByGuid.try_emplace(guid, shared);
    Log::IntLog("FileManager.LoadDialogue",
                fmt::format("Dialogue \"{}\" loaded ({} nodes{}) - Dialogues in memory: {}", dialogue->title(),
                            dialogue->nodes().size(), s.language ? " - " + *s.language : std::string(), s.loaded.size()));
    LoquentNotifier::DispatchOnDialogueLoad(*dialogue);
    ApplyOptions(*dialogue, options, fromNodeGuid);
}

Engine::Routine BatchRoutine(std::vector<std::string> guids, std::vector<WaitHandle> handles, bool lockAll,
                             std::shared_ptr<LoadOutcome> outcome) {
    for (std::size_t k = 0; k < guids.size(); ++k) {
        // A failed load ends its routine too, so this never waits for ever.
        while (handles[k] && !handles[k].IsDone()) co_await Engine::NextFrame{};
        if (handles[k] && !handles[k].Succeeded())
            for (const auto& e : handles[k].Errors()) outcome->Fail(e);
        if (!FileManager::IsDialogueLoaded(guids[k])) {
            if (!handles[k]) outcome->Fail(fmt::format("dialogue {} could not be loaded", guids[k]));
            continue;
        }
        if (lockAll) S().locked[guids[k]] = true;
    }
}

// Every dialogue that "load all" will read, in the order it will ask for them.
void StartPrefetch() {
    State& s = S();
    s.prefetch.reset();
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned workers = FileManager::readAheadWorkers >= 0 ? static_cast<unsigned>(FileManager::readAheadWorkers)
                                                                : std::clamp(cores > 1 ? cores - 1 : 0u, 0u, 8u);
    if (!workers || !s.index || !s.saPath) return;
    std::vector<std::pair<std::string, std::string>> files;
    for (const CollectionIndex& c : s.index->collections) {
        if (c.type != CollectionType::Default || !ProjectFiles::CheckName(c.GetFolderName()).empty()) continue;
        for (const DialogueIndex& d : c.dialogues)
            if (ProjectFiles::CheckName(d.GetFileName()).empty() && !s.loadedByGuid.contains(d.guid))
                files.emplace_back(d.guid, *s.saPath + c.GetFolderName() + "/" + d.GetFileName());
    }
    if (files.size() > 1) s.prefetch = std::make_unique<Prefetch>(std::move(files), workers, s.refs.get());
}

Engine::Routine LoadProjectRoutine(std::string projectPath, bool andLoadAllDialogues, std::string language,
                                   std::shared_ptr<LoadOutcome> outcome) {
    State& s = S();
    const std::string location = *s.saPath;
    auto fail = [&](std::string message) {
        Log::IntLogError("FileManager", message);
        outcome->Fail(std::move(message));
        // A failed load leaves no current project, so that it can be tried again.
        s.coLoadProject = {};
        ClearProjectState();
    };
    std::string error;
    ProjectReader::Problems problems;

    // Index.
    const std::string indexPath = location + "index.txt";
    if (Log::enabledAndVerbose()) Log::IntLogVerbose("FileManager", fmt::format("Will load project index at {}", Quote(indexPath)));
    ReadResult read = ReadFile(indexPath, s.buffer, error);
    if (read == ReadResult::Missing) co_return fail(fmt::format("Project index file doesn't exist: {}", Quote(indexPath)));
    if (read == ReadResult::Failed) co_return fail(fmt::format("Error while loading project index file {} ({})", Quote(indexPath), error));
    auto index = std::make_unique<ProjectIndex>();
    if (!ProjectReader::ReadIndex(s.buffer, indexPath, *index, problems)) {
        ReportWarnings("FileManager", problems);
        co_return fail(problems.error + "; the project is not loaded");
    }
    ReportWarnings("FileManager", problems);
    for (const auto& p : index->BuildLookups()) Log::IntLogWarning("FileManager", fmt::format("{}: {}", indexPath, p));
    s.index = std::move(index);

    // Project model, language, settings copies, references.
    s.project = std::make_unique<DialogueProject>(*s.index);
    FileManager::SetCurrProjectLanguage(language.empty() ? std::nullopt : std::optional<std::string_view>(language));
    LoquentData* data = LoquentData::I();
    if (data) {
        data->choiceMode = s.index->choiceMode;
        data->maxChoicesToReturn = s.index->maxChoicesToReturn;
        data->randomBehaviour = s.index->randomBehaviour;
        data->noteNodeBehaviour = s.index->noteNodeBehaviour;
        data->noteNodeEnterCondition = s.index->noteNodeEnterCondition;
    }
    s.refs = std::make_unique<ProjectReferences>();
    if (!Text::IsBlank(s.index->projectReferencesResourceId)) {
        const std::string& id = s.index->projectReferencesResourceId;
        const std::string why = ProjectFiles::CheckName(id);
        const std::string refsPath = LoquentData::ResourcePath(id);
        if (!why.empty()) {
            Log::IntLogWarning("FileManager", fmt::format("{}: projectReferencesResourceId {} cannot name a resource ({}); "
                                                          "portraits and audio clips resolve to none",
                                                          indexPath, Quote(id), why));
        } else if (ReadFile(refsPath, s.buffer, error) != ReadResult::Ok) {
            Log::IntLogWarning("FileManager", fmt::format("References resource {} not found at {}; portraits and audio clips "
                                                          "resolve to none",
                                                          Quote(id), Quote(refsPath)));
        } else {
            problems = {};
            if (!ProjectReader::ReadReferences(s.buffer, refsPath, *s.refs, problems)) {
                Log::IntLogWarning("FileManager", problems.error + "; portraits and audio clips resolve to none");
                *s.refs = {};
            }
            ReportWarnings("FileManager", problems);
        }
    }
    s.refs->BuildLookups();

    // Variables.
    const std::string varsPath = location + "vars.txt";
    read = ReadFile(varsPath, s.buffer, error);
    if (read == ReadResult::Missing) co_return fail(fmt::format("Project vars file doesn't exist: {}", Quote(varsPath)));
    if (read == ReadResult::Failed) co_return fail(fmt::format("Error while loading project vars file {} ({})", Quote(varsPath), error));
    auto vars = std::make_shared<LoquentVars>();
    problems = {};
    if (!ProjectReader::ReadVars(s.buffer, varsPath, *vars, problems)) {
        ReportWarnings("FileManager", problems);
        co_return fail(problems.error + "; the project is not loaded");
    }
    ReportWarnings("FileManager", problems);
    if (data) data->vars = vars;

    // Actors.
    const std::string actorsPath = location + "actors.txt";
    read = ReadFile(actorsPath, s.buffer, error);
    if (read == ReadResult::Missing) co_return fail(fmt::format("Project actors file doesn't exist: {}", Quote(actorsPath)));
    if (read == ReadResult::Failed) co_return fail(fmt::format("Error while loading project actors file {} ({})", Quote(actorsPath), error));
    std::vector<Actor> actors;
    problems = {};
    if (!ProjectReader::ReadActors(s.buffer, actorsPath, actors, problems)) {
        ReportWarnings("FileManager", problems);
        co_return fail(problems.error + "; the project is not loaded");
    }
    ReportWarnings("FileManager", problems);
    if (data) {
        data->actors.clear();
        for (Actor& a : actors) {
            auto texture = [&](const std::string& guid) { return std::string(s.refs->Texture2DByGuid(guid).value_or("")); };
            a.portrait = texture(a.portraitGuid);
            a.portraitSprite.texture = a.portrait;
            for (ActorPortrait& p : a.portraits) {
                p.image = texture(p.guid);
                p.sprite.texture = p.image;
            }
            data->actors.push_back(std::make_shared<const Actor>(std::move(a)));
        }
        data->RefreshOnProjectLoaded();
    }
    s.hasLoaded = true;

    if (andLoadAllDialogues && s.project) {
        StartPrefetch();
        WaitHandle all = s.project->LoadAll();
        if (all) {
            co_await all.Routine();
            for (const auto& e : all.Errors()) outcome->Fail(e);
        }
        s.prefetch.reset();
    }

    s.coLoadProject = {};
    Log::IntLog("FileManager.LoadProject",
                fmt::format("Project loaded ({} collections): \"{}\"", s.index ? s.index->collections.size() : 0, location));
    if (Log::enabledAndVerbose())
        Log::IntLogVerbose("FileManager.LoadProject", fmt::format("Language requested: {}, project lang SA path: {}", language,
                                                                  s.langSAPath.value_or("")));
    if (s.index) LoquentNotifier::DispatchOnProjectLoad(*s.index, projectPath);
}

} // namespace

// ---- paths

std::string FileManager::ProjectNameOf(std::string_view path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<std::string> FileManager::ADBProjectDirToSAPath(std::string_view projectPath, std::string* why) {
    auto refuse = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = fmt::format("invalid project path {}: {}", Quote(projectPath), reason);
        return std::nullopt;
    };
    if (!Text::StartsWith(projectPath, ReadOnlyDataPrefix))
        return refuse(fmt::format("it must start with {}", Quote(ReadOnlyDataPrefix)));
    std::string_view rest = projectPath.substr(ReadOnlyDataPrefix.size());
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    if (rest.empty()) return refuse("it names no project folder");
    for (std::size_t start = 0; start <= rest.size();) {
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        const std::string reason = ProjectFiles::CheckName(rest.substr(start, end - start));
        if (!reason.empty()) return refuse(fmt::format("the folder name {} is refused: {}", Quote(rest.substr(start, end - start)), reason));
        start = end + 1;
    }
    return ProjectFiles::DataLocation() + std::string(rest) + "/";
}

// ---- state

const std::optional<std::string>& FileManager::currProjectName() { return S().name; }
const std::optional<std::string>& FileManager::currProjectLanguage() { return S().language; }
SystemLanguage FileManager::currProjectLanguageSL() { return S().languageSL; }
LocalizationFormat FileManager::currProjectLocalizationFormat() { return S().format; }
const ProjectIndex* FileManager::currProjectIndex() { return S().index.get(); }
DialogueProject* FileManager::currProject() { return S().project.get(); }
const ProjectReferences* FileManager::projectRefs() { return S().refs.get(); }
const std::optional<std::string>& FileManager::currProjectSAPath() { return S().saPath; }
const std::optional<std::string>& FileManager::currProjectLangSAPath() { return S().langSAPath; }
bool FileManager::currProjectHasLoaded() { return S().hasLoaded; }
const std::vector<std::shared_ptr<const Dialogue>>& FileManager::LoadedDialogues() { return S().loaded; }
const std::vector<std::string>& FileManager::DialoguesBeingLoaded() { return S().beingLoaded; }

// ---- loading

WaitHandle FileManager::LoadProject(std::string_view projectPath, bool andLoadAllDialogues, std::string_view language) {
    State& s = S();
    std::string why;
    std::optional<std::string> location = ADBProjectDirToSAPath(projectPath, &why);
    if (!location) {
        Log::IntLogError("FileManager.LoadProject", why + "; nothing is loaded");
        return {};
    }
    if (s.saPath && *s.saPath == *location) return {};
    Engine::Object* host = Host();
    if (!host) {
        Log::IntLogError("FileManager.LoadProject",
                         "The dialogue engine did not start (its settings are missing), so no project can load");
        return {};
    }
    UnloadProject();
    s.name = ProjectNameOf(projectPath);
    s.saPath = *location;
    auto outcome = std::make_shared<LoadOutcome>();
    Engine::RoutineHandle routine = Engine::StartRoutine(
        *host, LoadProjectRoutine(std::string(projectPath), andLoadAllDialogues, std::string(language), outcome));
    if (!routine.IsDone()) s.coLoadProject = routine;
    return WaitHandle(routine, outcome);
}

void FileManager::UnloadProject() {
    State& s = S();
    if (s.coLoadProject.IsValid()) Engine::StopRoutine(s.coLoadProject);
    s.coLoadProject = {};
    if (!s.name) return;
    if (Engine::Object* host = Host()) Engine::StopAllRoutines(*host);
    const std::string oldName = *s.name;
    ClearProjectState();
    // Walks must not return into dialogues of a project that is gone.
    DialogueRunner::ResetFlow();
    DialogueRunner::ClearStaged();
    Log::IntLog("FileManager.UnloadProject", fmt::format("Project \"{}\" unloaded", oldName));
}

WaitHandle FileManager::LoadDialogue(std::string_view dialogueGuid, std::shared_ptr<const Dialogue>* out,
                                     LoadDialogueOptions options, std::string_view fromNodeGuid, bool preventPooling) {
    State& s = S();
    if (out) out->reset();
    if (auto loaded = GetLoadedDialogueByGuid(dialogueGuid)) {
        if (Log::enabledAndVerbose())
            Log::IntLogVerbose("FileManager.LoadDialogue",
                               fmt::format("Dialogue already loaded for the given GUID ({} - {})", dialogueGuid, loaded->title()));
        if (out) *out = loaded;
        ApplyOptions(*loaded, options, fromNodeGuid);
        return {};
    }
    if (!s.index) {
        Log::IntLogError("FileManager.LoadDialogue", "No project is loaded");
        return {};
    }
    const auto at = s.index->GetCollectionAndDialogueIndexes(dialogueGuid);
    if (at.collection < 0) {
        Log::IntLogError("FileManager.LoadDialogue", fmt::format("No dialogue exists with the given GUID ({})", dialogueGuid));
        return {};
    }
    const CollectionIndex& collection = s.index->collections[static_cast<std::size_t>(at.collection)];
    const DialogueIndex& entry = collection.dialogues[static_cast<std::size_t>(at.dialogue)];
    // Names from the index become a path: they must stay inside the project folder.
    for (const std::string& part : {collection.GetFolderName(), entry.GetFileName()}) {
        if (const std::string why = ProjectFiles::CheckName(part); !why.empty()) {
            Log::IntLogError("FileManager.LoadDialogue",
                             fmt::format("{}index.txt: dialogue {} ({}) would be read from {}, which is refused: {}",
                                         s.saPath.value_or(""), Quote(entry.name), dialogueGuid, Quote(part), why));
            return {};
        }
    }
    if (IsBeingLoaded(dialogueGuid)) {
        if (Log::enabledAndVerbose())
            Log::IntLogVerbose("FileManager.LoadDialogue",
                               fmt::format("Dialogue is already being loaded for the given GUID ({})", dialogueGuid));
        return {};
    }
    Engine::Object* host = Host();
    if (!host) {
        Log::IntLogError("FileManager.LoadDialogue", "The dialogue engine did not start, so no dialogue can load");
        return {};
    }
    if (!preventPooling && poolLimit > 0) Pool(1);
    auto dialogue = std::make_shared<Dialogue>();
    if (out) *out = dialogue;
    s.beingLoaded.emplace_back(dialogueGuid);
    const std::string path = *s.saPath + collection.GetFolderName() + "/" + entry.GetFileName();
    auto outcome = std::make_shared<LoadOutcome>();
    Engine::RoutineHandle routine = Engine::StartRoutine(
        *host, LoadDialogueRoutine(dialogue, std::string(dialogueGuid), path, options, std::string(fromNodeGuid), outcome));
    return WaitHandle(routine, outcome);
}

WaitHandle FileManager::LoadDialogueByName(std::string_view name, std::shared_ptr<const Dialogue>* out,
                                           LoadDialogueOptions options, std::string_view fromNodeGuid, bool preventPooling) {
    if (out) out->reset();
    auto guid = DialogueNameToDialogueGuid(name);
    if (!guid) return {};
    return LoadDialogue(*guid, out, options, fromNodeGuid, preventPooling);
}

WaitHandle FileManager::LoadDialogues(std::span<const std::string> guids, bool lockAll) {
    Engine::Object* host = Host();
    if (!host) return {};
    if (poolLimit > 0) Pool(static_cast<int>(guids.size()));
    std::vector<std::string> ids(guids.begin(), guids.end());
    std::vector<WaitHandle> handles;
    for (const auto& g : ids) handles.push_back(LoadDialogue(g, nullptr, LoadDialogueOptions::None, {}, true));
    auto outcome = std::make_shared<LoadOutcome>();
    Engine::RoutineHandle routine = Engine::StartRoutine(*host, BatchRoutine(std::move(ids), std::move(handles), lockAll, outcome));
    return WaitHandle(routine, outcome);
}

WaitHandle FileManager::LoadDialogueReferences(std::span<DialogueReference> references, bool lockAll) {
    std::vector<std::string> guids;
    for (DialogueReference& r : references) {
        if (r.mode == ReferenceMode::ByName) r.guid = DialogueNameToDialogueGuid(r.name).value_or("");
        guids.push_back(r.guid);
    }
    return LoadDialogues(guids, lockAll);
}

void FileManager::UnloadDialogue(std::string_view guid) {
    State& s = S();
    auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [&](const auto& d) { return d->guid() == guid; });
    if (it == s.loaded.end()) return;
    s.loaded.erase(it);
    auto byGuid = s.loadedByGuid.find(guid);
    if (byGuid != s.loadedByGuid.end()) s.loadedByGuid.erase(byGuid);
}

bool FileManager::IsLocked(std::string_view guid) {
    auto it = S().locked.find(guid);
    return it != S().locked.end() && it->second;
}

void FileManager::Pool(int adding) {
    State& s = S();
    const int total = static_cast<int>(s.loaded.size()) + adding;
    if (poolLimit <= 0 || total <= poolLimit) return;
    const int wanted = total - poolLimit;
    std::vector<std::string> victims;
    for (const auto& d : s.loaded) {
        if (static_cast<int>(victims.size()) >= wanted) break;
        if (IsLocked(d->guid())) continue;
        if (DialogueRunner::TakesPartInAFlow(*d)) continue;
        victims.push_back(d->guid());
    }
    for (const auto& g : victims) UnloadDialogue(g);
    if (Log::enabledAndVerbose()) Log::IntLogVerbose("FileManager.Pooling", fmt::format("{} dialogues unloaded", victims.size()));
}

// ---- look-ups

std::shared_ptr<const Dialogue> FileManager::GetLoadedDialogueByGuid(std::string_view guid) {
    auto it = S().loadedByGuid.find(guid);
    return it == S().loadedByGuid.end() ? nullptr : it->second;
}

bool FileManager::IsDialogueLoaded(std::string_view guid) { return S().loadedByGuid.contains(guid); }

bool FileManager::IsProjectLoaded(std::string_view projectPath) {
    const State& s = S();
    if (!s.saPath || !s.hasLoaded) return false;
    auto location = ADBProjectDirToSAPath(projectPath);
    return location && *location == *s.saPath;
}

bool FileManager::IsAnyProjectLoaded() { return S().saPath && S().hasLoaded; }

std::optional<std::string> FileManager::DialogueNameToDialogueGuid(std::string_view name) {
    if (!S().index) return std::nullopt;
    return S().index->DialogueGuidByName(name.substr(0, name.find('/')));
}

std::optional<std::string> FileManager::DialogueNameToNodeGuid(const Dialogue& dialogue, std::string_view name) {
    const auto slash = name.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view customId = name.substr(slash + 1);
    if (Text::IsBlank(customId)) return std::nullopt;
    const DialogueNode* node = dialogue.GetNodeByCustomId(customId);
    return node ? std::optional<std::string>(std::string(node->guid)) : std::nullopt;
}

const DialogueNode* FileManager::FindLoadedNodeByGuid(std::string_view nodeGuid) {
    for (const auto& d : S().loaded)
        if (const DialogueNode* n = d->GetNodeByGuid(nodeGuid)) return n;
    return nullptr;
}

const DialogueNode* FileManager::FindLoadedNodeByCustomId(std::string_view customId) {
    for (const auto& d : S().loaded)
        if (const DialogueNode* n = d->GetNodeByCustomId(customId)) return n;
    return nullptr;
}

// ---- language

void FileManager::SetCurrProjectLanguage(std::optional<std::string_view> name) {
    State& s = S();
    s.language.reset();
    s.languageSL = SystemLanguage::Unknown;
    s.langSAPath.reset();
    if (!name || Text::IsBlank(*name) || !s.index || s.index->languages.empty()) return;
    s.format = s.index->localizationFormat;
    const auto& languages = s.index->languages;
    const auto found = std::find(languages.begin(), languages.end(), *name);
    s.language = found == languages.end() ? languages.front() : std::string(*name);
    s.languageSL = SystemLanguageFromName(*s.language);
    if (found == languages.end() || found == languages.begin()) return; // the dialogues' own texts
    const std::string& folder = s.index->localizationDirectoryName;
    std::vector<std::string_view> parts{*s.language};
    if (!Text::IsBlank(folder)) parts.push_back(folder);
    for (std::string_view part : parts) {
        if (const std::string why = ProjectFiles::CheckName(part); !why.empty()) {
            Log::IntLogWarning("FileManager", fmt::format("index.txt: {} cannot name a translation folder ({}); the dialogues "
                                                          "keep their own texts",
                                                          Quote(part), why));
            return;
        }
    }
    s.langSAPath = Text::IsBlank(folder) ? fmt::format("{}{}/", s.saPath.value_or(""), *s.language)
                                         : fmt::format("{}{}/{}/", s.saPath.value_or(""), folder, *s.language);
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
        Log::IntLogWarning("SwitchLanguage", "Language is already set to " + std::string(name));
        return {};
    }
    // A switch is itself a reload of the loaded dialogues, so a second one waits for it.
    if (!s.beingLoaded.empty() || s.switchingLanguage) {
        Log::IntLogWarning("SwitchLanguage", "Can't switch language while dialogues are being loaded");
        return {};
    }
    Engine::Object* host = Host();
    if (!host) {
        Log::IntLogError("SwitchLanguage", "The dialogue engine did not start, so the language cannot be switched");
        return {};
    }
    s.switchingLanguage = true;
    Engine::RoutineHandle routine = Engine::StartRoutine(*host, SwitchLanguageRoutine(std::string(name)));
    return WaitHandle(routine, std::make_shared<LoadOutcome>());
}

void FileManager::AddLoadedForTests(std::shared_ptr<const Dialogue> dialogue) {
    State& s = S();
    UnloadDialogue(dialogue->guid());
    s.loaded.push_back(dialogue);
    s.loadedByGuid.try_emplace(dialogue->guid(), std::move(dialogue));
}

void FileManager::ResetForTests() {
    State& s = S();
    s.coLoadProject = {};
    ClearProjectState();
    s.switchingLanguage = false;
    s.format = LocalizationFormat::PO;
    poolLimit = -1;
    readAheadWorkers = -1;
}

} // namespace KX::Loquent
