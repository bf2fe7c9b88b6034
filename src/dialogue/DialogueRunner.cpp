// The node-graph runner. Sections: names and helpers; texts and choices of a node; walking;
// navigation outputs; entering and leaving nodes; dry runs; history; flow; engine hooks.
#include "dialogue/DialogueRunner.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "dialogue/Dialogue.h"
#include "dialogue/FileManager.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentNotifier.h"
#include "dialogue/LoquentUtils.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/Text.h"
#include "dialogue/parser/SPParser.h"
#include "dialogue/parser/ScriptScope.h"

namespace KX::Loquent {
namespace {

// ---- names and helpers

std::string_view NodeTypeName(DialogueNodeType t) {
    static constexpr std::string_view names[] = {"None",   "Entry", "Text",  "Choice", "Condition",      "Random", "JumpToDialogue",
                                                 "Note",   "Pause", "Item",  "Switch", "MultiCondition", "Layout"};
    const auto i = static_cast<std::size_t>(t);
    return i < std::size(names) ? names[i] : "Unknown";
}

std::string_view PlayStateName(DialoguePlayState s) {
    static constexpr std::string_view names[] = {"None",       "AtNavigationNode", "AtTextNode", "AtChoiceNode",
                                                 "AtItemNode", "AtPauseNode",      "AtNoteNode"};
    const auto i = static_cast<std::size_t>(s);
    return i < std::size(names) ? names[i] : "Unknown";
}

std::string_view StepName(DialogueNodeStepType s) {
    switch (s) {
    case DialogueNodeStepType::Start: return "Start";
    case DialogueNodeStepType::Enter: return "Enter";
    case DialogueNodeStepType::Exit: return "Exit";
    case DialogueNodeStepType::End: return "End";
    }
    return "";
}

std::string NextSender(const Dialogue* d) { return fmt::format("Dialogue.Next (\"{}\")", d ? d->title() : ""); }

bool IsNavigation(DialogueNodeType t) {
    return t == DialogueNodeType::Condition || t == DialogueNodeType::MultiCondition || t == DialogueNodeType::Random ||
           t == DialogueNodeType::Switch;
}

// A graph whose navigation nodes form a loop would otherwise walk for ever. A legitimate loop
// (a switch that counts its way out) passes each node a few times, far below this.
std::size_t NavigationLimit(const Dialogue& d) { return 64 * (d.nodes().size() + 1) + 1000; }

const LoquentOptions* Options() {
    const LoquentData* data = LoquentData::I();
    return data ? &data->options : nullptr;
}

RandomBehaviour ProjectRandomBehaviour() {
    const LoquentData* data = LoquentData::I();
    return data ? data->randomBehaviour : RandomBehaviour::Random;
}

bool UsesSmartPick(int elements) {
    const RandomBehaviour b = ProjectRandomBehaviour();
    return b == RandomBehaviour::Smart || (b == RandomBehaviour::Clever && elements > 2);
}

// The change summary is only read by the variables-changed listeners and the verbose log; with
// neither, evaluations skip building it.
bool ChangesWanted() { return LoquentNotifier::OnVarsChanged().Count() > 0 || Loqlogger::enabledAndVerbose(); }

ScriptScope BaseScope(const Dialogue* dialogue, const DialogueNode* node) {
    ScriptScope s;
    const LoquentData* data = LoquentData::I();
    s.record = data && data->vars ? data->vars.get() : nullptr;
    if (data) s.charsToRemove = data->options.charsToRemove;
    s.locals = dialogue ? &dialogue->localVars() : nullptr;
    s.node = node;
    return s;
}

void FireTriggers(const DialogueNode& node, AccessoryEventType eventType) {
    if (!node.hasTriggers()) return;
    for (const DialogueNodeAccessory::Trigger& t : node.accessory[0].triggers)
        if (t.eventType == eventType) LoquentNotifier::DispatchOnDetailedTrigger(node, t.type, t.text);
}

// Evaluated output of a navigation node (Find mode when `find`): which output the walk takes.
int NavigationOutput(const Dialogue& d, const DialogueNode& node, bool find, bool record) {
    const int outputs = static_cast<int>(node.nodeConnectionsGuids.size());
    switch (node.type) {
    case DialogueNodeType::Condition: {
        if (node.texts.empty()) return 1;
        ScriptScope scope = BaseScope(&d, &node);
        const bool any = node.dataStr == "3";
        bool result = false;
        for (std::string_view text : node.texts) {
            result = SPParser::EvaluateAsSingleCondition(scope, text);
            if (any == result) break; // OR stops at the first that holds, AND at the first that fails
        }
        return result ? 1 : 0;
    }
    case DialogueNodeType::MultiCondition: {
        ScriptScope scope = BaseScope(&d, &node);
        for (std::size_t i = 0; i < node.texts.size(); ++i)
            if (SPParser::EvaluateAsSingleCondition(scope, node.texts[i])) return static_cast<int>(i);
        return outputs - 1;
    }
    case DialogueNodeType::Random: return LoquentUtils::Random::Range(0, outputs);
    case DialogueNodeType::Switch: {
        const int c = node.count() + (find ? 1 : 0); // a dry run predicts the visit it does not count
        const int n = c >= 2 ? c - 1 : 0;
        if (node.dataStr == "2") {
            if (UsesSmartPick(outputs))
                return LocalDataStore::NodeLocalData::GetSetSmartRandomTextIndex(d.guid(), node.guid, outputs, record);
            return LoquentUtils::Random::Range(0, outputs);
        }
        if (node.dataStr == "1") return outputs > 0 ? n % outputs : n;
        return std::min(n, outputs - 1);
    }
    case DialogueNodeType::Entry:
    case DialogueNodeType::Text:
    case DialogueNodeType::Choice:
    case DialogueNodeType::Note:
    case DialogueNodeType::Pause:
    case DialogueNodeType::Item:
    case DialogueNodeType::Layout: return 0;
    default: return -1;
    }
}

// The walk of a dry run: nothing is counted, parsed, triggered or recorded.
const DialogueNode* FindFrom(const Dialogue& d, const DialogueNode* node, int output) {
    const std::size_t limit = NavigationLimit(d);
    for (std::size_t steps = 0; node; ++steps) {
        if (steps > limit) {
            Loqlogger::IntLogError(NextSender(&d), "The walk passes navigation nodes in a loop and never reaches content");
            return nullptr;
        }
        const int outputs = static_cast<int>(node->nodeConnectionsGuids.size());
        if (output < 0 || output >= outputs) {
            Loqlogger::IntLogError(NextSender(&d), fmt::format("ConnectionIndex {} is out of range (total connections for "
                                                               "this node: {})",
                                                               output, outputs));
            return nullptr;
        }
        const std::string_view guid = node->nodeConnectionsGuids[static_cast<std::size_t>(output)];
        if (guid.empty()) return nullptr;
        const DialogueNode* target = d.GetNodeByGuid(guid);
        if (!target) return nullptr;
        if (target->type == DialogueNodeType::None || target->type == DialogueNodeType::Entry) return nullptr;
        if (target->isContentNode()) return target;
        if (IsNavigation(target->type)) output = NavigationOutput(d, *target, true, false);
        else if (target->type == DialogueNodeType::Layout || target->type == DialogueNodeType::Note) output = 0;
        else return nullptr;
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
    static std::unordered_map<std::string, std::unique_ptr<DialogueRunner>> staged;
    return staged;
}
unsigned& FlowEpoch() {
    static unsigned epoch = 1;
    return epoch;
}

} // namespace

// ---- construction

DialogueRunner::DialogueRunner(std::shared_ptr<const Dialogue> dialogue)
    : dialogue_(std::move(dialogue)), flowEpoch_(FlowEpoch()) {
    Runners().push_back(this);
}

DialogueRunner::~DialogueRunner() { std::erase(Runners(), this); }

// ---- texts and choices of a node

ScriptScope DialogueRunner::MakeScope(const DialogueNode& node, bool recording) {
    ScriptScope s = BaseScope(node.dialogue ? node.dialogue : dialogue_.get(), &node);
    s.summary = ChangesWanted() ? &summary_ : nullptr;
    s.setupMode = setupMode_;
    s.recorder = recording ? &nodeData_ : nullptr;
    return s;
}

bool DialogueRunner::HasChoiceAlreadyBeenSelected(const DialogueNode& node, int textIndex) {
    if (node.type != DialogueNodeType::Choice) return false;
    if (!node.dialogue) {
        Loqlogger::IntLogWarning("DialogueNode.ChoiceHasAlreadyBeenSelected",
                                 "Can't evaluate selection state for Choices of dialogues that have never been loaded. "
                                 "Returning FALSE");
        return false;
    }
    return LocalDataStore::NodeLocalData::GetSelectedState(node.dialogue->guid(), node.guid, textIndex);
}

namespace {
// The variant a node shows at its current count: first visit 0, second 1, ...
int VariantIndex(const DialogueNode& node, StringParserMode parseMode) {
    const int size = static_cast<int>(node.texts.size());
    const int c = node.count();
    const int n = c >= 2 ? c - 1 : 0;
    if (node.dataStr == "1") return n % size;
    if (node.dataStr == "2") {
        if (UsesSmartPick(size) && node.dialogue)
            return LocalDataStore::NodeLocalData::GetSetSmartRandomTextIndex(node.dialogue->guid(), node.guid, size,
                                                                             parseMode != StringParserMode::IgnoreAssignments);
        return LoquentUtils::Random::Range(0, size);
    }
    return std::min(n, size - 1);
}
} // namespace

NodeContentInfo DialogueRunner::GetContent(const DialogueNode& node, int txtIndex, StringParserMode parseMode,
                                           bool increaseCount) {
    if (forceIgnoreAssignments_) {
        if (parseMode == StringParserMode::IgnoreConditions)
            Loqlogger::IntLogWarning("DialogueNode.GetParsedText",
                                     "DEVELOPER NOTE: Ignoring assignments because of forceIgnoreAssignments but parseMode "
                                     "was IgnoreConditions: check to see why");
        parseMode = StringParserMode::IgnoreAssignments;
    }
    if (increaseCount && !skipNodeCounting_) node.SetCount(node.count() + 1);
    const int size = static_cast<int>(node.texts.size());
    if (size == 0) return {};
    // The node this walk rests on answers with what it shows; the stored record belongs to the
    // variant shown (or to each choice), and any other variant is parsed afresh.
    if (contentsNode_ == &node && !parsedContents_.empty()) {
        if (node.type == DialogueNodeType::Choice) {
            if (txtIndex >= 0 && txtIndex < static_cast<int>(parsedContents_.size()))
                return parsedContents_[static_cast<std::size_t>(txtIndex)];
        } else if (txtIndex < 0 || txtIndex == contentsVariant_) {
            return parsedContents_[0];
        }
    }
    const int index = txtIndex < 0 ? VariantIndex(node, parseMode) : txtIndex;
    if (index >= size) return {};
    ScriptScope scope = MakeScope(node, false);
    const std::string_view text = node.texts[static_cast<std::size_t>(index)];
    return NodeContentInfo(&node, text, SPParser::Evaluate(scope, text, parseMode));
}

NodeContentInfo DialogueRunner::ReadContent(const DialogueNode& node, int txtIndex, StringParserMode parseMode,
                                            bool increaseCount) {
    if (increaseCount) node.SetCount(node.count() + 1);
    const int size = static_cast<int>(node.texts.size());
    if (size == 0) return {};
    const int index = txtIndex < 0 ? VariantIndex(node, parseMode) : txtIndex;
    if (index >= size) return {};
    ChangedVarsSummary summary;
    ScriptScope scope = BaseScope(node.dialogue, &node);
    scope.summary = ChangesWanted() ? &summary : nullptr;
    const std::string_view text = node.texts[static_cast<std::size_t>(index)];
    return NodeContentInfo(&node, text, SPParser::Evaluate(scope, text, parseMode));
}

void DialogueRunner::FilterAvailableChoiceList(const DialogueNode& node, bool reload) {
    const LoquentData* data = LoquentData::I();
    const ChoiceMode choiceMode = data ? data->choiceMode : ChoiceMode::KeepSelectedChoices;
    const int maximum = data ? data->maxChoicesToReturn : 0;
    const std::size_t n = node.texts.size();
    if (!reload) nodeData_.Clear();
    std::vector<char> offered(n, 0);
    std::vector<char> prioritized(n, 0);
    std::vector<std::pair<std::size_t, int>> showIfN;
    std::vector<NodeContentInfo> records(n);
    int count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!reload) nodeData_.currTxtIndex = static_cast<int>(i);
        const std::string_view source = node.texts[i];
        const ChoiceTag tag = ChoiceTags::FindChoiceTag(Text::Trim(source));
        // Listed with assignments held back: they are recorded for choice i and run when it is taken.
        ScriptScope scope = MakeScope(node, !reload);
        std::string parsed = SPParser::Evaluate(scope, ChoiceTags::RemoveChoiceTag(source), StringParserMode::IgnoreAssignments);
        if (!reload) nodeData_.TryAddParsedText(parsed);
        records[i] = NodeContentInfo(&node, source, std::move(parsed));
        const bool empty = !records[i].parsedText || Text::IsBlank(*records[i].parsedText);
        const bool taken = HasChoiceAlreadyBeenSelected(node, static_cast<int>(i));
        bool show = false;
        if (IsShowIfN(tag)) {
            if (!empty) showIfN.emplace_back(i, ShowIfNCount(tag));
        } else if (tag == ChoiceTag::None || tag == ChoiceTag::Prioritized) {
            show = !empty && !(taken && choiceMode == ChoiceMode::AutoRemoveSelectedChoices);
        } else if (tag == ChoiceTag::AlwaysKeep || tag == ChoiceTag::PrioritizedAndAlwaysKeep) {
            show = !empty;
        } else {
            show = !empty && !taken;
        }
        if (show) {
            offered[i] = 1;
            prioritized[i] = IsPrioritized(tag) ? 1 : 0;
            ++count;
        }
    }
    if (maximum > 0 && count > maximum) {
        int excess = count - maximum;
        // Withdrawn from the end: first what is not prioritised, then anything.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t k = n; k-- > 0 && excess > 0;) {
                if (!offered[k] || (pass == 0 && prioritized[k])) continue;
                offered[k] = 0;
                --excess;
            }
        }
        count = maximum;
    }
    int room = maximum > 0 ? maximum - count : 9999999;
    for (const auto& [i, wanted] : showIfN) {
        if (room <= 0) break;
        if (wanted != count) continue; // every show-if choice compares with the same count
        offered[i] = 1;
        --room;
    }
    parsedContents_.clear();
    for (std::size_t i = 0; i < n; ++i) parsedContents_.push_back(offered[i] ? std::move(records[i]) : NodeContentInfo{});
}

void DialogueRunner::StoreParsedContents(const DialogueNode& node, bool reload) {
    if (node.type == DialogueNodeType::Choice) {
        FilterAvailableChoiceList(node, reload);
        contentsNode_ = &node;
        contentsVariant_ = -1;
        return;
    }
    const int size = static_cast<int>(node.texts.size());
    if (size == 0) {
        parsedContents_.assign(1, NodeContentInfo{});
        contentsNode_ = &node;
        contentsVariant_ = -1;
        return;
    }
    // A reload keeps the variant that is shown; a first entry picks it by the count.
    const StringParserMode mode = reload || forceIgnoreAssignments_ ? StringParserMode::IgnoreAssignments
                                                                    : StringParserMode::Default;
    const int index = reload && contentsNode_ == &node && contentsVariant_ >= 0 ? contentsVariant_ : VariantIndex(node, mode);
    contentsNode_ = nullptr;
    parsedContents_.clear();
    ScriptScope scope = MakeScope(node, false);
    const std::string_view text = node.texts[static_cast<std::size_t>(index)];
    parsedContents_.push_back(NodeContentInfo(&node, text, SPParser::Evaluate(scope, text, mode)));
    contentsNode_ = &node;
    contentsVariant_ = index;
}

void DialogueRunner::ReloadParsedContents() {
    if (!contentsNode_ || !contentsNode_->isTextContentNode()) return;
    auto keep = dialogue_;
    StoreParsedContents(*contentsNode_, true);
}

void DialogueRunner::ReloadAllParsedContents() {
    // A copy: evaluating a text may create or end walks.
    const std::vector<DialogueRunner*> walks = Runners();
    for (DialogueRunner* r : walks)
        if (std::find(Runners().begin(), Runners().end(), r) != Runners().end()) r->ReloadParsedContents();
}

const NodeContentInfo* DialogueRunner::StoredContent(const DialogueNode& node, int txtIndex) {
    for (const DialogueRunner* r : Runners()) {
        if (r->contentsNode_ != &node || r->parsedContents_.empty()) continue;
        if (node.type == DialogueNodeType::Choice) {
            if (txtIndex >= 0 && txtIndex < static_cast<int>(r->parsedContents_.size()))
                return &r->parsedContents_[static_cast<std::size_t>(txtIndex)];
        } else if (txtIndex < 0 || txtIndex == r->contentsVariant_) {
            return &r->parsedContents_[0];
        }
    }
    return nullptr;
}

void DialogueRunner::ParseNoteNode(const DialogueNode& node) {
    if (node.texts.empty()) return;
    const int index = VariantIndex(node, StringParserMode::Default);
    ScriptScope scope = MakeScope(node, false);
    SPParser::Evaluate(scope, node.texts[static_cast<std::size_t>(index)],
                       forceIgnoreAssignments_ ? StringParserMode::IgnoreAssignments : StringParserMode::Default);
}

// ---- walking

void DialogueRunner::LowerStartFlags() {
    starting_ = false;
    skipNodeCounting_ = false;
    forceIgnoreAssignments_ = false;
}

const DialogueNode* DialogueRunner::Start(std::string_view fromNodeGuid, bool resetLocalData) {
    return StartWalk(dialogue_, fromNodeGuid, resetLocalData, RunMode::Default, false);
}

const DialogueNode* DialogueRunner::Start(std::shared_ptr<const Dialogue> dialogue, std::string_view fromNodeGuid,
                                          bool resetLocalData) {
    return StartWalk(std::move(dialogue), fromNodeGuid, resetLocalData, RunMode::Default, false);
}

const DialogueNode* DialogueRunner::Continue(std::string_view fromNodeGuid) {
    return StartWalk(dialogue_, fromNodeGuid, false, RunMode::Default, true);
}

const DialogueNode* DialogueRunner::StartWalk(std::shared_ptr<const Dialogue> d, std::string_view fromNodeGuid,
                                              bool resetLocalData, RunMode mode, bool isContinue) {
    if (!d) {
        Loqlogger::IntLogWarning("Dialogue.Start", "There is no dialogue to start");
        return nullptr;
    }
    const std::shared_ptr<const Dialogue> keepOld = dialogue_; // nodes of either may still be on the stack
    const std::string from(fromNodeGuid);                       // may view the old dialogue's strings
    if (resetLocalData) d->ResetLocalData();
    skipNodeCounting_ = isContinue;
    forceIgnoreAssignments_ = isContinue;
    FlowStart(*d);
    dialogue_ = d;
    starting_ = true;
    playState_ = DialoguePlayState::AtNavigationNode;
    current_ = nullptr;
    jumpRest_ = nullptr;
    if (mode == RunMode::Default) {
        history_.clear();
        hasHistory_ = true;
    }
    // Recordings belong to one choice listing; a new start begins without any.
    nodeData_.Clear();
    parsedContents_.clear();
    contentsNode_ = nullptr;

    const DialogueNode* node = nullptr;
    if (from.empty()) {
        node = &d->entryNode();
        if (!skipNodeCounting_) node->SetCount(node->count() + 1);
    } else {
        node = d->GetNodeByGuid(from);
        if (!node) {
            Loqlogger::IntLogError(fmt::format("Dialogue.Start (\"{}\", fromNodeGuid: {})", d->title(), from),
                                   "Node GUID not found");
            LowerStartFlags();
            playState_ = DialoguePlayState::None;
            return nullptr;
        }
        if (!skipNodeCounting_) node->SetCount(node->count() + 1);
        if (node->isContentNode()) {
            currentContentNode_ = node;
            current_ = node;
            EnterContentNode(*node, mode);
            if (node->type == DialogueNodeType::JumpToDialogue && current_ == node) {
                current_ = nullptr;
                jumpRest_ = node;
            }
            LowerStartFlags();
            return node;
        }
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
    LowerStartFlags();
    return result;
}

const DialogueNode* DialogueRunner::Next(int connectionIndex, RunMode mode) {
    const std::shared_ptr<const Dialogue> keep = dialogue_;
    if (!current_) {
        // A walk that stopped at a jump node goes on into the jump's target.
        if (jumpRest_ && mode != RunMode::Find) {
            const DialogueNode* jumpNode = jumpRest_;
            jumpRest_ = nullptr;
            return FollowJump(*jumpNode);
        }
        const LoquentOptions* o = Options();
        if (dialogue_ && o &&
            o->dialogueNextBehaviourWithNullNode == DialogueNextBehaviourWithNullNode::RestartDialogueAndReturnFirstNode) {
            Loqlogger::IntLog(NextSender(dialogue_.get()), "CurrentNode is NULL, calling Start instead");
            return StartWalk(dialogue_, {}, false, RunMode::Default, false);
        }
        Loqlogger::IntLog(NextSender(dialogue_.get()), "CurrentNode is NULL, exiting and returning a NULL node");
        return nullptr;
    }
    return Advance(connectionIndex, mode);
}

const DialogueNode* DialogueRunner::Advance(int connectionIndex, RunMode mode) {
    const std::shared_ptr<const Dialogue> keep = dialogue_;
    const bool find = mode == RunMode::Find;
    const std::size_t limit = NavigationLimit(*keep);
    for (std::size_t steps = 0;; ++steps) {
        const DialogueNode* node = current_;
        if (!node) return nullptr;
        if (steps > limit) {
            Loqlogger::IntLogError(NextSender(keep.get()), "The walk passes navigation nodes in a loop and never reaches content");
            current_ = nullptr;
            playState_ = DialoguePlayState::None;
            return nullptr;
        }
        const int outputs = static_cast<int>(node->nodeConnectionsGuids.size());
        // The index is checked before anything happens: a choice is taken only when the walk moves.
        if (connectionIndex < 0 || connectionIndex >= outputs) {
            Loqlogger::IntLogError(NextSender(keep.get()),
                                   fmt::format("ConnectionIndex {} is out of range (total connections for this node: {})",
                                               connectionIndex, outputs));
            return nullptr;
        }
        const std::string_view guid = node->nodeConnectionsGuids[static_cast<std::size_t>(connectionIndex)];
        if (guid.empty()) {
            if (find) return nullptr;
            if (node->type == DialogueNodeType::Choice) TakeChoice(*node, connectionIndex, mode);
            return EndWalk(mode);
        }
        const DialogueNode* target = keep->GetNodeByGuid(guid);
        if (!target) {
            if (mode == RunMode::Default) Loqlogger::IntLogError(NextSender(keep.get()), "Couldn't find node by GUID");
            return nullptr;
        }
        if (!find) {
            if (node->type == DialogueNodeType::Choice) TakeChoice(*node, connectionIndex, mode);
            ExitNode(*node);
            if (target->isContentNode()) currentContentNode_ = target;
        }
        current_ = target;
        if (!find && !skipNodeCounting_) target->SetCount(target->count() + 1);

        switch (target->type) {
        case DialogueNodeType::Condition:
        case DialogueNodeType::MultiCondition:
        case DialogueNodeType::Random:
        case DialogueNodeType::Switch:
            playState_ = DialoguePlayState::AtNavigationNode;
            if (!find) FireTriggers(*target, AccessoryEventType::Enter);
            connectionIndex = EvaluatedOutput(*target, mode);
            continue;
        case DialogueNodeType::Layout:
            playState_ = DialoguePlayState::AtNavigationNode;
            if (!find) FireTriggers(*target, AccessoryEventType::Enter);
            connectionIndex = 0;
            continue;
        case DialogueNodeType::Note:
            if (target->isContentNode()) break;
            playState_ = DialoguePlayState::AtNavigationNode;
            if (!find && !(mode == RunMode::RunAsSetup && target->overlay == GUINodeOverlay::RedBars)) {
                ParseNoteNode(*target);
                FireTriggers(*target, AccessoryEventType::Enter);
            }
            connectionIndex = 0;
            continue;
        case DialogueNodeType::JumpToDialogue: {
            current_ = nullptr;
            if (find) return target;
            jumpRest_ = target;
            EnterContentNode(*target, mode);
            const LoquentOptions* o = Options();
            const bool autoJump =
                o && o->dialogueNextBehaviourAtJumpTo == DialogueNextBehaviourAtJumpTo::AutoJumpToTargetDialogueNode;
            if (mode == RunMode::Default && autoJump && jumpRest_ == target) {
                const JumpToDialogueData data = target->GetJumpToDialogueData();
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
        case DialogueNodeType::Item: break;
        default: return nullptr; // None, Entry or a type this engine does not know: the walk stops here
        }
        if (!find) EnterContentNode(*target, mode);
        return target;
    }
}

const DialogueNode* DialogueRunner::EndWalk(RunMode mode) {
    const DialogueNode* left = current_;
    playState_ = DialoguePlayState::None;
    current_ = nullptr;
    jumpRest_ = nullptr;
    if (mode == RunMode::RunAsSetup && left) ExitNode(*left);
    if (mode == RunMode::Default) {
        const DialogueNode* named = history_.empty() ? left : history_.back().node;
        RaiseStep(DialogueNodeStepType::Exit, named);
        RaiseStep(DialogueNodeStepType::End, named);
        // A step handler may have made the node current again; then it stays entered.
        if (left && current_ != left) ExitNode(*left);
    }
    return ReturnToCaller();
}

const DialogueNode* DialogueRunner::ReturnToCaller() {
    std::optional<JumpBack> back = FlowEnd();
    if (!back) return nullptr;
    const std::shared_ptr<const Dialogue> caller = ResolveDialogue(back->dialogueGuid);
    const DialogueNode* jumpNode = caller ? caller->GetNodeByGuid(back->jumpNodeGuid) : nullptr;
    if (!jumpNode || jumpNode->nodeConnectionsGuids.empty()) {
        Loqlogger::IntLogWarning("Flow.End", fmt::format("The dialogue to return to ({}) is not loaded any more; the "
                                                         "conversation ends here",
                                                         back->dialogueGuid));
        return nullptr;
    }
    // The calling dialogue resumes after its jump node.
    return StartWalk(caller, std::string(jumpNode->nodeConnectionsGuids[0]), false, RunMode::Default, false);
}

const DialogueNode* DialogueRunner::FollowJump(const DialogueNode& jumpNode) {
    const JumpToDialogueData data = jumpNode.GetJumpToDialogueData();
    std::shared_ptr<const Dialogue> target = data.dialogueGuid ? ResolveDialogue(*data.dialogueGuid) : nullptr;
    if (!target) {
        if (data.dialogueGuid)
            Loqlogger::IntLogWarning(NextSender(dialogue_.get()),
                                     fmt::format("The jump's target dialogue ({}) is not loaded", *data.dialogueGuid));
        // Nowhere to go: the conversation returns to whoever called it, or ends.
        return ReturnToCaller();
    }
    return StartWalk(target, data.nodeGuid.value_or(std::string()), false, RunMode::Default, false);
}

const DialogueNode* DialogueRunner::ForceFlowEnd() {
    const std::shared_ptr<const Dialogue> keep = dialogue_;
    return ReturnToCaller();
}

void DialogueRunner::RunAsSetup(bool resetLocalData, bool dispatchOnVarsChangedEvent) {
    const std::shared_ptr<const Dialogue> d = dialogue_;
    if (!d) return;
    if (resetLocalData) d->ResetLocalData();
    setupMode_ = true;
    summary_.Clear();
    std::unordered_set<std::string_view> children;
    for (const DialogueNode& n : d->nodes())
        for (std::string_view out : n.nodeConnectionsGuids)
            if (out != n.guid) children.insert(out);
    for (const DialogueNode& root : d->nodes()) {
        if (children.count(root.guid)) continue;
        const DialogueNode* r = StartWalk(d, root.guid, false, RunMode::RunAsSetup, false);
        while (r && current_) r = Advance(EvaluatedOutput(*current_, RunMode::RunAsSetup), RunMode::RunAsSetup);
    }
    setupMode_ = false;
    ScriptScope scope = BaseScope(d.get(), nullptr);
    scope.summary = &summary_;
    scope.FinalizeChanges(dispatchOnVarsChangedEvent);
}

// ---- navigation outputs

int DialogueRunner::EvaluatedOutput(const DialogueNode& node, RunMode mode) {
    if (node.type == DialogueNodeType::Condition || node.type == DialogueNodeType::MultiCondition)
        playState_ = DialoguePlayState::AtNavigationNode;
    if (node.type == DialogueNodeType::JumpToDialogue || node.type == DialogueNodeType::None) return -1;
    const Dialogue& d = node.dialogue ? *node.dialogue : *dialogue_;
    return NavigationOutput(d, node, mode == RunMode::Find, mode == RunMode::Default);
}

// ---- entering and leaving nodes

void DialogueRunner::EnterContentNode(const DialogueNode& node, RunMode mode) {
    if (mode == RunMode::RunAsSetup && node.overlay == GUINodeOverlay::RedBars) return;
    const bool raise = mode == RunMode::Default;
    if (raise && !starting_ && !history_.empty()) RaiseStep(DialogueNodeStepType::Exit, history_.back().node);
    if (node.isTextContentNode()) {
        StoreParsedContents(node, false);
    } else {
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
        playState_ = node.type == DialogueNodeType::Text ? DialoguePlayState::AtTextNode : DialoguePlayState::AtItemNode;
        if (raise && !parsedContents_.empty()) history_.back().parsedText = parsedContents_[0].parsedText;
        break;
    case DialogueNodeType::Choice: playState_ = DialoguePlayState::AtChoiceNode; break;
    case DialogueNodeType::Note: playState_ = DialoguePlayState::AtNoteNode; break;
    case DialogueNodeType::Pause: playState_ = DialoguePlayState::AtPauseNode; break;
    case DialogueNodeType::JumpToDialogue: {
        playState_ = DialoguePlayState::None;
        // Where the jump goes, and whether it comes back (its output 0 is connected).
        const JumpToDialogueData data = node.GetJumpToDialogueData();
        if (data.dialogueGuid) {
            expectedJumpToDialogueGuid_ = *data.dialogueGuid;
            const bool hasReturn = !node.nodeConnectionsGuids.empty() && !node.nodeConnectionsGuids[0].empty();
            if (hasReturn) markedJump_ = JumpBack{dialogue_->guid(), std::string(node.guid)};
            else markedJump_.reset();
        }
        if (raise) RaiseStep(DialogueNodeStepType::End, &node);
        return;
    }
    default: break;
    }
    if (raise) RaiseStep(DialogueNodeStepType::Enter, &node);
}

void DialogueRunner::ExitNode(const DialogueNode& node) {
    FireTriggers(node, AccessoryEventType::Exit);
    if (contentsNode_ == &node) {
        parsedContents_.clear();
        contentsNode_ = nullptr;
        contentsVariant_ = -1;
    }
}

void DialogueRunner::TakeChoice(const DialogueNode& node, int index, RunMode mode) {
    if (mode == RunMode::Default && !history_.empty()) history_.back().parsedText = nodeData_.GetParsedText(index);
    ScriptScope scope = MakeScope(node, false);
    nodeData_.ApplyStoredStatements(index, scope);
    nodeData_.Clear();
    if (!setupMode_) scope.FinalizeChanges(true);
    const Dialogue* d = node.dialogue ? node.dialogue : dialogue_.get();
    LocalDataStore::NodeLocalData::SetSelectedState(d->guid(), node.guid, index, true);
}

void DialogueRunner::RaiseStep(DialogueNodeStepType step, const DialogueNode* node) {
    const std::shared_ptr<const Dialogue> d = dialogue_;
    if (!d) return;
    if (Loqlogger::enabledAndVerbose()) {
        if (node && (step == DialogueNodeStepType::Enter || step == DialogueNodeStepType::Exit)) {
            const std::string sender = fmt::format("DialogueNode.{} [{}]", StepName(step), d->title());
            if (step == DialogueNodeStepType::Enter) {
                const NodeContentInfo* first = contentsNode_ == node && !parsedContents_.empty() ? &parsedContents_[0] : nullptr;
                Loqlogger::IntLogVerbose(sender, fmt::format("<b>{}</b>, playState: {}, customId: \"{}\", mood: \"{}\", "
                                                             "audioClip: \"{}\", text[0]: \"{}\"",
                                                             NodeTypeName(node->type), PlayStateName(playState_), node->customId,
                                                             first ? MoodManager::Name(first->mood) : "", node->audioClip,
                                                             first && first->parsedText ? *first->parsedText : ""));
            } else {
                Loqlogger::IntLogVerbose(sender, fmt::format("<b>{}</b>, playState: {}, customId: \"{}\", audioClip: \"{}\"",
                                                             NodeTypeName(node->type), PlayStateName(playState_),
                                                             node->customId, node->audioClip));
            }
        } else {
            Loqlogger::IntLogVerbose(fmt::format("Dialogue.{} [{}]", StepName(step), d->title()),
                                     fmt::format("playState: {}", PlayStateName(playState_)));
        }
    }
    if (disableStepEvents) {
        if (Loqlogger::enabledAndVerbose()) Loqlogger::IntLogVerbose("- Dialogue.DispatchDialogueStep", "Step Events Disabled");
        return;
    }
    LoquentNotifier::DispatchOnDialogueStep(step, *d, node);
    OnDialogueStep.Raise(step, *d, node);
}

// ---- node helpers

bool DialogueRunner::HasNext(const DialogueNode& node, bool lookForContentNodesOnly) {
    if (!lookForContentNodesOnly) return !node.nodeConnectionsGuids.empty() && !node.nodeConnectionsGuids[0].empty();
    if (!node.dialogue) return false;
    return FindFrom(*node.dialogue, &node, NavigationOutput(*node.dialogue, node, true, false)) != nullptr;
}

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
    std::shared_ptr<const Dialogue> d = node.dialogue ? ResolveDialogue(node.dialogue->guid()) : nullptr;
    if (!d) return nullptr;
    return Staged(d).Start(d, std::string(node.guid), false);
}

// ---- dry runs

const DialogueNode* DialogueRunner::GetFirstContentNode(const Dialogue& d, std::string_view fromNodeGuid) {
    const DialogueNode* node = fromNodeGuid.empty() ? &d.entryNode() : d.GetNodeByGuid(fromNodeGuid);
    if (!node) {
        Loqlogger::IntLogError(fmt::format("Dialogue.GetFirstContentNode (\"{}\", fromNodeGuid: {})", d.title(), fromNodeGuid),
                               "Node GUID not found");
        return nullptr;
    }
    if (node->isContentNode()) return node;
    return FindFrom(d, node, NavigationOutput(d, *node, true, false));
}

const DialogueNode* DialogueRunner::GetNextContentNode(const DialogueNode& afterNode) const {
    const Dialogue* d = afterNode.dialogue ? afterNode.dialogue : dialogue_.get();
    if (!d) return nullptr;
    return FindFrom(*d, &afterNode, NavigationOutput(*d, afterNode, true, false));
}

const DialogueNode* DialogueRunner::PeekNext(int connectionIndex, bool traverseJumpToNodes) const {
    if (!current_ || !dialogue_) return nullptr;
    const DialogueNode* r = FindFrom(*dialogue_, current_, connectionIndex);
    std::shared_ptr<const Dialogue> hold; // keeps a looked-up target alive while it is read
    for (int hops = 0; traverseJumpToNodes && r && r->type == DialogueNodeType::JumpToDialogue && hops < 64; ++hops) {
        const JumpToDialogueData data = r->GetJumpToDialogueData();
        if (!data.dialogueGuid) break;
        std::shared_ptr<const Dialogue> target = ResolveDialogue(*data.dialogueGuid);
        if (!target) break;
        const DialogueNode* first = GetFirstContentNode(*target, data.nodeGuid.value_or(std::string()));
        if (!first || first == r) break;
        hold = std::move(target);
        r = first;
    }
    return r;
}

// ---- history

const ContentHistory* DialogueRunner::History(int playedOrder, DialogueNodeType filter) const {
    if (playedOrder > 0) {
        Loqlogger::IntLogWarning("Dialogue.History", "\"playedOrder\" parameter must be 0 or negative");
        return nullptr;
    }
    const int count = static_cast<int>(history_.size());
    if (filter == DialogueNodeType::None) {
        if (count - 1 >= -playedOrder) return &history_[static_cast<std::size_t>(count - 1 + playedOrder)];
        return nullptr;
    }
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
    if (!hasHistory_) return false;
    return History(playedOrder, filter) != nullptr;
}

void DialogueRunner::ResetHistory() {
    history_.clear();
    hasHistory_ = true;
}

// ---- flow

void DialogueRunner::CheckFlowEpoch() {
    if (flowEpoch_ == FlowEpoch()) return;
    flowEpoch_ = FlowEpoch();
    jumpBacks_.clear();
    expectedJumpToDialogueGuid_.reset();
    markedJump_.reset();
}

void DialogueRunner::FlowStart(const Dialogue& d) {
    CheckFlowEpoch();
    if (expectedJumpToDialogueGuid_ && *expectedJumpToDialogueGuid_ == d.guid()) {
        // The dialogue a jump announced: it joins this conversation, and a jump with a return
        // output is remembered to come back to.
        if (markedJump_) jumpBacks_.push_back(*markedJump_);
    } else if (!dialogue_ || dialogue_->guid() != d.guid()) {
        jumpBacks_.clear(); // another conversation
    }
    expectedJumpToDialogueGuid_.reset();
    markedJump_.reset();
    if (Loqlogger::logFlow())
        Loqlogger::IntLogVerbose(fmt::format("Flow.StartDialogue [{}]", d.title()),
                                 fmt::format("jump-backs: {}", jumpBacks_.size()));
}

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
        Loqlogger::IntLogVerbose(fmt::format("Flow.End [{}]", dialogue_ ? dialogue_->title() : ""),
                                 fmt::format("jump-backs: {}, jumpBack: {}", jumpBacks_.size(), back ? "True" : "False"));
    return back;
}

bool DialogueRunner::NeedsForJumpBack(std::string_view dialogueGuid) const {
    for (const JumpBack& j : jumpBacks_)
        if (j.dialogueGuid == dialogueGuid) return true;
    return false;
}

void DialogueRunner::ResetFlow() { ++FlowEpoch(); }

// ---- the engine's own walks

std::shared_ptr<const Dialogue> DialogueRunner::ResolveDialogue(std::string_view guid) {
    return FileManager::GetLoadedDialogueByGuid(guid);
}

DialogueRunner& DialogueRunner::Staged(const std::shared_ptr<const Dialogue>& dialogue) {
    auto& staged = StagedRunners();
    const std::string key = dialogue ? dialogue->guid() : std::string();
    auto it = staged.find(key);
    if (it == staged.end()) it = staged.emplace(key, std::make_unique<DialogueRunner>(dialogue)).first;
    return *it->second;
}

void DialogueRunner::ClearStaged() { StagedRunners().clear(); }

void DialogueRunner::ApplyLoadOptions(const Dialogue& loaded, LoadDialogueOptions options, std::string_view from) {
    std::shared_ptr<const Dialogue> d = ResolveDialogue(loaded.guid());
    if (!d) return;
    DialogueRunner& walk = Staged(d);
    switch (options) {
    case LoadDialogueOptions::AndStart: walk.Start(d, from, false); break;
    case LoadDialogueOptions::ResetLocalDataAndStart: walk.Start(d, from, true); break;
    case LoadDialogueOptions::RunAsSetup:
        walk.dialogue_ = d;
        walk.RunAsSetup(false, true);
        break;
    default: break;
    }
}

bool DialogueRunner::TakesPartInAFlow(const Dialogue& d) {
    for (const DialogueRunner* r : Runners()) {
        if (r->NeedsForJumpBack(d.guid())) return true;
        if (r->dialogue_ && r->dialogue_->guid() == d.guid() && !r->hasEnded()) return true;
    }
    return false;
}

} // namespace KX::Loquent
