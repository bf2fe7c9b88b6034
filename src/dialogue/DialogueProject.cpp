/*
 * Builds a project and its collections from an index, finds dialogues and nodes in them, and loads
 * dialogues in engine routines that run across frames. A project load takes its Default
 * collections one at a time, while a collection starts all its loads together and then waits for
 * each. The routine handle kept in loading_ turns away a second call while the first runs, and
 * lets Dispose stop it. Failures gather in a LoadOutcome shared by the routine and the WaitHandle
 * given to the caller. Each collection also passes on the steps of its own dialogues, until
 * Dispose ends its subscription.
 */
#include "dialogue/DialogueProject.h"

#include <algorithm>

#include "dialogue/FileManager.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/LoquentNotifier.h"

namespace KX::Loquent {
namespace {
// The routines run on this object; without it the load methods return an empty handle and start
// nothing.
Engine::Object* Host() {
    return LoquentManager::component();
}
} // namespace

// ---- collection

DialogueCollection::DialogueCollection(const CollectionIndex& index)
    : guid(index.guid), name(index.name), type(index.type), color(index.color) {
    for (const auto& d : index.dialogues)
        dialogueEntries.push_back({d.guid, d.name});
    // The listener captures this, so the collection must stay at one address and unsubscribe
    // before it goes away.
    stepListener_ = LoquentNotifier::OnDialogueStep().Subscribe(
        [this](DialogueNodeStepType step, const Dialogue& d, const DialogueNode* node) {
            if (d.collectionGuid() == guid) OnDialogueStep.Raise(step, d, node);
        });
}

DialogueCollection::~DialogueCollection() {
    Dispose();
}

// Runs twice when a project is disposed and then destroyed. Zero in stepListener_ marks the
// subscription as already ended, so the second call skips it.
void DialogueCollection::Dispose() {
    if (stepListener_) LoquentNotifier::OnDialogueStep().Unsubscribe(stepListener_);
    stepListener_ = 0;
    loading_.Stop();
}

DialogueCollection* DialogueCollection::ByGuid(std::string_view collectionGuid) {
    DialogueProject* project = FileManager::currProject();
    if (!project) {
        Loqlogger::IntLogWarning("DialogueCollection.ByGuid", "No project loaded");
        return nullptr;
    }
    return project->GetCollectionByGuid(collectionGuid);
}

DialogueCollection* DialogueCollection::ByName(std::string_view collectionName) {
    DialogueProject* project = FileManager::currProject();
    if (!project) {
        Loqlogger::IntLogWarning("DialogueCollection.ByGuid", "No project loaded");
        return nullptr;
    }
    for (auto& c : project->collections)
        if (c->name == collectionName) return c.get();
    return nullptr;
}

// Searches only what a load has brought in: a dialogue listed in dialogueEntries but not loaded
// gives null.
const Dialogue* DialogueCollection::GetDialogueByGuid(std::string_view dialogueGuid) const {
    for (const auto& d : loadedDialogues)
        if (d->guid() == dialogueGuid) return d.get();
    return nullptr;
}

// Compares the title held by the loaded dialogue, whereas GetDialogueGuidByName compares the name
// held by the index.
const Dialogue* DialogueCollection::GetDialogueByName(std::string_view title) const {
    for (const auto& d : loadedDialogues)
        if (d->title() == title) return d.get();
    return nullptr;
}

std::optional<std::string> DialogueCollection::GetDialogueGuidByName(std::string_view dialogueName) const {
    for (const auto& e : dialogueEntries)
        if (e.name == dialogueName) return e.guid;
    return std::nullopt;
}

const DialogueNode* DialogueCollection::GetNodeByGuid(std::string_view nodeGuid, bool traverse) const {
    for (const auto& d : loadedDialogues)
        if (const DialogueNode* n = d->GetNodeByGuid(nodeGuid, traverse)) return n;
    return nullptr;
}

const DialogueNode* DialogueCollection::GetNodeByCustomId(std::string_view customId, bool traverse) const {
    for (const auto& d : loadedDialogues)
        if (const DialogueNode* n = d->GetNodeByCustomId(customId, traverse)) return n;
    return nullptr;
}

// An empty handle means that nothing was started, either because a load is running or because
// there is no host, so callers must test it before waiting.
WaitHandle DialogueCollection::LoadAllDialogues() {
    if (loading_.IsValid() && !loading_.IsDone()) {
        Loqlogger::IntLogWarning("DialogueCollection.LoadAllDialogues",
                                 "LoadAllDialogues coroutine is already running, ignoring additional calls");
        return {};
    }
    Engine::Object* host = Host();
    if (!host) return {};
    auto outcome = std::make_shared<LoadOutcome>();
    loading_ = Engine::StartRoutine(*host, LoadAllRoutine(outcome));
    return WaitHandle(loading_, outcome);
}

// The outcome is taken by value, so the suspended routine keeps it alive even if the caller drops
// the handle. The first pass starts every load; the second collects the results.
Engine::Routine DialogueCollection::LoadAllRoutine(std::shared_ptr<LoadOutcome> outcome) {
    struct Pending {
        std::shared_ptr<const Dialogue> dialogue;
        WaitHandle handle;
    };
    std::vector<Pending> pending;
    // Copies: a listener of a load may change the collection's lists.
    const std::vector<Entry> entries = dialogueEntries;
    for (const auto& e : entries) {
        std::shared_ptr<const Dialogue> d;
        WaitHandle h = FileManager::LoadDialogue(e.guid, &d, LoadDialogueOptions::None, {}, false);
        // No dialogue came back. That counts as a failure only if it is neither loaded already nor
        // being loaded by an earlier request.
        if (!d) {
            if (!FileManager::IsDialogueLoaded(e.guid) &&
                std::find(FileManager::DialoguesBeingLoaded().begin(),
                          FileManager::DialoguesBeingLoaded().end(),
                          e.guid) == FileManager::DialoguesBeingLoaded().end())
                outcome->Fail("dialogue \"" + e.name + "\" (" + e.guid + ") could not be loaded");
            continue;
        }
        // The dialogue joins the list before its load has finished, so lookups can meet it while
        // it is still being filled.
        loadedDialogues.push_back(d);
        pending.push_back({d, h});
    }
    // All loads are already under way, so one that finished while an earlier one was awaited costs
    // no further frame here.
    for (auto& p : pending) {
        // A failed load ends its routine as well: wait for the routine, not for "loaded".
        while (p.handle && !p.handle.IsDone())
            co_await Engine::NextFrame{};
        if (p.handle && !p.handle.Succeeded()) {
            for (const auto& e : p.handle.Errors())
                outcome->Fail(e);
            if (p.handle.WasStopped()) outcome->Fail("the load of a dialogue was stopped");
            // The empty placeholder of a failed load does not stay in the collection.
            std::erase(loadedDialogues, p.dialogue);
        }
    }
}

// ---- project

DialogueProject::DialogueProject(const ProjectIndex& index) {
    // Held by pointer, so a growing vector doesn't move the collections whose listeners captured
    // their address.
    for (const auto& c : index.collections)
        collections.push_back(std::make_unique<DialogueCollection>(c));
}

DialogueProject::~DialogueProject() {
    Dispose();
}

// The project's routine stops first; otherwise it could go on to start the next collection's load.
void DialogueProject::Dispose() {
    loading_.Stop();
    for (auto& c : collections)
        c->Dispose();
}

DialogueCollection* DialogueProject::GetCollectionByGuid(std::string_view guid) const {
    for (const auto& c : collections)
        if (c->guid == guid) return c.get();
    return nullptr;
}

WaitHandle DialogueProject::LoadAll() {
    if (loading_.IsValid() && !loading_.IsDone()) {
        Loqlogger::IntLogWarning("DialogueProject.LoadAll",
                                 "LoadAll coroutine is already running, ignoring additional calls");
        return {};
    }
    Engine::Object* host = Host();
    if (!host) return {};
    auto outcome = std::make_shared<LoadOutcome>();
    loading_ = Engine::StartRoutine(*host, LoadAllRoutine(outcome));
    return WaitHandle(loading_, outcome);
}

Engine::Routine DialogueProject::LoadAllRoutine(std::shared_ptr<LoadOutcome> outcome) {
    // An index is used because the list may change while the routine is suspended, which would
    // invalidate an iterator.
    for (std::size_t k = 0; k < collections.size(); ++k) {
        DialogueCollection* c = collections[k].get();
        if (c->type != CollectionType::Default) continue;
        WaitHandle h = c->LoadAllDialogues();
        // An empty handle, as from a collection already loading through its own call, is passed
        // over without waiting and adds no failure.
        if (!h) continue;
        co_await h.Routine();
        for (const auto& e : h.Errors())
            outcome->Fail(e);
    }
}

} // namespace KX::Loquent
