// The node-graph runner. Sections: names and helpers; registries; walking; navigation outputs;
// entering and leaving nodes; node helpers. The texts and choices of a node are in
// DialogueRunnerTexts.cpp; dry runs, history, flow and the engine's own walks in
// DialogueRunnerFlow.cpp.
#include "dialogue/DialogueRunner.h"

#include <algorithm>
#include <limits>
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
namespace RunnerParts {

// ---- names and helpers

std::string_view NodeTypeName(DialogueNodeType t) {
    // Indexed by the enum's value, so the names must stay in the order of the enum. A value beyond
    // the table, or a negative one turned huge by the cast, reads "Unknown".
    static constexpr std::string_view names[] = {"None",   "Entry",          "Text",  "Choice", "Condition",
                                                 "Random", "JumpToDialogue", "Note",  "Pause",  "Item",
                                                 "Switch", "MultiCondition", "Layout"};
    const auto i = static_cast<std::size_t>(t);
    return i < std::size(names) ? names[i] : "Unknown";
}

std::string_view PlayStateName(DialoguePlayState s) {
    static constexpr std::string_view names[] = {
        "None", "AtNavigationNode", "AtTextNode", "AtChoiceNode", "AtItemNode", "AtPauseNode", "AtNoteNode"};
    const auto i = static_cast<std::size_t>(s);
    return i < std::size(names) ? names[i] : "Unknown";
}

std::string_view StepName(DialogueNodeStepType s) {
    switch (s) {
    case DialogueNodeStepType::Start:
        return "Start";
    case DialogueNodeStepType::Enter:
        return "Enter";
    case DialogueNodeStepType::Exit:
        return "Exit";
    case DialogueNodeStepType::End:
        return "End";
    }
    return "";
}

// Accepts null, because Next may log before any dialogue is set; the title is then empty.
std::string NextSender(const Dialogue* d) {
    return fmt::format("Dialogue.Next (\"{}\")", d ? Text::Excerpt(d->title(), 60) : "");
}

std::string NodeName(const DialogueNode& node) {
    std::string name = fmt::format("node {}", Text::Excerpt(node.guid, 40));
    if (!node.customId.empty()) name += fmt::format(" (\"{}\")", Text::Excerpt(node.customId, 40));
    return name;
}

// These are the types whose output must be worked out. Layout and plain Note nodes are passed
// through as well, but they take output 0, so the walks treat them separately.
bool IsNavigation(DialogueNodeType t) {
    return t == DialogueNodeType::Condition || t == DialogueNodeType::MultiCondition ||
           t == DialogueNodeType::Random || t == DialogueNodeType::Switch;
}

// A graph whose navigation nodes form a loop would otherwise walk for ever. A legitimate loop
// (a switch that counts its way out) passes each node a few times, far below this.
std::size_t NavigationLimit(const Dialogue& d) {
    // Grows with the graph: 10 nodes allow 64 * 11 + 1000 = 1704 steps.
    return 64 * (d.nodes().size() + 1) + 1000;
}

const LoquentOptions* Options() {
    const LoquentData* data = LoquentData::I();
    return data ? &data->options : nullptr;
}

RandomBehaviour ProjectRandomBehaviour() {
    const LoquentData* data = LoquentData::I();
    return data ? data->randomBehaviour : RandomBehaviour::Random;
}

// Clever behaves as plain random up to two elements and as Smart from three on.
bool UsesSmartPick(int elements) {
    const RandomBehaviour b = ProjectRandomBehaviour();
    return b == RandomBehaviour::Smart || (b == RandomBehaviour::Clever && elements > 2);
}

// The change summary is only read by the variables-changed listeners and the verbose log; with
// neither, evaluations skip building it.
bool ChangesWanted() {
    return LoquentNotifier::OnVarsChanged().Count() > 0 || Loqlogger::enabledAndVerbose();
}

// Without a dialogue the scope has no local variables, and without the project data no record, so
// both pointers may be null.
ScriptScope BaseScope(const Dialogue* dialogue, const DialogueNode* node) {
    ScriptScope s;
    const LoquentData* data = LoquentData::I();
    s.record = data && data->vars ? data->vars.get() : nullptr;
    if (data) s.charsToRemove = data->options.charsToRemove;
    s.locals = dialogue ? &dialogue->localVars() : nullptr;
    s.node = node;
    return s;
}

// Only the triggers of the first accessory are looked at; the hasTriggers test comes first because
// accessory[0] is read without a check of its own.
void FireTriggers(const DialogueNode& node, AccessoryEventType eventType) {
    if (!node.hasTriggers()) return;
    for (const DialogueNodeAccessory::Trigger& t : node.accessory[0].triggers)
        if (t.eventType == eventType) LoquentNotifier::DispatchOnDetailedTrigger(node, t.type, t.text);
}

// Evaluated output of a navigation node (Find mode when `find`): which output the walk takes.
int NavigationOutput(const Dialogue& d, const DialogueNode& node, bool find, bool record) {
    // The result is not guaranteed to be a usable index: a MultiCondition without outputs gives
    // -1. FindFrom and Advance check the range before they follow it.
    const int outputs = static_cast<int>(node.nodeConnectionsGuids.size());
    switch (node.type) {
    case DialogueNodeType::Condition: {
        // Output 1 is taken when the condition holds and output 0 when it doesn't; a node without
        // texts counts as holding.
        if (node.texts().empty()) return 1;
        ScriptScope scope = BaseScope(&d, &node);
        const bool any = node.dataStr == "3";
        bool result = false;
        // With AND, the results true, false, true stop at the second and give output 0, the third
        // never being evaluated. With OR, false, true stop at the second and give output 1.
        for (std::string_view text : node.texts()) {
            result = SPParser::EvaluateAsSingleCondition(scope, text);
            if (any == result) break; // OR stops at the first that holds, AND at the first that fails
        }
        return result ? 1 : 0;
    }
    case DialogueNodeType::MultiCondition: {
        ScriptScope scope = BaseScope(&d, &node);
        // Text i belongs to output i and the first that holds wins. The last output is the
        // fallback: with two texts and three outputs, both failing leads to output 2.
        for (std::size_t i = 0; i < node.texts().size(); ++i)
            if (SPParser::EvaluateAsSingleCondition(scope, node.texts()[i])) return static_cast<int>(i);
        return outputs - 1;
    }
    case DialogueNodeType::Random:
        return LoquentUtils::Random::Range(0, outputs);
    case DialogueNodeType::Switch: {
        // A dry run predicts the visit it does not count (a count at the largest int stays there).
        const int c =
            find && node.count() < std::numeric_limits<int>::max() ? node.count() + 1 : node.count();
        // A real walk has counted the current visit already, so the first visit arrives with count
        // 1 and gives n = 0, the second gives n = 1. A count of 0, possible when counting is off,
        // also gives 0.
        const int n = c >= 2 ? c - 1 : 0;
        if (node.dataStr == "2") {
            if (UsesSmartPick(outputs))
                return LocalDataStore::NodeLocalData::GetSetSmartRandomTextIndex(d.guid(), node.guid, outputs,
                                                                                 record);
            return LoquentUtils::Random::Range(0, outputs);
        }
        // This mode goes round: with three outputs, visits one to four take 0, 1, 2, 0.
        if (node.dataStr == "1") return outputs > 0 ? n % outputs : n;
        // The remaining mode stays on the last output: with three outputs, visits one to four take
        // 0, 1, 2, 2.
        return std::min(n, outputs - 1);
    }
    case DialogueNodeType::Entry:
    case DialogueNodeType::Text:
    case DialogueNodeType::Choice:
    case DialogueNodeType::Note:
    case DialogueNodeType::Pause:
    case DialogueNodeType::Item:
    case DialogueNodeType::Layout:
        return 0;
    default:
        // The value -1 fails the callers' range check, which ends the walk there.
        return -1;
    }
}

// The walk of a dry run: nothing is counted, parsed, triggered or recorded.
const DialogueNode* FindFrom(const Dialogue& d, const DialogueNode* node, int output) {
    // The given output of the starting node is followed first, so that node is never its own
    // answer unless a path leads back to it.
    const std::size_t limit = NavigationLimit(d);
    for (std::size_t steps = 0; node; ++steps) {
        if (steps > limit) {
            Loqlogger::IntLogError(NextSender(&d),
                                   fmt::format("The walk passes navigation nodes in a loop and "
                                               "never reaches content (at {})",
                                               NodeName(*node)));
            return nullptr;
        }
        const int outputs = static_cast<int>(node->nodeConnectionsGuids.size());
        if (output < 0 || output >= outputs) {
            Loqlogger::IntLogError(NextSender(&d),
                                   fmt::format("ConnectionIndex {} is out of range (total connections for "
                                               "this node: {}) at {}",
                                               output, outputs, NodeName(*node)));
            return nullptr;
        }
        const std::string_view guid = node->nodeConnectionsGuids[static_cast<std::size_t>(output)];
        // An unconnected output is a normal end of the dialogue, so it gives null without an
        // error.
        if (guid.empty()) return nullptr;
        const DialogueNode* target = d.GetNodeByGuid(guid);
        if (!target) return nullptr;
        if (target->type == DialogueNodeType::None || target->type == DialogueNodeType::Entry) return nullptr;
        if (target->isContentNode()) return target;
        // The next output is predicted in find mode and with recording off, so looking ahead
        // leaves the stored picks to the real walk.
        if (IsNavigation(target->type))
            output = NavigationOutput(d, *target, true, false);
        else if (target->type == DialogueNodeType::Layout || target->type == DialogueNodeType::Note)
            output = 0;
        else
            return nullptr;
        node = target;
    }
    return nullptr;
}

// ---- registries (engine level: which walks exist, the engine's own walks, the flow epoch)

// Never destroyed: walks held in other statics may end after it would have been.
std::vector<DialogueRunner*>& Runners() {
    static auto* runners = new std::vector<DialogueRunner*>;
    return *runners;
}
std::unordered_map<std::string, std::unique_ptr<DialogueRunner>>& StagedRunners() {
    // This map is destroyed at program exit, and the runners in it then still remove themselves
    // from Runners().
    static std::unordered_map<std::string, std::unique_ptr<DialogueRunner>> staged;
    return staged;
}
unsigned& FlowEpoch() {
    // Each runner copies the current value into flowEpoch_ when it is built.
    static unsigned epoch = 1;
    return epoch;
}

} // namespace RunnerParts

using namespace RunnerParts;

// ---- construction

DialogueRunner::DialogueRunner(std::shared_ptr<const Dialogue> dialogue)
    : dialogue_(std::move(dialogue)), flowEpoch_(FlowEpoch()) {
    // The registry holds plain pointers and owns nothing; the destructor takes the entry out again
    // so that none dangles.
    Runners().push_back(this);
}

DialogueRunner::~DialogueRunner() {
    std::erase(Runners(), this);
}

// ---- walking

void DialogueRunner::LowerStartFlags() {
    // These flags apply only while StartWalk runs, so each of its ways out must come through here
    // once they are raised. Left up, starting_ would make the next content node raise Start again,
    // and skipNodeCounting_ would leave later visits uncounted.
    starting_ = false;
    skipNodeCounting_ = false;
    forceIgnoreAssignments_ = false;
}

// A start asked for from outside begins a new chain of jumps. FollowJump calls StartWalk directly
// instead, so that hops_ carries over from one jump to the next.
const DialogueNode* DialogueRunner::Start(std::string_view fromNodeGuid, bool resetLocalData) {
    hops_.clear();
    return StartWalk(dialogue_, fromNodeGuid, resetLocalData, RunMode::Default, false);
}

const DialogueNode* DialogueRunner::Start(std::shared_ptr<const Dialogue> dialogue,
                                          std::string_view fromNodeGuid, bool resetLocalData) {
    hops_.clear();
    return StartWalk(std::move(dialogue), fromNodeGuid, resetLocalData, RunMode::Default, false);
}

// Picks up a walk at a given node without counting visits during the start, so a Switch passed on
// the way doesn't move on.
const DialogueNode* DialogueRunner::Continue(std::string_view fromNodeGuid) {
    hops_.clear();
    return StartWalk(dialogue_, fromNodeGuid, false, RunMode::Default, true);
}

// Sets the state up afresh, then either enters the starting node, if it holds content, or advances
// from it to the first content. The result is that content node, or null when the walk ended or
// couldn't start.
const DialogueNode* DialogueRunner::StartWalk(std::shared_ptr<const Dialogue> d,
                                              std::string_view fromNodeGuid, bool resetLocalData,
                                              RunMode mode, bool isContinue) {
    if (!d) {
        Loqlogger::IntLogWarning("Dialogue.Start", "There is no dialogue to start");
        return nullptr;
    }
    const std::shared_ptr<const Dialogue> keepOld = dialogue_; // nodes of either may still be on the stack
    const std::string from(fromNodeGuid);                      // may view the old dialogue's strings
    if (resetLocalData) d->ResetLocalData();
    skipNodeCounting_ = isContinue;
    forceIgnoreAssignments_ = isContinue;
    // A refused start lowers the flags first, because they were raised just above and StopWalk
    // leaves through a different path.
    if (!FlowStart(*d)) {
        LowerStartFlags();
        return StopWalk();
    }
    dialogue_ = d;
    starting_ = true;
    playState_ = DialoguePlayState::AtNavigationNode;
    current_ = nullptr;
    jumpRest_ = nullptr;
    // Only an ordinary run rewrites the history; a setup run leaves the recorded one untouched.
    if (mode == RunMode::Default) {
        history_.clear();
        hasHistory_ = true;
    }
    // Recordings belong to one choice listing; a new start begins without any.
    nodeData_.Clear();
    parsedContents_.clear();
    contentsNode_ = nullptr;

    const DialogueNode* node = nullptr;
    // No GUID means the entry node. Its visit is counted here because Advance counts only the
    // nodes it moves to.
    if (from.empty()) {
        node = &d->entryNode();
        if (!skipNodeCounting_) node->AddVisit();
    } else {
        node = d->GetNodeByGuid(from);
        if (!node) {
            Loqlogger::IntLogError(fmt::format("Dialogue.Start (\"{}\", fromNodeGuid: {})",
                                               Text::Excerpt(d->title(), 60), Text::Excerpt(from, 40)),
                                   "Node GUID not found");
            LowerStartFlags();
            playState_ = DialoguePlayState::None;
            return nullptr;
        }
        if (!skipNodeCounting_) node->AddVisit();
        if (node->isContentNode()) {
            currentContentNode_ = node;
            current_ = node;
            EnterContentNode(*node, mode);
            // EnterContentNode raises events, and a handler may already have moved the walk; the
            // jump is set to wait only if the node is still current. With current_ empty and
            // jumpRest_ set, the next call of Next follows the jump.
            if (node->type == DialogueNodeType::JumpToDialogue && current_ == node) {
                current_ = nullptr;
                jumpRest_ = node;
            }
            LowerStartFlags();
            return node;
        }
        // A Note without content is parsed and its triggers fire before the walk moves on, except
        // in a setup run when it carries the RedBars overlay.
        if (node->type == DialogueNodeType::Note &&
            !(mode == RunMode::RunAsSetup && node->overlay == GUINodeOverlay::RedBars)) {
            nodeData_.Clear();
            ParseNoteNode(*node);
            FireTriggers(*node, AccessoryEventType::Enter);
        } else if (node->type != DialogueNodeType::Note) {
            FireTriggers(*node, AccessoryEventType::Enter);
        }
    }
    current_ = node;
    const DialogueNode* result = Advance(EvaluatedOutput(*node, mode), mode);
    // Lowered only after Advance, because the first content node it reaches must still see
    // starting_ to raise Start instead of an Exit.
    LowerStartFlags();
    return result;
}

// With a current node this is a plain Advance. Without one, it follows a waiting jump, restarts
// the dialogue if the options say so, or returns null.
const DialogueNode* DialogueRunner::Next(int connectionIndex, RunMode mode) {
    const std::shared_ptr<const Dialogue> keep = dialogue_;
    if (!current_) {
        // A walk that stopped at a jump node goes on into the jump's target.
        if (jumpRest_ && mode != RunMode::Find) {
            const DialogueNode* jumpNode = jumpRest_;
            // Cleared before the jump is followed, so that a call made from inside it doesn't
            // follow the same jump twice.
            jumpRest_ = nullptr;
            return FollowJump(*jumpNode);
        }
        const LoquentOptions* o = Options();
        if (dialogue_ && o &&
            o->dialogueNextBehaviourWithNullNode ==
                DialogueNextBehaviourWithNullNode::RestartDialogueAndReturnFirstNode) {
            Loqlogger::IntLog(NextSender(dialogue_.get()), "CurrentNode is NULL, calling Start instead");
            hops_.clear();
            return StartWalk(dialogue_, {}, false, RunMode::Default, false);
        }
        Loqlogger::IntLog(NextSender(dialogue_.get()),
                          "CurrentNode is NULL, exiting and returning a NULL node");
        return nullptr;
    }
    return Advance(connectionIndex, mode);
}

// Each pass follows one connection. A navigation node only supplies the next connectionIndex and
// goes round again, while content ends the loop. From a Text through a Condition that holds, the
// first pass takes the given index, the second takes output 1, and the node behind it is returned.
// Find mode counts and fires nothing, yet it does move current_.
const DialogueNode* DialogueRunner::Advance(int connectionIndex, RunMode mode) {
    // Step handlers and triggers may put another dialogue into dialogue_; this copy keeps the
    // nodes used below alive.
    const std::shared_ptr<const Dialogue> keep = dialogue_;
    const bool find = mode == RunMode::Find;
    const std::size_t limit = NavigationLimit(*keep);
    for (std::size_t steps = 0;; ++steps) {
        const DialogueNode* node = current_;
        if (!node) return nullptr;
        if (steps > limit) {
            Loqlogger::IntLogError(NextSender(keep.get()),
                                   fmt::format("The walk passes navigation nodes in a loop and never reaches "
                                               "content (at {})",
                                               NodeName(*node)));
            // A loop without content can't be continued, so the walk is ended outright and a later
            // Next doesn't enter the loop again.
            current_ = nullptr;
            playState_ = DialoguePlayState::None;
            return nullptr;
        }
        const int outputs = static_cast<int>(node->nodeConnectionsGuids.size());
        // The index is checked before anything happens: a choice is taken only when the walk moves.
        if (connectionIndex < 0 || connectionIndex >= outputs) {
            // The current node stays as it was, so the caller can try again with a valid index.
            Loqlogger::IntLogError(
                NextSender(keep.get()),
                fmt::format("ConnectionIndex {} is out of range (total connections for this node: {}) at {}",
                            connectionIndex, outputs, NodeName(*node)));
            return nullptr;
        }
        const std::string_view guid = node->nodeConnectionsGuids[static_cast<std::size_t>(connectionIndex)];
        // An unconnected output ends the walk, but the option that led to it is still taken, with
        // its assignments and selected state.
        if (guid.empty()) {
            if (find) return nullptr;
            if (node->type == DialogueNodeType::Choice) TakeChoice(*node, connectionIndex, mode);
            return EndWalk(mode);
        }
        const DialogueNode* target = keep->GetNodeByGuid(guid);
        if (!target) {
            if (mode == RunMode::Default)
                Loqlogger::IntLogError(NextSender(keep.get()),
                                       fmt::format("Couldn't find node by GUID: output {} of {} leads to {}, "
                                                   "which the dialogue does not hold",
                                                   connectionIndex, NodeName(*node),
                                                   Text::Excerpt(guid, 40)));
            return nullptr;
        }
        // The choice is applied before the exit triggers fire and before the target is evaluated,
        // so both see the variables that the option set.
        if (!find) {
            if (node->type == DialogueNodeType::Choice) TakeChoice(*node, connectionIndex, mode);
            ExitNode(*node);
            if (target->isContentNode()) currentContentNode_ = target;
        }
        current_ = target;
        // Counted before the output is evaluated: a Switch reads its count to pick the output and
        // expects this visit to be in it.
        if (!find && !skipNodeCounting_) target->AddVisit();

        switch (target->type) {
        case DialogueNodeType::Condition:
        case DialogueNodeType::MultiCondition:
        case DialogueNodeType::Random:
        case DialogueNodeType::Switch:
            playState_ = DialoguePlayState::AtNavigationNode;
            if (!find) FireTriggers(*target, AccessoryEventType::Enter);
            // Evaluated after the enter triggers, so a variable changed by a trigger handler
            // already counts for this condition.
            connectionIndex = EvaluatedOutput(*target, mode);
            continue;
        case DialogueNodeType::Layout:
            playState_ = DialoguePlayState::AtNavigationNode;
            if (!find) FireTriggers(*target, AccessoryEventType::Enter);
            connectionIndex = 0;
            continue;
        case DialogueNodeType::Note:
            // A Note that holds content leaves the switch and is entered like a text; any other is
            // parsed in passing and left by output 0.
            if (target->isContentNode()) break;
            playState_ = DialoguePlayState::AtNavigationNode;
            if (!find && !(mode == RunMode::RunAsSetup && target->overlay == GUINodeOverlay::RedBars)) {
                ParseNoteNode(*target);
                FireTriggers(*target, AccessoryEventType::Enter);
            }
            connectionIndex = 0;
            continue;
        case DialogueNodeType::JumpToDialogue: {
            // A jump node is never the current node after this point. It waits in jumpRest_, and
            // the emptied current_ is what sends Next there.
            current_ = nullptr;
            if (find) return target;
            jumpRest_ = target;
            EnterContentNode(*target, mode);
            const LoquentOptions* o = Options();
            const bool autoJump = o && o->dialogueNextBehaviourAtJumpTo ==
                                           DialogueNextBehaviourAtJumpTo::AutoJumpToTargetDialogueNode;
            // The last test makes sure that no handler of the events just raised has already
            // followed the jump or restarted the walk.
            if (mode == RunMode::Default && autoJump && jumpRest_ == target) {
                const JumpToDialogueData data = target->GetJumpToDialogueData();
                // The walk jumps on by itself only when the target is loaded. Otherwise it stops
                // at the jump node and hands it back, leaving the caller to load the dialogue and
                // call Next.
                if (data.dialogueGuid && ResolveDialogue(*data.dialogueGuid)) {
                    jumpRest_ = nullptr;
                    return FollowJump(*target);
                }
            }
            return target;
        }
        case DialogueNodeType::Text:
        case DialogueNodeType::Choice:
        case DialogueNodeType::Pause:
        case DialogueNodeType::Item:
            break;
        default:
            return nullptr; // None, Entry or a type this engine does not know: the walk stops here
        }
        if (!find) EnterContentNode(*target, mode);
        return target;
    }
}

// The state is emptied before any event is raised, so a handler finds an ended walk and may start
// a new one. Afterwards the flow decides whether a calling dialogue resumes.
const DialogueNode* DialogueRunner::EndWalk(RunMode mode) {
    const DialogueNode* left = current_;
    playState_ = DialoguePlayState::None;
    current_ = nullptr;
    jumpRest_ = nullptr;
    if (mode == RunMode::RunAsSetup && left) ExitNode(*left);
    if (mode == RunMode::Default) {
        // The walk may end at a navigation node, which listeners were never told about; the steps
        // name the last content node entered, if there is one.
        const DialogueNode* named = history_.empty() ? left : history_.back().node;
        RaiseStep(DialogueNodeStepType::Exit, named);
        RaiseStep(DialogueNodeStepType::End, named);
        // A step handler may have made the node current again; then it stays entered.
        if (left && current_ != left) ExitNode(*left);
    }
    return ReturnToCaller();
}

// The conversation goes back only when FlowEnd yields a place to return to; otherwise null ends
// it.
const DialogueNode* DialogueRunner::ReturnToCaller() {
    std::optional<JumpBack> back = FlowEnd();
    if (!back) return nullptr;
    // The shared pointer is held for the rest of the method because jumpNode points into that
    // dialogue.
    const std::shared_ptr<const Dialogue> caller = ResolveDialogue(back->dialogueGuid);
    const DialogueNode* jumpNode = caller ? caller->GetNodeByGuid(back->jumpNodeGuid) : nullptr;
    if (!jumpNode || jumpNode->nodeConnectionsGuids.empty()) {
        Loqlogger::IntLogWarning("Flow.End",
                                 fmt::format("The dialogue to return to ({}, jump node {}) is not loaded any "
                                             "more; the conversation ends here",
                                             Text::Excerpt(back->dialogueGuid, 40),
                                             Text::Excerpt(back->jumpNodeGuid, 40)));
        return nullptr;
    }
    // The calling dialogue resumes after its jump node.
    return StartWalk(caller, std::string(jumpNode->nodeConnectionsGuids[0]), false, RunMode::Default, false);
}

// RecordHop sees each jump before it is followed and can refuse it, which stops the walk.
const DialogueNode* DialogueRunner::FollowJump(const DialogueNode& jumpNode) {
    if (!RecordHop(jumpNode)) return StopWalk();
    const JumpToDialogueData data = jumpNode.GetJumpToDialogueData();
    std::shared_ptr<const Dialogue> target =
        data.dialogueGuid ? ResolveDialogue(*data.dialogueGuid) : nullptr;
    if (!target) {
        if (data.dialogueGuid)
            Loqlogger::IntLogWarning(NextSender(dialogue_.get()),
                                     fmt::format("The jump's target dialogue ({}) is not loaded (jump {})",
                                                 Text::Excerpt(*data.dialogueGuid, 40), NodeName(jumpNode)));
        // Nowhere to go: the conversation returns to whoever called it, or ends.
        return ReturnToCaller();
    }
    // A jump that names no node passes an empty GUID, which StartWalk takes as the entry node.
    return StartWalk(target, data.nodeGuid.value_or(std::string()), false, RunMode::Default, false);
}

const DialogueNode* DialogueRunner::ForceFlowEnd() {
    // Returning may put another dialogue into dialogue_ while a caller further up is still using
    // nodes of this one.
    const std::shared_ptr<const Dialogue> keep = dialogue_;
    return ReturnToCaller();
}

// Plays the dialogue once from each node that no other node leads to, gathering the variable
// changes of all these runs into one summary.
void DialogueRunner::RunAsSetup(bool resetLocalData, bool dispatchOnVarsChangedEvent) {
    const std::shared_ptr<const Dialogue> d = dialogue_;
    if (!d) return;
    if (resetLocalData) d->ResetLocalData();
    setupMode_ = true;
    summary_.Clear();
    // The views point into the dialogue's own strings, which d keeps alive. A link from a node to
    // itself is left out, so a node reached only by its own link still counts as a root.
    std::unordered_set<std::string_view> children;
    for (const DialogueNode& n : d->nodes())
        for (std::string_view out : n.nodeConnectionsGuids)
            if (out != n.guid) children.insert(out);
    for (const DialogueNode& root : d->nodes()) {
        if (children.count(root.guid)) continue;
        // The start returns the first content node, and the loop goes on from there. Text and
        // Choice evaluate to output 0, so only the first option of a choice is followed. A jump
        // node empties current_, which ends this root's run.
        const DialogueNode* r = StartWalk(d, root.guid, false, RunMode::RunAsSetup, false);
        while (r && current_)
            r = Advance(EvaluatedOutput(*current_, RunMode::RunAsSetup), RunMode::RunAsSetup);
    }
    // TakeChoice holds back its report while this is set. The gathered changes are finalized once
    // below, so listeners don't get one event for each choice.
    setupMode_ = false;
    ScriptScope scope = BaseScope(d.get(), nullptr);
    scope.summary = &summary_;
    scope.FinalizeChanges(dispatchOnVarsChangedEvent);
}

// ---- navigation outputs

int DialogueRunner::EvaluatedOutput(const DialogueNode& node, RunMode mode) {
    if (node.type == DialogueNodeType::Condition || node.type == DialogueNodeType::MultiCondition)
        playState_ = DialoguePlayState::AtNavigationNode;
    // A jump leads to another dialogue and has no output to advance through; its output 0 is for
    // the way back.
    if (node.type == DialogueNodeType::JumpToDialogue || node.type == DialogueNodeType::None) return -1;
    const Dialogue& d = node.dialogue ? *node.dialogue : *dialogue_;
    // Only an ordinary run records a smart pick. A dry run predicts the next visit instead, and a
    // setup run does neither.
    return NavigationOutput(d, node, mode == RunMode::Find, mode == RunMode::Default);
}

// ---- entering and leaving nodes

void DialogueRunner::EnterContentNode(const DialogueNode& node, RunMode mode) {
    // The order matters to listeners: Exit of the previous node, new contents, enter triggers,
    // Start if the walk is beginning, then Enter. The history entry is added before Enter, so a
    // handler finds this node last in it.
    if (mode == RunMode::RunAsSetup && node.overlay == GUINodeOverlay::RedBars) return;
    if (node.type != DialogueNodeType::JumpToDialogue) hops_.clear(); // a line: jumps may come round again
    const bool raise = mode == RunMode::Default;
    // Raised while the previous node's contents are still stored, so a listener can read them. A
    // start skips it, since no node of this walk has been entered yet.
    if (raise && !starting_ && !history_.empty()) RaiseStep(DialogueNodeStepType::Exit, history_.back().node);
    if (node.isTextContentNode()) {
        StoreParsedContents(node, false);
    } else {
        // A node without text still becomes the owner of the now empty contents, so those of the
        // previous node can't be taken for its own.
        parsedContents_.clear();
        contentsNode_ = &node;
        contentsVariant_ = -1;
    }
    FireTriggers(node, AccessoryEventType::Enter);
    if (raise && starting_) RaiseStep(DialogueNodeStepType::Start, &node);
    if (raise) history_.push_back({&node, std::nullopt});
    switch (node.type) {
    case DialogueNodeType::Text:
    case DialogueNodeType::Item:
        playState_ = node.type == DialogueNodeType::Text ? DialoguePlayState::AtTextNode
                                                         : DialoguePlayState::AtItemNode;
        // A Choice has no text recorded here; TakeChoice adds the text of the option once it is
        // known.
        if (raise && !parsedContents_.empty()) history_.back().parsedText = parsedContents_[0].parsedText;
        break;
    case DialogueNodeType::Choice:
        playState_ = DialoguePlayState::AtChoiceNode;
        break;
    case DialogueNodeType::Note:
        playState_ = DialoguePlayState::AtNoteNode;
        break;
    case DialogueNodeType::Pause:
        playState_ = DialoguePlayState::AtPauseNode;
        break;
    case DialogueNodeType::JumpToDialogue: {
        playState_ = DialoguePlayState::None;
        // Where the jump goes, and whether it comes back (its output 0 is connected).
        const JumpToDialogueData data = node.GetJumpToDialogueData();
        if (data.dialogueGuid) {
            expectedJumpToDialogueGuid_ = *data.dialogueGuid;
            const bool hasReturn =
                !node.nodeConnectionsGuids.empty() && !node.nodeConnectionsGuids[0].empty();
            // Without a connected output the older mark is removed as well; otherwise the end of
            // the target dialogue could return to an earlier jump.
            if (hasReturn)
                markedJump_ = JumpBack{dialogue_->guid(), std::string(node.guid)};
            else
                markedJump_.reset();
        }
        // Leaving for another dialogue counts as the end of this one, so a jump raises End where
        // other nodes raise Enter.
        if (raise) RaiseStep(DialogueNodeStepType::End, &node);
        return;
    }
    default:
        break;
    }
    if (raise) RaiseStep(DialogueNodeStepType::Enter, &node);
}

// The triggers fire first, while the contents can still be read. The contents are then cleared
// only if they belong to this node, because a handler may have entered another one.
void DialogueRunner::ExitNode(const DialogueNode& node) {
    FireTriggers(node, AccessoryEventType::Exit);
    if (contentsNode_ == &node) {
        parsedContents_.clear();
        contentsNode_ = nullptr;
        contentsVariant_ = -1;
    }
}

// Index is the output taken, and it also picks the recorded text and the statements stored for
// that option when the choice was listed.
void DialogueRunner::TakeChoice(const DialogueNode& node, int index, RunMode mode) {
    if (mode == RunMode::Default && !history_.empty())
        history_.back().parsedText = nodeData_.GetParsedText(index);
    ScriptScope scope = MakeScope(node, false);
    // Applied once and then cleared, so the statements of this listing can't run again at a later
    // choice.
    nodeData_.ApplyStoredStatements(index, scope);
    nodeData_.Clear();
    if (!setupMode_) scope.FinalizeChanges(true);
    const Dialogue* d = node.dialogue ? node.dialogue : dialogue_.get();
    LocalDataStore::NodeLocalData::SetSelectedState(d->guid(), node.guid, index, true);
}

// The dialogue is held because a handler may replace dialogue_ before the second dispatch, which
// still needs the old one.
void DialogueRunner::RaiseStep(DialogueNodeStepType step, const DialogueNode* node) {
    const std::shared_ptr<const Dialogue> d = dialogue_;
    if (!d) return;
    if (Loqlogger::enabledAndVerbose()) {
        if (node && (step == DialogueNodeStepType::Enter || step == DialogueNodeStepType::Exit)) {
            const std::string sender = fmt::format("DialogueNode.{} [{}]", StepName(step), d->title());
            if (step == DialogueNodeStepType::Enter) {
                // The text is logged only if the stored contents belong to this node; otherwise
                // they would show another node's line.
                const NodeContentInfo* first =
                    contentsNode_ == node && !parsedContents_.empty() ? &parsedContents_[0] : nullptr;
                Loqlogger::IntLogVerbose(
                    sender, fmt::format("<b>{}</b>, playState: {}, customId: \"{}\", mood: \"{}\", "
                                        "audioClip: \"{}\", text[0]: \"{}\"",
                                        NodeTypeName(node->type), PlayStateName(playState_), node->customId,
                                        first ? MoodManager::Name(first->mood) : "", node->audioClip,
                                        first && first->parsedText ? *first->parsedText : ""));
            } else {
                Loqlogger::IntLogVerbose(
                    sender, fmt::format("<b>{}</b>, playState: {}, customId: \"{}\", audioClip: \"{}\"",
                                        NodeTypeName(node->type), PlayStateName(playState_), node->customId,
                                        node->audioClip));
            }
        } else {
            Loqlogger::IntLogVerbose(fmt::format("Dialogue.{} [{}]", StepName(step), d->title()),
                                     fmt::format("playState: {}", PlayStateName(playState_)));
        }
    }
    // Placed after the logging, so a silenced walk can still be followed in the verbose log.
    if (disableStepEvents) {
        if (Loqlogger::enabledAndVerbose())
            Loqlogger::IntLogVerbose("- Dialogue.DispatchDialogueStep", "Step Events Disabled");
        return;
    }
    // Listeners of all dialogues hear the step before those of this runner.
    LoquentNotifier::DispatchOnDialogueStep(step, *d, node);
    OnDialogueStep.Raise(step, *d, node);
}

// ---- node helpers

bool DialogueRunner::HasNext(const DialogueNode& node, bool lookForContentNodesOnly) {
    if (!lookForContentNodesOnly)
        return !node.nodeConnectionsGuids.empty() && !node.nodeConnectionsGuids[0].empty();
    if (!node.dialogue) return false;
    return FindFrom(*node.dialogue, &node, NavigationOutput(*node.dialogue, node, true, false)) != nullptr;
}

// Connections are stored only on the node they leave, so finding a parent means searching the
// outputs of the other nodes. A link from the node to itself doesn't count.
bool DialogueRunner::HasParent(const DialogueNode& node) {
    if (!node.dialogue) return false;
    for (const DialogueNode& other : node.dialogue->nodes()) {
        if (other.guid == node.guid) continue;
        for (std::string_view out : other.nodeConnectionsGuids)
            if (out == node.guid) return true;
    }
    return false;
}

const DialogueNode* DialogueRunner::StartDialogueFromHere(const DialogueNode& node) {
    // The node holds only a plain pointer to its dialogue; looking it up by GUID gives a shared
    // one that the walk can keep, or null if it is no longer loaded.
    std::shared_ptr<const Dialogue> d = node.dialogue ? ResolveDialogue(node.dialogue->guid()) : nullptr;
    if (!d) return nullptr;
    return Staged(d).Start(d, std::string(node.guid), false);
}

} // namespace KX::Loquent
