/*
 * Resolves the GUIDs and names an asset holds into loaded dialogues, nodes, actors and collections
 * by forwarding to the project-wide managers. A dialogue reference turns its name into a GUID,
 * looks up the dialogue and then the node inside it, and writes the GUIDs it finds into its own
 * fields, so a lookup changes the reference. Apart from loading by name, a GUID already set wins
 * over the name.
 */
#include "dialogue/References.h"

#include "dialogue/Actor.h"
#include "dialogue/DialogueProject.h"
#include "dialogue/FileManager.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentManager.h"

namespace KX::Loquent {

WaitHandle LoquentReference::LoadProject(bool andLoadAllDialogues,
                                         std::optional<SystemLanguage> language) const {
    return LoquentManager::LoadProject(projectPath, andLoadAllDialogues, language);
}

bool LoquentReference::IsProjectLoaded() const {
    return FileManager::IsProjectLoaded(projectPath);
}

std::string_view DialogueReference::DialogueName() const {
    // Without a "/", find gives npos and substr keeps the whole name. The view points into name
    // and ends when name changes.
    std::string_view n = name;
    return n.substr(0, n.find('/'));
}

void DialogueReference::ResolveGuid() {
    if (guid.empty() && mode == ReferenceMode::ByName)
        if (auto g = FileManager::DialogueNameToDialogueGuid(DialogueName())) guid = *g;
}

bool DialogueReference::isLoaded() const {
    return !guid.empty() && FileManager::IsDialogueLoaded(guid);
}

WaitHandle DialogueReference::LoadDialogue(std::shared_ptr<const Dialogue>* result,
                                           LoadDialogueOptions options) {
    if (mode == ReferenceMode::ByName) {
        // Replaces a GUID left from an earlier name. A name that resolves to nothing clears it, so
        // a later lookup cannot return the former dialogue.
        guid = FileManager::DialogueNameToDialogueGuid(DialogueName()).value_or("");
        return FileManager::LoadDialogueByName(DialogueName(), result, options, nodeGuid, false);
    }
    return FileManager::LoadDialogue(guid, result, options, nodeGuid, false);
}

std::shared_ptr<const Dialogue> DialogueReference::GetLoadedDialogue() {
    ResolveGuid();
    return guid.empty() ? nullptr : FileManager::GetLoadedDialogueByGuid(guid);
}

const DialogueNode* DialogueReference::GetNode() {
    auto dialogue = GetLoadedDialogue();
    if (!dialogue) return nullptr;
    if (nodeGuid.empty() && !name.empty())
        if (auto g = FileManager::DialogueNameToNodeGuid(*dialogue, name)) nodeGuid = *g;
    if (nodeGuid.empty()) return dialogue->GetFirstContentNode();
    // The raw pointer does not keep the dialogue alive; a caller that holds on to the node should
    // also hold the result of GetLoadedDialogue().
    return dialogue->GetNodeByGuid(nodeGuid, true);
}

std::shared_ptr<const Actor> ActorReference::Get() {
    if (found_) return found_;
    // A failed lookup leaves found_ null, so the next call searches, and logs, again.
    found_ = mode == ReferenceMode::ByName ? Actor::ByName(name) : Actor::ByGuid(guid);
    if (!found_) Loqlogger::IntLogError("ActorReference", "Actor could not be found");
    return found_;
}

DialogueCollection* DialogueCollectionReference::GetCollection() const {
    DialogueProject* project = FileManager::currProject();
    return project ? project->GetCollectionByGuid(guid) : nullptr;
}

} // namespace KX::Loquent
