// The node-graph runner: dry runs, the history of contents, the flow of jumps between dialogues
// and the engine's own walks.
#include "dialogue/DialogueRunner.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueRunnerParts.h"
#include "dialogue/FileManager.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentNotifier.h"
#include "dialogue/LoquentUtils.h"
#include "dialogue/Text.h"
#include "dialogue/parser/SPParser.h"
#include "dialogue/parser/ScriptScope.h"

namespace KX::Loquent {

using namespace RunnerParts;

// ---- dry runs

const DialogueNode* DialogueRunner::GetFirstContentNode(const Dialogue& d, std::string_view fromNodeGuid) {
    // An empty GUID stands for the entry node. A start that is not a content node is evaluated in
    // Find mode for the output it would take, with recording off, and FindFrom follows the graph
    // from there.
    const DialogueNode* node = fromNodeGuid.empty() ? &d.entryNode() : d.GetNodeByGuid(fromNodeGuid);
    if (!node) {
        Loqlogger::IntLogError(fmt::format("Dialogue.GetFirstContentNode (\"{}\", fromNodeGuid: {})",
                                           Text::Excerpt(d.title(), 60), Text::Excerpt(fromNodeGuid, 40)),
                               "Node GUID not found");
        return nullptr;
    }
    if (node->isContentNode()) return node;
    return FindFrom(d, node, NavigationOutput(d, *node, true, false));
}

// The node's own dialogue comes first, as the node may belong to another graph than the one this
// walk is on. The walk's dialogue only serves a node that has no owner.
const DialogueNode* DialogueRunner::GetNextContentNode(const DialogueNode& afterNode) const {
    const Dialogue* d = afterNode.dialogue ? afterNode.dialogue : dialogue_.get();
    if (!d) return nullptr;
    return FindFrom(*d, &afterNode, NavigationOutput(*d, afterNode, true, false));
}

// Looks through one output of the current node without moving the walk. With traverseJumpToNodes
// it also reads through jumps into their targets; a jump that can't be followed, because it has no
// target GUID, its target isn't loaded or no content node is found there, is itself the answer.
const DialogueNode* DialogueRunner::PeekNext(int connectionIndex, bool traverseJumpToNodes) const {
    if (!current_ || !dialogue_) return nullptr;
    const DialogueNode* r = FindFrom(*dialogue_, current_, connectionIndex);
    std::shared_ptr<const Dialogue> hold; // keeps a looked-up target alive while it is read
    // The cap of 64 hops ends the loop when jumps lead to one another in a circle; the node
    // reached by then is returned.
    for (int hops = 0; traverseJumpToNodes && r && r->type == DialogueNodeType::JumpToDialogue && hops < 64;
         ++hops) {
        const JumpToDialogueData data = r->GetJumpToDialogueData();
        if (!data.dialogueGuid) break;
        std::shared_ptr<const Dialogue> target = ResolveDialogue(*data.dialogueGuid);
        if (!target) break;
        const DialogueNode* first = GetFirstContentNode(*target, data.nodeGuid.value_or(std::string()));
        if (!first || first == r) break;
        // Releasing the earlier target may free the node r points at, so r is replaced at once by
        // a node of the dialogue now held.
        hold = std::move(target);
        r = first;
    }
    return r;
}

// ---- history

const ContentHistory* DialogueRunner::History(int playedOrder, DialogueNodeType filter) const {
    // Zero is the latest entry and negative values go back from it. With three entries, 0 gives
    // index 2, -2 gives index 0 and -3 gives null.
    if (playedOrder > 0) {
        Loqlogger::IntLogWarning("Dialogue.History", "\"playedOrder\" parameter must be 0 or negative");
        return nullptr;
    }
    const int count = static_cast<int>(history_.size());
    if (filter == DialogueNodeType::None) {
        if (count - 1 >= -playedOrder) return &history_[static_cast<std::size_t>(count - 1 + playedOrder)];
        return nullptr;
    }
    // With a filter, only matching entries count. For -1 the newest match raises order to 0 and
    // the match before it raises it to 1, which is the hit.
    int order = playedOrder;
    for (int k = count - 1; k >= 0; --k) {
        if (history_[static_cast<std::size_t>(k)].node->type != filter) continue;
        if (++order > 0) return &history_[static_cast<std::size_t>(k)];
    }
    return nullptr;
}

DialogueNodeType DialogueRunner::HistoryType(int playedOrder) const {
    const ContentHistory* h = History(playedOrder);
    return h ? h->node->type : DialogueNodeType::None;
}

bool DialogueRunner::HasHistory(int playedOrder, DialogueNodeType filter) const {
    // While the flag is false the answer is false whatever the list holds; History itself does not
    // look at the flag.
    if (!hasHistory_) return false;
    return History(playedOrder, filter) != nullptr;
}

void DialogueRunner::ResetHistory() {
    history_.clear();
    hasHistory_ = true;
}

// ---- flow

namespace {
// A dialogue as a flow message names it: its title when it is loaded, else its GUID.
std::string DialogueName(const std::string& guid) {
    if (auto d = DialogueRunner::ResolveDialogue(guid)) return "\"" + Text::Excerpt(d->title(), 60) + "\"";
    return "dialogue " + Text::Excerpt(guid, 40);
}
} // namespace

// ResetFlow only raises the shared epoch, and each walk drops its own flow state here when it next
// starts or ends a dialogue. This has to run before the stack or the expected GUID is read, or
// returns owed from before the reset would still be taken.
void DialogueRunner::CheckFlowEpoch() {
    if (flowEpoch_ == FlowEpoch()) return;
    flowEpoch_ = FlowEpoch();
    jumpBacks_.clear();
    expectedJumpToDialogueGuid_.reset();
    markedJump_.reset();
}

bool DialogueRunner::FlowStart(const Dialogue& d) {
    CheckFlowEpoch();
    // A return announced by FlowEnd also matches here, but with no marked jump, so nothing is
    // pushed. When A jumps to B with a return, the stack grows to 1; B's end takes it to 0, and
    // starting A again leaves it at 0.
    if (expectedJumpToDialogueGuid_ && *expectedJumpToDialogueGuid_ == d.guid()) {
        // The dialogue a jump announced: it joins this conversation, and a jump with a return
        // output is remembered to come back to.
        if (markedJump_) {
            if (jumpBacks_.size() >= MaxJumpBacks) {
                Loqlogger::IntLogError(
                    fmt::format("Flow.StartDialogue [{}]", Text::Excerpt(d.title(), 60)),
                    fmt::format("The jump from {} (jump node {}) would owe a return on top of {} others: "
                                "jumps that come back nest this deep only in a loop; the walk ends here",
                                DialogueName(markedJump_->dialogueGuid),
                                Text::Excerpt(markedJump_->jumpNodeGuid, 40), MaxJumpBacks));
                return false;
            }
            jumpBacks_.push_back(*markedJump_);
        }
    } else if (!dialogue_ || dialogue_->guid() != d.guid()) {
        jumpBacks_.clear(); // another conversation
    }
    // An announcement serves one start, whichever dialogue that is, so it can't attach a later,
    // unrelated start to this conversation.
    expectedJumpToDialogueGuid_.reset();
    markedJump_.reset();
    if (Loqlogger::logFlow())
        Loqlogger::IntLogVerbose(fmt::format("Flow.StartDialogue [{}]", d.title()),
                                 fmt::format("jump-backs: {}", jumpBacks_.size()));
    return true;
}

// Adds a jump to the hops noted so far, or refuses it when it repeats one or the limit is reached.
// A hop is the pair of dialogue GUID and jump node GUID, so two different jumps in one dialogue
// are not taken for a circle.
bool DialogueRunner::RecordHop(const DialogueNode& jumpNode) {
    const Dialogue* from = jumpNode.dialogue ? jumpNode.dialogue : dialogue_.get();
    JumpBack hop{from ? from->guid() : std::string(), std::string(jumpNode.guid)};
    auto name = [](const JumpBack& h) {
        return fmt::format("{} (jump node {})", DialogueName(h.dialogueGuid),
                           Text::Excerpt(h.jumpNodeGuid, 40));
    };
    for (std::size_t k = 0; k < hops_.size(); ++k) {
        if (hops_[k].dialogueGuid != hop.dialogueGuid || hops_[k].jumpNodeGuid != hop.jumpNodeGuid) continue;
        std::string circle;
        // At most eight hops are named, from the first occurrence on. With 12 hops and the match
        // at k = 1, hops 1 to 8 are named, "(3 more)" follows, and the repeated jump closes the
        // circle.
        for (std::size_t j = k; j < hops_.size() && j < k + 8; ++j)
            circle += name(hops_[j]) + " -> ";
        if (hops_.size() - k > 8) circle += fmt::format("({} more) -> ", hops_.size() - k - 8);
        Loqlogger::IntLogError(NextSender(from),
                               fmt::format("The jumps {}{} go round in a circle and reach no line; the walk "
                                           "ends here",
                                           circle, name(hop)));
        return false;
    }
    // Checked before the push, so the list never grows past the limit here; the + 1 in the message
    // counts the refused jump.
    if (hops_.size() >= MaxJumpsWithoutLine) {
        Loqlogger::IntLogError(
            NextSender(from),
            fmt::format("{} jumps in a row reach no line, the last from {}; the walk ends here",
                        hops_.size() + 1, name(hop)));
        return false;
    }
    hops_.push_back(std::move(hop));
    return true;
}

// Drops the position, the owed returns, the hops and the announcement together, so that a later
// start inherits none of them. The dialogue and the history stay. The null result lets a caller
// stop and return in one statement.
const DialogueNode* DialogueRunner::StopWalk() {
    current_ = nullptr;
    jumpRest_ = nullptr;
    playState_ = DialoguePlayState::None;
    jumpBacks_.clear();
    hops_.clear();
    expectedJumpToDialogueGuid_.reset();
    markedJump_.reset();
    return nullptr;
}

// Takes the most recent owed return, last in, first out, and hands it to the caller. Its dialogue
// is announced as expected; without that, FlowStart would see another conversation and clear the
// outer returns still on the stack.
std::optional<DialogueRunner::JumpBack> DialogueRunner::FlowEnd() {
    CheckFlowEpoch();
    markedJump_.reset();
    std::optional<JumpBack> back;
    if (!jumpBacks_.empty()) {
        back = std::move(jumpBacks_.back());
        jumpBacks_.pop_back();
        expectedJumpToDialogueGuid_ = back->dialogueGuid;
    } else {
        expectedJumpToDialogueGuid_.reset();
    }
    if (Loqlogger::logFlow())
        Loqlogger::IntLogVerbose(
            fmt::format("Flow.End [{}]", dialogue_ ? dialogue_->title() : ""),
            fmt::format("jump-backs: {}, jumpBack: {}", jumpBacks_.size(), back ? "True" : "False"));
    return back;
}

// The whole stack is searched, since the outer returns are owed as much as the top one.
bool DialogueRunner::NeedsForJumpBack(std::string_view dialogueGuid) const {
    for (const JumpBack& j : jumpBacks_)
        if (j.dialogueGuid == dialogueGuid) return true;
    return false;
}

void DialogueRunner::ResetFlow() {
    ++FlowEpoch();
}

// ---- the engine's own walks

std::shared_ptr<const Dialogue> DialogueRunner::ResolveDialogue(std::string_view guid) {
    return FileManager::GetLoadedDialogueByGuid(guid);
}

// There is one engine walk for each dialogue GUID, made on first request; a null dialogue uses the
// empty key. The map owns the runners through pointers, so the reference survives later insertions
// and lasts until ClearStaged.
DialogueRunner& DialogueRunner::Staged(const std::shared_ptr<const Dialogue>& dialogue) {
    auto& staged = StagedRunners();
    const std::string key = dialogue ? dialogue->guid() : std::string();
    auto it = staged.find(key);
    if (it == staged.end()) it = staged.emplace(key, std::make_unique<DialogueRunner>(dialogue)).first;
    return *it->second;
}

void DialogueRunner::ClearStaged() {
    StagedRunners().clear();
}

void DialogueRunner::ApplyLoadOptions(const Dialogue& loaded, LoadDialogueOptions options,
                                      std::string_view from) {
    // The lookup yields a shared owner, which the reference parameter can't give. A dialogue not
    // found among the loaded ones gets no option applied.
    std::shared_ptr<const Dialogue> d = ResolveDialogue(loaded.guid());
    if (!d) return;
    DialogueRunner& walk = Staged(d);
    switch (options) {
    case LoadDialogueOptions::AndStart:
        walk.Start(d, from, false);
        break;
    case LoadDialogueOptions::ResetLocalDataAndStart:
        walk.Start(d, from, true);
        break;
    case LoadDialogueOptions::RunAsSetup:
        // RunAsSetup is not given a dialogue, and a walk staged earlier still holds the one it was
        // made with, so the current one is set first.
        walk.dialogue_ = d;
        walk.RunAsSetup(false, true);
        break;
    default:
        break;
    }
}

// An owed return counts as well as an unfinished walk, because a walk that jumped away no longer
// names the dialogue it has to come back to.
bool DialogueRunner::TakesPartInAFlow(const Dialogue& d) {
    for (const DialogueRunner* r : Runners()) {
        if (r->NeedsForJumpBack(d.guid())) return true;
        if (r->dialogue_ && r->dialogue_->guid() == d.guid() && !r->hasEnded()) return true;
    }
    return false;
}

} // namespace KX::Loquent
