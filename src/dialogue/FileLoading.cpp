// The loader's loads: the project (index, variables, actors, references, then every dialogue
// when asked) and single dialogues, as routines on the engine's persistent host, with the worker
// pool reading ahead during "load all".
#include <algorithm>
#include <thread>

#include <fmt/format.h>

#include "dialogue/DialogueRunner.h"
#include "dialogue/FileManagerParts.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentNotifier.h"
#include "dialogue/References.h"
#include "dialogue/Text.h"

namespace KX::Loquent {

using namespace FileParts;

namespace {

// Fills the Dialogue object that LoadDialogue has already handed to its caller, so that object has
// no content until Adopt runs. The strings and shared pointers are taken by value because the
// coroutine can outlive the call that made it, and references to the caller's data would then
// dangle.
Engine::Routine LoadDialogueRoutine(std::shared_ptr<Dialogue> dialogue, std::string guid, std::string path,
                                    LoadDialogueOptions options, std::string fromNodeGuid,
                                    std::shared_ptr<LoadOutcome> outcome) {
    State& s = S();
    // Every failure below ends here. Taking the guid off beingLoaded matters most: if it stayed,
    // LoadDialogue would answer later requests for this guid as already under way. The message is
    // logged before it is moved into the outcome.
    auto fail = [&](std::string message) {
        Log::IntLogError("FileManager", message);
        NoteDamagedFile(path);
        outcome->Fail(std::move(message));
        RemoveBeingLoaded(guid);
    };
    // This is the routine's one wait. After it the code runs through without giving way, so no
    // other routine can overwrite the shared s.buffer and s.draft between the read and the build.
    if (const LoquentData* data = LoquentData::I(); data && data->options.simulateLoadingTimes())
        co_await Engine::WaitSeconds{data->options.loadingTimePerDialogue};

    std::string error;
    ProjectReader::Problems problems;
    std::vector<std::string> contentProblems;
    DialogueContent content;
    ReadResult read;
    bool parsed = false;
    // Take may have nothing for this guid and path, or there may be no pool at all; the file is
    // then read, parsed and built here. Both branches leave the same set of results, so the checks
    // below need not know where they came from.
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
        if (parsed)
            content =
                DialogueContent::Build(std::move(s.draft), guid, ClipOf(s.refs.get()), &contentProblems);
    }
    // The read result is tested before parsed, since parsed is also false for a file that could
    // not be read, and problems.error would then hold no reason.
    if (read == ReadResult::Missing)
        co_return fail(fmt::format("Dialogue file doesn't exist: {}", Quote(path)));
    if (read == ReadResult::Failed)
        co_return fail(fmt::format("Error while loading dialogue file {} ({})", Quote(path), error));
    // Reported before the parse result is tested, so that the findings of a rejected file reach
    // the log too.
    ReportProblems("FileManager.LoadDialogue", problems);
    if (!parsed) co_return fail(problems.error + "; the dialogue is not loaded");
    for (const auto& p : contentProblems)
        Log::IntLogWarning("FileManager.LoadDialogue", fmt::format("{}: {}", path, p));
    // Content problems do not stop the load: the dialogue is still adopted, with warnings logged
    // and its path noted as damaged.
    if (!contentProblems.empty()) NoteDamagedFile(path);
    dialogue->Adopt(std::move(content));
    dialogue->localVars(); // attaches the dialogue's local variables

    // The text shelf is brought up to date before the dialogue enters s.loaded and before the load
    // is announced, so listeners do not meet it half prepared.
    if (LocaleJob job; PrepareLocaleJob(*dialogue, job)) {
        RunLocaleJob(job);
        FinishLocaleJob(*dialogue->textShelf(), job);
    }
    s.shelves[guid] = dialogue->textShelf();

    // Nothing waits between this line and the entry in loadedByGuid, so no other routine can find
    // the guid in neither list and start a second load.
    RemoveBeingLoaded(guid);
    std::shared_ptr<const Dialogue> shared = dialogue;
    // New dialogues go to the back. Pool picks its victims from the front, so this order makes the
    // oldest load the first to go.
    s.loaded.push_back(shared);
    s.loadedByGuid.try_emplace(guid, shared);
    Log::IntLog("FileManager.LoadDialogue",
                fmt::format("Dialogue \"{}\" loaded ({} nodes{}) - Dialogues in memory: {}",
                            dialogue->title(), dialogue->nodes().size(),
                            s.language ? " - " + *s.language : std::string(), s.loaded.size()));
    // Listeners are told once the look-ups know the dialogue, so they can already find it by guid.
    // The load options are applied only after that.
    LoquentNotifier::DispatchOnDialogueLoad(*dialogue);
    ApplyOptions(*dialogue, options, fromNodeGuid);
}

// guids and handles run in parallel: handles[k] belongs to guids[k]. The loads are already
// running, so waiting for them in turn costs about as long as the slowest, not the sum: loads of
// 1, 5 and 2 seconds end after about 5.
Engine::Routine BatchRoutine(std::vector<std::string> guids, std::vector<WaitHandle> handles, bool lockAll,
                             std::shared_ptr<LoadOutcome> outcome) {
    for (std::size_t k = 0; k < guids.size(); ++k) {
        // A failed load ends its routine too, so this never waits for ever.
        while (handles[k] && !handles[k].IsDone())
            co_await Engine::NextFrame{};
        if (handles[k] && !handles[k].Succeeded())
            for (const auto& e : handles[k].Errors())
                outcome->Fail(e);
        // An empty handle is no failure in itself, since LoadDialogue also returns one for a
        // dialogue already in memory. Whether the guid is loaded now decides; the general message
        // is added only without a handle, because a failed handle has passed on its own errors.
        if (!FileManager::IsDialogueLoaded(guids[k])) {
            if (!handles[k]) outcome->Fail(fmt::format("dialogue {} could not be loaded", guids[k]));
            continue;
        }
        // Pool skips locked guids, so the dialogue stays in memory when later loads need room.
        // Guids that did not load get no lock.
        if (lockAll) S().locked[guids[k]] = true;
    }
}

// Every dialogue that "load all" will read, in the order it will ask for them.
void StartPrefetch() {
    State& s = S();
    s.prefetch.reset();
    const unsigned cores = std::thread::hardware_concurrency();
    // A setting of 0 or more is used as it is; a negative one derives the count from the cores,
    // less one: 4 cores give 3 workers, 16 give 8. hardware_concurrency may return 0, and the test
    // for more than one core keeps 0 - 1 from wrapping round to a huge unsigned number.
    const unsigned workers = FileManager::readAheadWorkers >= 0
                                 ? static_cast<unsigned>(FileManager::readAheadWorkers)
                                 : std::clamp(cores > 1 ? cores - 1 : 0u, 0u, 8u);
    // Without workers s.prefetch stays null, and each dialogue routine reads its own file.
    if (!workers || !s.index || !s.saPath) return;
    std::vector<std::pair<std::string, std::string>> files;
    for (const CollectionIndex& c : s.index->collections) {
        // Folder and file names are put to the same check as in LoadDialogue, so the pool does not
        // read files whose load would be refused. Dialogues in memory are left out because
        // LoadDialogue returns them without asking the pool.
        if (c.type != CollectionType::Default || !ProjectFiles::CheckName(c.GetFolderName()).empty())
            continue;
        for (const DialogueIndex& d : c.dialogues)
            if (ProjectFiles::CheckName(d.GetFileName()).empty() && !s.loadedByGuid.contains(d.guid))
                files.emplace_back(d.guid, *s.saPath + c.GetFolderName() + "/" + d.GetFileName());
    }
    // With a single file there is nothing to read ahead of. The pool gets a bare pointer to the
    // references, so it has to be dropped before they are.
    if (files.size() > 1) s.prefetch = std::make_unique<Prefetch>(std::move(files), workers, s.refs.get());
}

// Reads the project files in a fixed order, since each step builds on the ones before: the model
// needs the index, and actor portraits need the references. The only wait is for the dialogues at
// the end. A failure in the index, variables or actors ends the whole load.
Engine::Routine LoadProjectRoutine(std::string projectPath, bool andLoadAllDialogues, std::string language,
                                   std::shared_ptr<LoadOutcome> outcome) {
    State& s = S();
    // A copy, because s.saPath is emptied by ClearProjectState. LoadProject has to set s.saPath
    // before it starts this routine.
    const std::string location = *s.saPath;
    auto fail = [&](std::string message) {
        Log::IntLogError("FileManager", message);
        outcome->Fail(std::move(message));
        // A failed load leaves no current project, so that it can be tried again.
        s.coLoadProject = {};
        // This also empties s.saPath, which LoadProject compares with the requested location; left
        // set, a second try would be taken for the project already current.
        ClearProjectState();
    };
    std::string error;
    ProjectReader::Problems problems;

    // Index.
    const std::string indexPath = location + "index.txt";
    if (Log::enabledAndVerbose())
        Log::IntLogVerbose("FileManager", fmt::format("Will load project index at {}", Quote(indexPath)));
    // One buffer serves the index, references, variables and actors in turn, so each file must be
    // parsed before the next one is read.
    ReadResult read = ReadFile(indexPath, s.buffer, error);
    if (read == ReadResult::Missing)
        co_return fail(fmt::format("Project index file doesn't exist: {}", Quote(indexPath)));
    if (read == ReadResult::Failed)
        co_return fail(
            fmt::format("Error while loading project index file {} ({})", Quote(indexPath), error));
    // Parsed into a local object and moved into the state only when complete, so s.index is either
    // null or an index with its look-ups built.
    auto index = std::make_unique<ProjectIndex>();
    if (!ProjectReader::ReadIndex(s.buffer, indexPath, *index, problems)) {
        ReportProblems("FileManager", problems);
        co_return fail(problems.error + "; the project is not loaded");
    }
    ReportProblems("FileManager", problems);
    for (const auto& p : index->BuildLookups())
        Log::IntLogWarning("FileManager", fmt::format("{}: {}", indexPath, p));
    s.index = std::move(index);

    // Project model, language, settings copies, references.
    s.project = std::make_unique<DialogueProject>(*s.index);
    FileManager::SetCurrProjectLanguage(language.empty() ? std::nullopt
                                                         : std::optional<std::string_view>(language));
    // Without LoquentData the load goes on and only the copies into it are skipped. The variables
    // and actors files are still read, and still fail the load when missing.
    LoquentData* data = LoquentData::I();
    if (data) {
        data->choiceMode = s.index->choiceMode;
        data->maxChoicesToReturn = s.index->maxChoicesToReturn;
        data->randomBehaviour = s.index->randomBehaviour;
        data->noteNodeBehaviour = s.index->noteNodeBehaviour;
        data->noteNodeEnterCondition = s.index->noteNodeEnterCondition;
    }
    // Created even when the index names no resource, because the code below uses s.refs without a
    // null test. References are the one optional part: each failure here is a warning and leaves
    // them empty.
    s.refs = std::make_unique<ProjectReferences>();
    if (!Text::IsBlank(s.index->projectReferencesResourceId)) {
        const std::string& id = s.index->projectReferencesResourceId;
        const std::string why = ProjectFiles::CheckName(id);
        const std::string refsPath = LoquentData::ResourcePath(id);
        if (!why.empty()) {
            Log::IntLogWarning("FileManager",
                               fmt::format("{}: projectReferencesResourceId {} cannot name a resource ({}); "
                                           "portraits and audio clips resolve to none",
                                           indexPath, Quote(id), why));
        } else if (ReadFile(refsPath, s.buffer, error) != ReadResult::Ok) {
            Log::IntLogWarning(
                "FileManager",
                fmt::format("References resource {} not found at {}; portraits and audio clips "
                            "resolve to none",
                            Quote(id), Quote(refsPath)));
        } else {
            // Cleared before reuse; otherwise ReportProblems would log the index's warnings a
            // second time.
            problems = {};
            // A parse that fails part way may have filled in some entries. They are thrown away,
            // so that look-ups really resolve to none, as the warning says.
            if (!ProjectReader::ReadReferences(s.buffer, refsPath, *s.refs, problems)) {
                Log::IntLogWarning("FileManager",
                                   problems.error + "; portraits and audio clips resolve to none");
                *s.refs = {};
            }
            ReportProblems("FileManager", problems);
        }
    }
    // Must come before the actors, whose portraits are looked up by guid, and before any dialogue
    // content is built with these references.
    s.refs->BuildLookups();

    // Variables.
    const std::string varsPath = location + "vars.txt";
    read = ReadFile(varsPath, s.buffer, error);
    if (read == ReadResult::Missing)
        co_return fail(fmt::format("Project vars file doesn't exist: {}", Quote(varsPath)));
    if (read == ReadResult::Failed)
        co_return fail(fmt::format("Error while loading project vars file {} ({})", Quote(varsPath), error));
    auto vars = std::make_shared<LoquentVars>();
    problems = {};
    if (!ProjectReader::ReadVars(s.buffer, varsPath, *vars, problems)) {
        ReportProblems("FileManager", problems);
        co_return fail(problems.error + "; the project is not loaded");
    }
    ReportProblems("FileManager", problems);
    // Handed over only after a full parse, so the settings object does not see half-read
    // variables.
    if (data) data->vars = vars;

    // Actors.
    const std::string actorsPath = location + "actors.txt";
    read = ReadFile(actorsPath, s.buffer, error);
    if (read == ReadResult::Missing)
        co_return fail(fmt::format("Project actors file doesn't exist: {}", Quote(actorsPath)));
    if (read == ReadResult::Failed)
        co_return fail(
            fmt::format("Error while loading project actors file {} ({})", Quote(actorsPath), error));
    std::vector<Actor> actors;
    problems = {};
    if (!ProjectReader::ReadActors(s.buffer, actorsPath, actors, problems)) {
        ReportProblems("FileManager", problems);
        co_return fail(problems.error + "; the project is not loaded");
    }
    ReportProblems("FileManager", problems);
    if (data) {
        // The list is replaced, not added to, so actors of an earlier project do not linger.
        data->actors.clear();
        for (Actor& a : actors) {
            // A guid the references do not know gives an empty string, so a missing portrait does
            // not fail the load.
            auto texture = [&](const std::string& guid) {
                return std::string(s.refs->Texture2DByGuid(guid).value_or(""));
            };
            a.portrait = texture(a.portraitGuid);
            a.portraitSprite.texture = a.portrait;
            for (ActorPortrait& p : a.portraits) {
                p.image = texture(p.guid);
                p.sprite.texture = p.image;
            }
            // The actor becomes const and shared here, so its portraits have to be filled in
            // before this line.
            data->actors.push_back(std::make_shared<const Actor>(std::move(a)));
        }
        data->RefreshOnProjectLoaded();
    }
    // Set before the dialogues are read: IsProjectLoaded answers true while "load all" is still at
    // work.
    s.hasLoaded = true;

    if (andLoadAllDialogues && s.project) {
        // Started ahead of LoadAll, so that the pool is there when the first dialogue routine asks
        // it for its file.
        StartPrefetch();
        WaitHandle all = s.project->LoadAll();
        if (all) {
            co_await all.Routine();
            // Dialogue failures are passed to the caller's handle, but unlike fail() they leave
            // the project loaded.
            for (const auto& e : all.Errors())
                outcome->Fail(e);
        }
        s.prefetch.reset();
    }

    s.coLoadProject = {};
    Log::IntLog("FileManager.LoadProject", fmt::format("Project loaded ({} collections): \"{}\"",
                                                       s.index ? s.index->collections.size() : 0, location));
    if (Log::enabledAndVerbose())
        Log::IntLogVerbose("FileManager.LoadProject",
                           fmt::format("Language requested: {}, project lang SA path: {}", language,
                                       s.langSAPath.value_or("")));
    // Comes last, so listeners find the variables, actors and any dialogues asked for already in
    // place.
    if (s.index) LoquentNotifier::DispatchOnProjectLoad(*s.index, projectPath);
}

} // namespace

// ---- loading

WaitHandle FileManager::LoadProject(std::string_view projectPath, bool andLoadAllDialogues,
                                    std::string_view language) {
    State& s = S();
    std::string why;
    std::optional<std::string> location = ADBProjectDirToSAPath(projectPath, &why);
    if (!location) {
        Log::IntLogError("FileManager.LoadProject", why + "; nothing is loaded");
        return {};
    }
    // Compares resolved locations, so the same path with and without a trailing slash counts as
    // one project. It also holds while that project is still loading; the caller then gets an
    // empty handle.
    if (s.saPath && *s.saPath == *location) return {};
    Engine::Object* host = Host();
    if (!host) {
        Log::IntLogError(
            "FileManager.LoadProject",
            "The dialogue engine did not start (its settings are missing), so no project can load");
        return {};
    }
    // Only now is the old project given up: a bad path or a missing host has returned above and
    // left it untouched.
    UnloadProject();
    s.name = ProjectNameOf(projectPath);
    s.saPath = *location;
    auto outcome = std::make_shared<LoadOutcome>();
    Engine::RoutineHandle routine =
        Engine::StartRoutine(*host, LoadProjectRoutine(std::string(projectPath), andLoadAllDialogues,
                                                       std::string(language), outcome));
    // The routine can be finished as soon as StartRoutine returns. It has then cleared
    // coLoadProject itself, and storing the handle would leave a finished load looking like a
    // running one.
    if (!routine.IsDone()) s.coLoadProject = routine;
    return WaitHandle(routine, outcome);
}

void FileManager::UnloadProject() {
    State& s = S();
    // The project load is stopped before the name is tested, so it ends even when no project name
    // is set.
    if (s.coLoadProject.IsValid()) Engine::StopRoutine(s.coLoadProject);
    s.coLoadProject = {};
    if (!s.name) return;
    // Dialogue and batch routines that are waiting must stop before the state is cleared, or they
    // would wake up and add their results to the next project's lists.
    if (Engine::Object* host = Host()) Engine::StopAllRoutines(*host);
    const std::string oldName = *s.name;
    ClearProjectState();
    // Walks must not return into dialogues of a project that is gone.
    DialogueRunner::ResetFlow();
    DialogueRunner::ClearStaged();
    Log::IntLog("FileManager.UnloadProject", fmt::format("Project \"{}\" unloaded", oldName));
}

// An empty handle means that the dialogue was in memory, that the request was refused, or that the
// guid is already being loaded. out tells the first case from the others: it is set there and null
// in the rest.
WaitHandle FileManager::LoadDialogue(std::string_view dialogueGuid, std::shared_ptr<const Dialogue>* out,
                                     LoadDialogueOptions options, std::string_view fromNodeGuid,
                                     bool preventPooling) {
    State& s = S();
    if (out) out->reset();
    if (auto loaded = GetLoadedDialogueByGuid(dialogueGuid)) {
        if (Log::enabledAndVerbose())
            Log::IntLogVerbose("FileManager.LoadDialogue",
                               fmt::format("Dialogue already loaded for the given GUID ({} - {})",
                                           dialogueGuid, loaded->title()));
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
        Log::IntLogError(
            "FileManager.LoadDialogue",
            fmt::format("No dialogue exists with the given GUID ({})", Text::Excerpt(dialogueGuid, 40)));
        return {};
    }
    const CollectionIndex& collection = s.index->collections[static_cast<std::size_t>(at.collection)];
    const DialogueIndex& entry = collection.dialogues[static_cast<std::size_t>(at.dialogue)];
    const std::string folder = collection.GetFolderName(), file = entry.GetFileName();
    // Names from the index become a path: they must stay inside the project folder.
    for (const std::string_view part : {std::string_view(folder), std::string_view(file)}) {
        if (const std::string why = ProjectFiles::CheckName(part); !why.empty()) {
            Log::IntLogError(
                "FileManager.LoadDialogue",
                fmt::format("{}index.txt: dialogue {} ({}) would be read from {}, which is refused: {}",
                            s.saPath.value_or(""), Quote(Text::Excerpt(entry.name, 60)),
                            Text::Excerpt(dialogueGuid, 40), Quote(Text::Excerpt(part, 60)),
                            Text::Excerpt(why, 120)));
            return {};
        }
    }
    if (IsBeingLoaded(dialogueGuid)) {
        if (Log::enabledAndVerbose())
            Log::IntLogVerbose(
                "FileManager.LoadDialogue",
                fmt::format("Dialogue is already being loaded for the given GUID ({})", dialogueGuid));
        return {};
    }
    Engine::Object* host = Host();
    if (!host) {
        Log::IntLogError("FileManager.LoadDialogue",
                         "The dialogue engine did not start, so no dialogue can load");
        return {};
    }
    // Makes room for one dialogue before it loads. LoadDialogues turns this off because it has
    // made room for its whole batch at once.
    if (!preventPooling && poolLimit > 0) Pool(1);
    auto dialogue = std::make_shared<Dialogue>();
    if (out) *out = dialogue;
    // Entered before the routine starts, since the routine may finish inside StartRoutine and
    // removes the guid itself. Added afterwards, the guid would stay in the list.
    s.beingLoaded.emplace_back(dialogueGuid);
    std::string path;
    path.reserve(s.saPath->size() + folder.size() + 1 + file.size());
    path.append(*s.saPath).append(folder).append(1, '/').append(file);
    auto outcome = std::make_shared<LoadOutcome>();
    Engine::RoutineHandle routine =
        Engine::StartRoutine(*host, LoadDialogueRoutine(dialogue, std::string(dialogueGuid), path, options,
                                                        std::string(fromNodeGuid), outcome));
    return WaitHandle(routine, outcome);
}

// Only the part of the name before the first slash picks the dialogue. A node named after the
// slash is not turned into fromNodeGuid; the caller has to pass that separately.
WaitHandle FileManager::LoadDialogueByName(std::string_view name, std::shared_ptr<const Dialogue>* out,
                                           LoadDialogueOptions options, std::string_view fromNodeGuid,
                                           bool preventPooling) {
    if (out) out->reset();
    auto guid = DialogueNameToDialogueGuid(name);
    if (!guid) return {};
    return LoadDialogue(*guid, out, options, fromNodeGuid, preventPooling);
}

WaitHandle FileManager::LoadDialogues(std::span<const std::string> guids, bool lockAll) {
    Engine::Object* host = Host();
    if (!host) return {};
    // Room is made once for the full count, before the first load. If each load pooled for itself,
    // later ones could push out dialogues loaded earlier in the same batch.
    if (poolLimit > 0) Pool(static_cast<int>(guids.size()));
    std::vector<std::string> ids(guids.begin(), guids.end());
    std::vector<WaitHandle> handles;
    for (const auto& g : ids)
        handles.push_back(LoadDialogue(g, nullptr, LoadDialogueOptions::None, {}, true));
    auto outcome = std::make_shared<LoadOutcome>();
    Engine::RoutineHandle routine =
        Engine::StartRoutine(*host, BatchRoutine(std::move(ids), std::move(handles), lockAll, outcome));
    return WaitHandle(routine, outcome);
}

WaitHandle FileManager::LoadDialogueReferences(std::span<DialogueReference> references, bool lockAll) {
    std::vector<std::string> guids;
    for (DialogueReference& r : references) {
        // The guid found is written back into the caller's reference. An unknown name leaves it
        // empty, and the entry is still passed on, so the batch deals with it like the others.
        if (r.mode == ReferenceMode::ByName) r.guid = DialogueNameToDialogueGuid(r.name).value_or("");
        guids.push_back(r.guid);
    }
    return LoadDialogues(guids, lockAll);
}

} // namespace KX::Loquent
