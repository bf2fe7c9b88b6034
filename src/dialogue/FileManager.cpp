// The loader's state, paths and look-ups, the pool of loaded dialogues, and the helpers its parts
// share (FileManagerParts.h). The loads are in FileLoading.cpp, translations and the language
// switch in FileTranslations.cpp, the worker pool in FileReadAhead.cpp.
#include "dialogue/FileManager.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "dialogue/DialogueRunner.h"
#include "dialogue/FileManagerParts.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/Text.h"

namespace KX::Loquent {

namespace FileParts {

// One state for the whole process, built on first use, so code running during static
// initialisation cannot reach it before it exists.
State& S() {
    static State state;
    return state;
}

namespace {
// Kept apart from State so that ClearProjectState does not wipe it: the paths noted by a failed
// load are still there after the project has been cleared, until TakeDamagedFiles collects them.
std::vector<std::string>& DamagedFiles() {
    static std::vector<std::string> files;
    return files;
}
} // namespace

void NoteDamagedFile(const std::string& path) {
    std::vector<std::string>& files = DamagedFiles();
    if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
}

std::string Quote(std::string_view s) {
    return fmt::format("\"{}\"", s);
}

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

void ReportProblems(std::string_view sender, const ProjectReader::Problems& problems) {
    for (const auto& e : problems.errors)
        Log::IntLogError(sender, e);
    for (const auto& w : problems.warnings)
        Log::IntLogWarning(sender, w);
}

void ApplyOptions(const Dialogue& dialogue, LoadDialogueOptions options, std::string_view fromNodeGuid) {
    if (options == LoadDialogueOptions::None) return;
    DialogueRunner::ApplyLoadOptions(dialogue, options, fromNodeGuid);
}

// The routines of all loads run on this object. It is null when the manager component does not
// exist, so callers test it before they start anything.
Engine::Object* Host() {
    LoquentManager* host = LoquentManager::component();
    return host ? static_cast<Engine::Object*>(host) : nullptr;
}

// Empties the project's data but stops no routine and leaves coLoadProject alone; callers see to
// those. The pool goes first because it was given a pointer to refs. The localization format and
// the language switch flag are kept.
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
    // Drops only the loader's own shares. A dialogue that someone else still holds by shared_ptr
    // lives on, but can no longer be found here.
    s.loaded.clear();
    s.loadedByGuid.clear();
    s.shelves.clear();
    s.beingLoaded.clear();
    s.locked.clear();
    if (LoquentData* data = LoquentData::I()) data->Unload();
    LocalDataStore::Clear();
}

} // namespace FileParts

using namespace FileParts;

// ---- paths

std::string FileManager::ProjectNameOf(std::string_view path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.remove_suffix(1);
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<std::string> FileManager::ADBProjectDirToSAPath(std::string_view projectPath,
                                                              std::string* why) {
    auto refuse = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = fmt::format("invalid project path {}: {}", Quote(projectPath), reason);
        return std::nullopt;
    };
    if (!Text::StartsWith(projectPath, ReadOnlyDataPrefix))
        return refuse(fmt::format("it must start with {}", Quote(ReadOnlyDataPrefix)));
    std::string_view rest = projectPath.substr(ReadOnlyDataPrefix.size());
    while (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    if (rest.empty()) return refuse("it names no project folder");
    // Checks each folder name by itself. For "A/B" the first pass takes 0 to 1, the second 2 to 3,
    // and start = 4 ends the loop. A doubled slash yields an empty name, which is put to the check
    // as well.
    for (std::size_t start = 0; start <= rest.size();) {
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        const std::string reason = ProjectFiles::CheckName(rest.substr(start, end - start));
        if (!reason.empty())
            return refuse(fmt::format("the folder name {} is refused: {}",
                                      Quote(rest.substr(start, end - start)), reason));
        start = end + 1;
    }
    // The result ends in exactly one slash. The loads rely on that when they append "index.txt" or
    // a folder name directly.
    return ProjectFiles::DataLocation() + std::string(rest) + "/";
}

// ---- state

const std::optional<std::string>& FileManager::currProjectName() {
    // A reference into the shared state: what it shows changes with the next load or unload, so
    // copy the value to keep it.
    return S().name;
}
const std::optional<std::string>& FileManager::currProjectLanguage() {
    return S().language;
}
SystemLanguage FileManager::currProjectLanguageSL() {
    return S().languageSL;
}
LocalizationFormat FileManager::currProjectLocalizationFormat() {
    return S().format;
}
// Null until the index has been read, and invalid once the project is cleared; do not store the
// pointer across a load or unload.
const ProjectIndex* FileManager::currProjectIndex() {
    return S().index.get();
}
DialogueProject* FileManager::currProject() {
    return S().project.get();
}
const ProjectReferences* FileManager::projectRefs() {
    return S().refs.get();
}
const std::optional<std::string>& FileManager::currProjectSAPath() {
    return S().saPath;
}
const std::optional<std::string>& FileManager::currProjectLangSAPath() {
    return S().langSAPath;
}
bool FileManager::currProjectHasLoaded() {
    return S().hasLoaded;
}
const std::vector<std::shared_ptr<const Dialogue>>& FileManager::LoadedDialogues() {
    return S().loaded;
}
const std::vector<std::string>& FileManager::DialoguesBeingLoaded() {
    return S().beingLoaded;
}

// ---- pool

void FileManager::UnloadDialogue(std::string_view guid) {
    State& s = S();
    auto it =
        std::find_if(s.loaded.begin(), s.loaded.end(), [&](const auto& d) { return d->guid() == guid; });
    if (it == s.loaded.end()) return;
    // The list, the guid look-up and the text shelf are dropped together so that they keep
    // agreeing. Locks are not looked at here, and an entry in locked stays, so it applies again if
    // the dialogue is reloaded.
    s.loaded.erase(it);
    auto byGuid = s.loadedByGuid.find(guid);
    if (byGuid != s.loadedByGuid.end()) s.loadedByGuid.erase(byGuid);
    auto shelf = s.shelves.find(guid);
    if (shelf != s.shelves.end()) s.shelves.erase(shelf);
}

bool FileManager::IsLocked(std::string_view guid) {
    auto it = S().locked.find(guid);
    return it != S().locked.end() && it->second;
}

void FileManager::Pool(int adding) {
    State& s = S();
    // With a limit of 10, 9 loaded and 3 to add, the total is 12 and 2 have to go. A limit of 0 or
    // less turns pooling off.
    const int total = static_cast<int>(s.loaded.size()) + adding;
    if (poolLimit <= 0 || total <= poolLimit) return;
    const int wanted = total - poolLimit;
    // The guids are copied and unloaded after the loop, because UnloadDialogue erases from the
    // very list being walked. Locked dialogues and those in a flow are passed over, so fewer than
    // wanted may go and the limit can be exceeded.
    std::vector<std::string> victims;
    for (const auto& d : s.loaded) {
        if (static_cast<int>(victims.size()) >= wanted) break;
        if (IsLocked(d->guid())) continue;
        if (DialogueRunner::TakesPartInAFlow(*d)) continue;
        victims.push_back(d->guid());
    }
    for (const auto& g : victims)
        UnloadDialogue(g);
    if (Log::enabledAndVerbose())
        Log::IntLogVerbose("FileManager.Pooling", fmt::format("{} dialogues unloaded", victims.size()));
}

// ---- look-ups

std::shared_ptr<const Dialogue> FileManager::GetLoadedDialogueByGuid(std::string_view guid) {
    auto it = S().loadedByGuid.find(guid);
    return it == S().loadedByGuid.end() ? nullptr : it->second;
}

bool FileManager::IsDialogueLoaded(std::string_view guid) {
    return S().loadedByGuid.contains(guid);
}

bool FileManager::IsProjectLoaded(std::string_view projectPath) {
    const State& s = S();
    if (!s.saPath || !s.hasLoaded) return false;
    auto location = ADBProjectDirToSAPath(projectPath);
    return location && *location == *s.saPath;
}

bool FileManager::IsAnyProjectLoaded() {
    return S().saPath && S().hasLoaded;
}

std::optional<std::string> FileManager::DialogueNameToDialogueGuid(std::string_view name) {
    if (!S().index) return std::nullopt;
    // "Market/stall" looks up "Market". Without a slash find gives npos, and substr then keeps the
    // whole name.
    return S().index->DialogueGuidByName(name.substr(0, name.find('/')));
}

std::optional<std::string> FileManager::DialogueNameToNodeGuid(const Dialogue& dialogue,
                                                               std::string_view name) {
    // The first slash splits the name, so "a/b/c" asks for the custom id "b/c". No slash, a blank
    // id and an unknown id all give nullopt.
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

// Searches in load order and returns the first match, so if two loaded dialogues use the same
// custom id, the one loaded earlier wins.
const DialogueNode* FileManager::FindLoadedNodeByCustomId(std::string_view customId) {
    for (const auto& d : S().loaded)
        if (const DialogueNode* n = d->GetNodeByCustomId(customId)) return n;
    return nullptr;
}

void FileManager::AddLoadedForTests(std::shared_ptr<const Dialogue> dialogue) {
    State& s = S();
    // Any dialogue with the same guid goes first: try_emplace keeps an existing entry, so the
    // look-up would otherwise still return the old one.
    UnloadDialogue(dialogue->guid());
    s.loaded.push_back(dialogue);
    s.loadedByGuid.try_emplace(dialogue->guid(), std::move(dialogue));
}

std::vector<std::string> FileManager::TakeDamagedFiles() {
    // Hands over the list and leaves an empty one behind, so a path is returned again only if it
    // is noted anew.
    return std::exchange(FileParts::DamagedFiles(), {});
}

void FileManager::ResetForTests() {
    FileParts::DamagedFiles().clear();
    State& s = S();
    s.coLoadProject = {};
    ClearProjectState();
    // From here on come the settings that ClearProjectState leaves alone. The -1 values turn
    // pooling off and let the number of workers follow the cores.
    s.switchingLanguage = false;
    s.format = LocalizationFormat::PO;
    poolLimit = -1;
    readAheadWorkers = -1;
}

} // namespace KX::Loquent
