/*
 * Forwards the engine's public calls to FileManager, DialogueRunner and LoquentData, and starts
 * the engine at the first call that needs it. Loads and language switches pass through Usable,
 * which runs Init and then demands a live host; without one they log an error and return an empty
 * WaitHandle. Queries, SetPooling and UnloadDialogue go straight on and start nothing. The set-up
 * state sits in one static Facade, whose handle to the host can go empty while the set-up still
 * counts as done.
 */
#include "dialogue/LoquentManager.h"

#include "dialogue/DialogueRunner.h"
#include "dialogue/FileManager.h"
#include "dialogue/Hooks.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentNotifier.h"
#include "dialogue/References.h"

namespace KX::Loquent {
namespace {

struct Facade {
    // Tells that Setup was tried, not that it succeeded; success shows in component.
    bool setupDone = false;
    Engine::Ref<LoquentManager> component;
};

Facade& F() {
    static Facade facade;
    return facade;
}

// The facade keeps answering after a failed set-up, with an error per use instead of a crash.
bool Usable(std::string_view what) {
    LoquentManager::Init();
    if (LoquentManager::component()) return true;
    Loqlogger::IntLogError("LoquentManager",
                           std::string(what) + ": the engine did not start (see the start-up error)");
    return false;
}

std::string LanguageName(std::optional<SystemLanguage> language) {
    return language ? std::string(SystemLanguageName(*language)) : std::string();
}

} // namespace

// Before the first use everything is set up. With the settings loaded but the host gone, only the
// host is made again, and logger and console stay as they are. After a failed set-up nothing
// happens, as LoquentData::I() is still null.
void LoquentManager::Init() {
    if (!F().setupDone) Setup();
    // Only a cleared world (shutdown, tests) takes the host away; a later use brings it back.
    else if (!F().component && LoquentData::I())
        CreateHost();
}

void LoquentManager::CreateHost() {
    Engine::GameObject* host = Engine::GameObject::Create(std::string(HostName));
    F().component = host->AddComponent<LoquentManager>();
    host->SetAsFirstSibling();
    Engine::GameObject::DontDestroyOnLoad(host);
}

void LoquentManager::Setup() {
    // Set before anything can fail, so missing settings are reported here once and Init does not
    // try again.
    F().setupDone = true;
    if (!LoquentData::Init()) {
        Loqlogger::IntLogError("LoquentManager", "Exit with startup error. Beware, nothing will work");
        return;
    }
    CreateHost();
    const LoquentOptions& o = LoquentData::I()->options;
    // Applied only now, so whatever LoquentData::Init logged still went by the logger's earlier
    // settings.
    Loqlogger::logLevel = o.logLevel;
    Loqlogger::logFlowIfVerbose = o.logFlowIfVerbose;
    Loqlogger::logWebRequestsIfVerbose = o.logWebRequestsIfVerbose;
    Loqlogger::stripHtmlTags = o.stripHtmlTagsFromBuildLogs;
    if (o.showConsole() && Hooks().OpenConsole) Hooks().OpenConsole();
}

LoquentManager* LoquentManager::component() {
    return F().component.Get();
}
DialogueProject* LoquentManager::currProject() {
    return FileManager::currProject();
}
const std::optional<std::string>& LoquentManager::currLanguage() {
    return FileManager::currProjectLanguage();
}
SystemLanguage LoquentManager::currLanguageSL() {
    return FileManager::currProjectLanguageSL();
}

// The pointer is borrowed: LoquentData::Unload gives up its share of the record, so callers must
// not keep it past a project unload.
const LoquentVars* LoquentManager::currVars() {
    const LoquentData* data = LoquentData::I();
    return data ? data->vars.get() : nullptr;
}

int LoquentManager::maxChoicesReturned() {
    const LoquentData* data = LoquentData::I();
    return data ? data->maxChoicesToReturn : 0;
}

WaitHandle LoquentManager::LoadProject(std::string_view path, std::optional<SystemLanguage> language) {
    return LoadProject(path, false, language);
}

WaitHandle LoquentManager::LoadProject(std::string_view path, bool andLoadAllDialogues,
                                       std::optional<SystemLanguage> language) {
    if (!Usable("LoadProject")) return {};
    return FileManager::LoadProject(path, andLoadAllDialogues, LanguageName(language));
}

void LoquentManager::UnloadProject() {
    // Init without Usable: the unload goes on to FileManager even when the engine failed to start,
    // with no error line from here.
    Init();
    FileManager::UnloadProject();
}

WaitHandle LoquentManager::SwitchLanguage(SystemLanguage language) {
    if (!Usable("SwitchLanguage")) return {};
    return FileManager::SwitchLanguage(SystemLanguageName(language));
}

void LoquentManager::SetPooling(int poolLimit) {
    FileManager::poolLimit = poolLimit;
}
void LoquentManager::ResetFlow() {
    DialogueRunner::ResetFlow();
}

WaitHandle LoquentManager::LoadDialogue(std::string_view guid, std::shared_ptr<const Dialogue>* out,
                                        LoadDialogueOptions options, std::string_view startNodeGuid) {
    // Emptied before the check, so that a refused call cannot leave the caller holding the
    // dialogue of an earlier one.
    if (out) out->reset();
    if (!Usable("LoadDialogue")) return {};
    return FileManager::LoadDialogue(guid, out, options, startNodeGuid, false);
}

WaitHandle LoquentManager::LoadDialogueByName(std::string_view name, std::shared_ptr<const Dialogue>* out,
                                              LoadDialogueOptions options, std::string_view startNodeGuid) {
    if (out) out->reset();
    if (!Usable("LoadDialogueByName")) return {};
    return FileManager::LoadDialogueByName(name, out, options, startNodeGuid, false);
}

WaitHandle LoquentManager::LoadDialogues(std::span<DialogueReference> references, bool lockAll) {
    if (!Usable("LoadDialogues")) return {};
    return FileManager::LoadDialogueReferences(references, lockAll);
}

WaitHandle LoquentManager::LoadDialogues(std::span<const std::string> guids, bool lockAll) {
    if (!Usable("LoadDialogues")) return {};
    return FileManager::LoadDialogues(guids, lockAll);
}

void LoquentManager::UnloadDialogue(std::string_view guid) {
    FileManager::UnloadDialogue(guid);
}
bool LoquentManager::IsProjectLoaded(std::string_view path) {
    return FileManager::IsProjectLoaded(path);
}
bool LoquentManager::IsAnyProjectLoaded() {
    return FileManager::IsAnyProjectLoaded();
}

std::shared_ptr<const Dialogue> LoquentManager::GetLoadedDialogueByGuid(std::string_view guid) {
    return FileManager::GetLoadedDialogueByGuid(guid);
}

std::optional<std::string> LoquentManager::GetNextDialogueGuid(const Dialogue& d, bool withinSameCollection) {
    const ProjectIndex* index = FileManager::currProjectIndex();
    return index ? index->GetNextDialogueGuid(d.guid(), withinSameCollection) : std::nullopt;
}

std::optional<std::string> LoquentManager::GetPrevDialogueGuid(const Dialogue& d, bool withinSameCollection) {
    const ProjectIndex* index = FileManager::currProjectIndex();
    return index ? index->GetPrevDialogueGuid(d.guid(), withinSameCollection) : std::nullopt;
}

const DialogueNode* LoquentManager::GetNodeByGuid(std::string_view guid, bool traverse) {
    const DialogueNode* node = FileManager::FindLoadedNodeByGuid(guid);
    // With traverse set, a node that is not a content node is exchanged for the first content node
    // its dialogue finds from there. Either way the result is a raw pointer and keeps no dialogue
    // alive.
    if (node && traverse && !node->isContentNode()) return node->dialogue->GetFirstContentNode(node->guid);
    return node;
}

const DialogueNode* LoquentManager::GetNodeByCustomId(std::string_view customId, bool traverse) {
    const DialogueNode* node = FileManager::FindLoadedNodeByCustomId(customId);
    if (node && traverse && !node->isContentNode()) return node->dialogue->GetFirstContentNode(node->guid);
    return node;
}

std::optional<std::vector<std::string>> LoquentManager::GetProjectDialogueNames() {
    const ProjectIndex* index = FileManager::currProjectIndex();
    // nullopt tells "no project" apart from a project without dialogues, which gives an empty
    // vector.
    if (!index) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& c : index->collections)
        for (const auto& d : c.dialogues)
            names.push_back(d.name);
    return names;
}

void LoquentManager::ResetForTests() {
    FileManager::ResetForTests();
    // The component has to be fetched before the facade is cleared below, or the handle is lost
    // and the host stays in the scene.
    if (LoquentManager* c = component()) Engine::GameObject::Destroy(&c->gameObject());
    F() = {};
    // Clears LoquentData's own run-once flag too; with the facade alone reset, the next Setup
    // would go on with the old settings instead of reading the asset.
    LoquentData::ResetForTests();
    LoquentVars::ResetStore();
    LoquentVars::ClearGetters();
    LocalDataStore::Clear();
    LoquentNotifier::ClearAll();
    ResetHooks();
    // Comes last, so that lines logged by the steps above still follow the settings in force.
    Loqlogger::Reset();
}

} // namespace KX::Loquent
