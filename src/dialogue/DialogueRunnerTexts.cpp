// The node-graph runner: the texts and choices of the node a walk rests on, parsed when it is
// entered and rebuilt after a language switch.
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

// ---- texts and choices of a node

ScriptScope DialogueRunner::MakeScope(const DialogueNode& node, bool recording) {
    // The summary and the recorder are pointers into this walk, so the scope must not outlive it.
    // A recorder is attached only on request, which here means when choices are first listed.
    ScriptScope s = BaseScope(node.dialogue ? node.dialogue : dialogue_.get(), &node);
    s.summary = ChangesWanted() ? &summary_ : nullptr;
    s.setupMode = setupMode_;
    s.recorder = recording ? &nodeData_ : nullptr;
    return s;
}

bool DialogueRunner::HasChoiceAlreadyBeenSelected(const DialogueNode& node, int textIndex) {
    if (node.type != DialogueNodeType::Choice) return false;
    if (!node.dialogue) {
        Loqlogger::IntLogWarning(
            "DialogueNode.ChoiceHasAlreadyBeenSelected",
            "Can't evaluate selection state for Choices of dialogues that have never been loaded. "
            "Returning FALSE");
        return false;
    }
    // The state is kept by dialogue GUID, node GUID and text index, so it belongs to the position
    // of a choice and not to its wording.
    return LocalDataStore::NodeLocalData::GetSelectedState(node.dialogue->guid(), node.guid, textIndex);
}

namespace {
// The variant a node shows at its current count: first visit 0, second 1, ...
int VariantIndex(const DialogueNode& node, StringParserMode parseMode) {
    // The node must have at least one text, as size is a divisor below; the callers return early
    // on an empty list. Counts 0 and 1 both give n = 0, so a node that was never counted shows its
    // first text.
    const int size = static_cast<int>(node.texts().size());
    const int c = node.count();
    const int n = c >= 2 ? c - 1 : 0;
    // Goes round the texts: with three texts, the fourth visit has n = 3 and shows index 0 again.
    // The last line of the function would stay on index 2 instead.
    if (node.dataStr == "1") return n % size;
    if (node.dataStr == "2") {
        // The smart pick keeps its state under the dialogue's GUID, so a node without a dialogue
        // falls back to the plain random pick.
        if (UsesSmartPick(size) && node.dialogue)
            return LocalDataStore::NodeLocalData::GetSetSmartRandomTextIndex(
                node.dialogue->guid(), node.guid, size, parseMode != StringParserMode::IgnoreAssignments);
        return LoquentUtils::Random::Range(0, size);
    }
    return std::min(n, size - 1);
}
} // namespace

NodeContentInfo DialogueRunner::GetContent(const DialogueNode& node, int txtIndex, StringParserMode parseMode,
                                           bool increaseCount) {
    // The walk's setting overrides whatever mode the caller asked for, and it does so before the
    // variant is picked, since the smart pick depends on the mode too.
    if (forceIgnoreAssignments_) {
        if (parseMode == StringParserMode::IgnoreConditions)
            Loqlogger::IntLogWarning(
                "DialogueNode.GetParsedText",
                "DEVELOPER NOTE: Ignoring assignments because of forceIgnoreAssignments but parseMode "
                "was IgnoreConditions: check to see why");
        parseMode = StringParserMode::IgnoreAssignments;
    }
    // The visit is counted before the variant is chosen, so the first visit has count 1. It is
    // counted even when the stored record answers or the node has no texts.
    if (increaseCount && !skipNodeCounting_) node.AddVisit();
    const int size = static_cast<int>(node.texts().size());
    if (size == 0) return {};
    // The node this walk rests on answers with what it shows; the stored record belongs to the
    // variant shown (or to each choice), and any other variant is parsed afresh.
    if (contentsNode_ == &node && !parsedContents_.empty()) {
        // Choice records line up with the text indices, so a withheld choice answers with its
        // empty record. An index outside the list falls through to the code below.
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
    const std::string_view text = node.texts()[static_cast<std::size_t>(index)];
    return NodeContentInfo(&node, text, SPParser::Evaluate(scope, text, parseMode));
}

NodeContentInfo DialogueRunner::ReadContent(const DialogueNode& node, int txtIndex,
                                            StringParserMode parseMode, bool increaseCount) {
    // Works without any walk's state: the stored record, forceIgnoreAssignments_ and
    // skipNodeCounting_ play no part, and the change summary is a local that ends with the call.
    if (increaseCount) node.AddVisit();
    const int size = static_cast<int>(node.texts().size());
    if (size == 0) return {};
    const int index = txtIndex < 0 ? VariantIndex(node, parseMode) : txtIndex;
    if (index >= size) return {};
    ChangedVarsSummary summary;
    ScriptScope scope = BaseScope(node.dialogue, &node);
    scope.summary = ChangesWanted() ? &summary : nullptr;
    const std::string_view text = node.texts()[static_cast<std::size_t>(index)];
    return NodeContentInfo(&node, text, SPParser::Evaluate(scope, text, parseMode));
}

// Parses all the choices of a node, decides which are offered and leaves one record for each text.
// It works in three steps: each choice is judged by its tag, text and selection state, the list is
// cut to the maximum, and show-if choices are then compared with what remains.
void DialogueRunner::FilterAvailableChoiceList(const DialogueNode& node, bool reload) {
    const LoquentData* data = LoquentData::I();
    const ChoiceMode choiceMode = data ? data->choiceMode : ChoiceMode::KeepSelectedChoices;
    const int maximum = data ? data->maxChoicesToReturn : 0;
    const std::size_t n = node.texts().size();
    // A reload only renews the texts. What was recorded for each choice on entry has to survive
    // it, so nothing is cleared or recorded again.
    if (!reload) nodeData_.Clear();
    std::vector<char> offered(n, 0);
    std::vector<char> prioritized(n, 0);
    std::vector<std::pair<std::size_t, int>> showIfN;
    std::vector<NodeContentInfo> records(n);
    int count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Set before the evaluation, so that what the recorder receives is filed under this
        // choice.
        if (!reload) nodeData_.currTxtIndex = static_cast<int>(i);
        const std::string_view source = node.texts()[i];
        const ChoiceTag tag = ChoiceTags::FindChoiceTag(Text::Trim(source));
        // Listed with assignments held back: they are recorded for choice i and run when it is taken.
        ScriptScope scope = MakeScope(node, !reload);
        std::string parsed = SPParser::Evaluate(scope, ChoiceTags::RemoveChoiceTag(source),
                                                StringParserMode::IgnoreAssignments);
        if (!reload) nodeData_.TryAddParsedText(parsed);
        records[i] = NodeContentInfo(&node, source, std::move(parsed));
        // A text that comes out blank withholds its choice whatever the tag says.
        const bool empty = !records[i].parsedText || Text::IsBlank(*records[i].parsedText);
        const bool taken = HasChoiceAlreadyBeenSelected(node, static_cast<int>(i));
        bool show = false;
        // Show-if choices wait, because the number they compare with is known only after all the
        // others are judged and the cut is made.
        if (IsShowIfN(tag)) {
            if (!empty) showIfN.emplace_back(i, ShowIfNCount(tag));
        } else if (tag == ChoiceTag::None || tag == ChoiceTag::Prioritized) {
            show = !empty && !(taken && choiceMode == ChoiceMode::AutoRemoveSelectedChoices);
        } else if (tag == ChoiceTag::AlwaysKeep || tag == ChoiceTag::PrioritizedAndAlwaysKeep) {
            show = !empty;
        } else {
            // The remaining tags withhold a choice once it was taken, even when the project's mode
            // keeps selected choices.
            show = !empty && !taken;
        }
        if (show) {
            offered[i] = 1;
            prioritized[i] = IsPrioritized(tag) ? 1 : 0;
            ++count;
        }
    }
    if (maximum > 0 && count > maximum) {
        // With a maximum of 2 and four choices offered, of which 0 and 3 are prioritised, the
        // first pass withdraws 2 and then 1. If 0, 2 and 3 were prioritised, it would withdraw
        // only 1, and the second pass would take 3.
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
    // A cut list leaves no room, so no show-if choice joins it. With a maximum of 4 and a count of
    // 2, at most two choices that ask for 2 are added, in text order. Without a maximum the room
    // is practically unlimited.
    int room = maximum > 0 ? maximum - count : 9999999;
    for (const auto& [i, wanted] : showIfN) {
        if (room <= 0) break;
        if (wanted != count) continue; // every show-if choice compares with the same count
        offered[i] = 1;
        --room;
    }
    parsedContents_.clear();
    // Withheld choices leave an empty record in their place, so an index into the records is still
    // the text index that the selection state uses.
    for (std::size_t i = 0; i < n; ++i)
        parsedContents_.push_back(offered[i] ? std::move(records[i]) : NodeContentInfo{});
}

void DialogueRunner::StoreParsedContents(const DialogueNode& node, bool reload) {
    if (node.type == DialogueNodeType::Choice) {
        FilterAvailableChoiceList(node, reload);
        contentsNode_ = &node;
        contentsVariant_ = -1;
        return;
    }
    const int size = static_cast<int>(node.texts().size());
    if (size == 0) {
        parsedContents_.assign(1, NodeContentInfo{});
        contentsNode_ = &node;
        contentsVariant_ = -1;
        return;
    }
    // A reload keeps the variant that is shown; a first entry picks it by the count.
    const StringParserMode mode =
        reload || forceIgnoreAssignments_ ? StringParserMode::IgnoreAssignments : StringParserMode::Default;
    // Read before contentsNode_ is cleared below, since the test needs it. Without it a language
    // switch could move a random node to another variant.
    const int index = reload && contentsNode_ == &node && contentsVariant_ >= 0 ? contentsVariant_
                                                                                : VariantIndex(node, mode);
    // Evaluating a text may lead back into the runner. With the node unset, a lookup during the
    // evaluation finds no half-built record; node and variant are set again only once the new
    // record is stored.
    contentsNode_ = nullptr;
    parsedContents_.clear();
    ScriptScope scope = MakeScope(node, false);
    const std::string_view text = node.texts()[static_cast<std::size_t>(index)];
    parsedContents_.push_back(NodeContentInfo(&node, text, SPParser::Evaluate(scope, text, mode)));
    contentsNode_ = &node;
    contentsVariant_ = index;
}

void DialogueRunner::ReloadParsedContents() {
    if (!contentsNode_ || !contentsNode_->isTextContentNode()) return;
    // Keeps the dialogue, and with it the nodes it owns, alive if the evaluation makes this walk
    // let go of it.
    auto keep = dialogue_;
    StoreParsedContents(*contentsNode_, true);
}

void DialogueRunner::ReloadAllParsedContents() {
    // A copy: evaluating a text may create or end walks.
    const std::vector<DialogueRunner*> walks = Runners();
    // Each pointer is looked up in the live registry before it is used, as an earlier reload in
    // this loop may have ended that walk.
    for (DialogueRunner* r : walks)
        if (std::find(Runners().begin(), Runners().end(), r) != Runners().end()) r->ReloadParsedContents();
}

// The first registered walk resting on the node with a matching record answers. The pointer leads
// into that walk's own list, so it holds only until the walk stores its contents again or ends.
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

// The parsed text is thrown away; a note is evaluated for the effects of its script, which
// forceIgnoreAssignments_ holds back.
void DialogueRunner::ParseNoteNode(const DialogueNode& node) {
    if (node.texts().empty()) return;
    const int index = VariantIndex(node, StringParserMode::Default);
    ScriptScope scope = MakeScope(node, false);
    SPParser::Evaluate(scope, node.texts()[static_cast<std::size_t>(index)],
                       forceIgnoreAssignments_ ? StringParserMode::IgnoreAssignments
                                               : StringParserMode::Default);
}

} // namespace KX::Loquent
