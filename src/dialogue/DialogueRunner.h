// The node-graph runner: one walk through a dialogue (and, across jump nodes, through the
// dialogues it jumps to and back from).
//
//   DialogueRunner walk(dialogue);
//   for (const DialogueNode* node = walk.Start(); node; node = walk.Next(0)) { ... }
//
// Start places the walk on its first content node; Next(i) leaves the current node through
// output i, passes navigation nodes (conditions, random, switch, layout, notes that are not
// content) and stops at the next content node (text, choice, item, pause, jump, a note that is
// content), or returns null at the end. A choice's output i is the index of its text in
// parsedContents(), unoffered choices included.
//
// Every walk owns its state: position, play state, history, the parsed contents of the node it
// rests on, the held-back choice assignments and its jump-back stack. The dialogues themselves are
// never changed by a walk; what a walk leaves for later walks (visit counts, taken choices, local
// variables) goes to the local data store. So a walk started from inside another walk (the story's
// command bus does that) cannot disturb it. The jump-back stack holds GUIDs and is dropped when a
// project loads or unloads.
//
// Sections: types | walking | dry runs | texts of the current node | history | flow | engine hooks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/CurrentNodeData.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/LoquentTypes.h"
#include "dialogue/NodeContent.h"
#include "engine/Event.h"

namespace KX::Loquent {

class Dialogue;
class DialogueNode;
class ScriptScope;

enum class DialoguePlayState {
    None = 0,
    AtNavigationNode = 1,
    AtTextNode = 2,
    AtChoiceNode = 3,
    AtItemNode = 4,
    AtPauseNode = 5,
    AtNoteNode = 6
};
enum class RunMode { Default = 0, Find = 1, RunAsSetup = 2 };

struct ContentHistory {
    const DialogueNode* node = nullptr;
    std::optional<std::string> parsedText; // the line shown (text, item) or the choice taken
};

class DialogueRunner {
  public:
    explicit DialogueRunner(std::shared_ptr<const Dialogue> dialogue = nullptr);
    ~DialogueRunner();
    DialogueRunner(const DialogueRunner&) = delete;
    DialogueRunner& operator=(const DialogueRunner&) = delete;

    // ---- walking
    // The first content node from the entry node (or from the given node), or null.
    const DialogueNode* Start(std::string_view fromNodeGuid = {}, bool resetLocalData = false);
    // Starts another dialogue in this walk. A dialogue this walk was told to jump to joins it, so
    // that its end returns to the jump node's output.
    const DialogueNode* Start(std::shared_ptr<const Dialogue> dialogue, std::string_view fromNodeGuid = {},
                              bool resetLocalData = false);
    // As Start without reset, but the way to the first content node counts no visit and runs no
    // assignment (resuming at a stored position).
    const DialogueNode* Continue(std::string_view fromNodeGuid = {});
    // The next content node through output i, or null at the end. At a reached jump node, Next
    // follows the jump (to the target's first content node), so a walk of Next(0) goes on.
    const DialogueNode* Next(int connectionIndex, RunMode mode = RunMode::Default);
    // Runs every root of the dialogue once as set-up: counted, parsed and triggered, no steps, no
    // history, choice 0 at choices, RedBars nodes skipped; the variable changes are reported once.
    void RunAsSetup(bool resetLocalData, bool dispatchOnVarsChangedEvent);
    // The flow part of an end alone: when a return is pending, the calling dialogue resumes after
    // its jump node and its first content node is returned; otherwise null.
    const DialogueNode* ForceFlowEnd();

    // ---- node helpers
    // With the flag, whether a dry run from the node reaches a content node; without it, whether
    // its output 0 is connected.
    static bool HasNext(const DialogueNode& node, bool lookForContentNodesOnly);
    // Whether another node of its dialogue leads to it.
    static bool HasParent(const DialogueNode& node);
    // Starts the node's dialogue at the node, in the engine's own walk of that dialogue.
    static const DialogueNode* StartDialogueFromHere(const DialogueNode& node);

    // ---- dry runs (nothing counted, parsed, triggered, recorded or raised; state unchanged)
    static const DialogueNode* GetFirstContentNode(const Dialogue& dialogue,
                                                   std::string_view fromNodeGuid = {});
    const DialogueNode* GetNextContentNode(const DialogueNode& afterNode) const;
    bool HasNextContentNode(const DialogueNode& afterNode) const {
        return GetNextContentNode(afterNode) != nullptr;
    }
    // What Next(i) would reach from the current node; with traverseJumpToNodes a jump node is
    // replaced by its target's first content node while the target is loaded.
    const DialogueNode* PeekNext(int connectionIndex, bool traverseJumpToNodes) const;

    // ---- state
    const std::shared_ptr<const Dialogue>& dialogue() const { return dialogue_; }
    const DialogueNode* GetCurrNode() const { return current_; }
    DialoguePlayState playState() const { return playState_; }
    bool hasEnded() const { return current_ == nullptr && jumpRest_ == nullptr; }
    // The last content node this walk reached outside dry runs.
    const DialogueNode* currentContentNode() const { return currentContentNode_; }
    // The contents of the node the walk rests on: a text or item node's shown variant, or one
    // entry per choice text (parsedText none for a choice not offered).
    const std::vector<NodeContentInfo>& parsedContents() const { return parsedContents_; }
    const CurrentNodeData& currentNodeData() const { return nodeData_; }
    // While set, no step event is raised by this walk.
    bool disableStepEvents = false;
    // Steps of this walk (Start, Enter, Exit, End), after the engine notifier's.
    Engine::Event<DialogueNodeStepType, const Dialogue&, const DialogueNode*> OnDialogueStep;

    // ---- texts (node texts and choices are read through the walk that shows them)
    // The current text variant of a node (txtIndex -1) or text txtIndex; the record stored for the
    // node the walk rests on is returned as it is.
    NodeContentInfo GetContent(const DialogueNode& node, int txtIndex, StringParserMode parseMode,
                               bool increaseCount);
    NodeContentInfo GetContent(const DialogueNode& node, StringParserMode parseMode,
                               bool increaseCount = false) {
        return GetContent(node, -1, parseMode, increaseCount);
    }
    // A node's text read outside any walk (labels): parsed afresh, nothing stored or recorded.
    static NodeContentInfo ReadContent(const DialogueNode& node, int txtIndex, StringParserMode parseMode,
                                       bool increaseCount);
    // The node this walk rests on parsed again (its shown variant; assignments held back, and the
    // choice recordings kept), as after a language switch replaced the texts.
    void ReloadParsedContents();
    // ReloadParsedContents for every walk; the loader calls it once a language switch changed the texts.
    static void ReloadAllParsedContents();
    // The record a walk resting on the node stores for text txtIndex (a choice's own text, or the
    // shown variant of another node when txtIndex is -1 or its index); null when no walk has one.
    static const NodeContentInfo* StoredContent(const DialogueNode& node, int txtIndex);
    // Whether choice `textIndex` of a choice node was taken before (in any walk of its dialogue).
    static bool HasChoiceAlreadyBeenSelected(const DialogueNode& node, int textIndex);

    // ---- history (0 is the newest entry, -1 the one before; a positive order is refused)
    const std::vector<ContentHistory>* History() const { return hasHistory_ ? &history_ : nullptr; }
    const ContentHistory* History(int playedOrder,
                                  DialogueNodeType filterByNodeType = DialogueNodeType::None) const;
    DialogueNodeType HistoryType(int playedOrder) const;
    bool HasHistory() const { return hasHistory_; }
    bool HasHistory(int playedOrder, DialogueNodeType filterByNodeType = DialogueNodeType::None) const;
    void ResetHistory();

    // ---- flow
    // Jumps waiting to return, newest last (dialogue GUID and jump node GUID).
    struct JumpBack {
        std::string dialogueGuid;
        std::string jumpNodeGuid;
    };
    const std::vector<JumpBack>& jumpBacks() const { return jumpBacks_; }
    bool NeedsForJumpBack(std::string_view dialogueGuid) const;
    // Drops every walk's jump-backs (the facade's ResetFlow; the loader calls it at every unload).
    static void ResetFlow();
    // Bounds of a walk's flow: returns owed at once, and jumps followed one after another without
    // reaching a line (content other than a jump node). Past either, or at a jump it already took
    // on the way, the walk ends with an error naming the dialogues and the jump node; whatever
    // the data, a walk neither recurses nor grows without end.
    static constexpr std::size_t MaxJumpBacks = 64;
    static constexpr std::size_t MaxJumpsWithoutLine = 64;

    // ---- the engine's own walks
    // How a walk finds a dialogue by GUID (jump targets, returns): the loader's loaded dialogues.
    static std::shared_ptr<const Dialogue> ResolveDialogue(std::string_view guid);
    // The walk the engine itself uses for a dialogue (load-and-start, references' Start).
    static DialogueRunner& Staged(const std::shared_ptr<const Dialogue>& dialogue);
    static void ClearStaged();
    // What the loader's options do once a dialogue is there: start it, reset and start it, or run
    // it as a set-up, on its staged walk.
    static void ApplyLoadOptions(const Dialogue& loaded, LoadDialogueOptions options,
                                 std::string_view fromNodeGuid);
    // Whether some walk is in the dialogue or will come back to it (the loader's pool keeps it).
    static bool TakesPartInAFlow(const Dialogue& dialogue);

  private:
    const DialogueNode* StartWalk(std::shared_ptr<const Dialogue> dialogue, std::string_view fromNodeGuid,
                                  bool resetLocalData, RunMode mode, bool isContinue);
    const DialogueNode* Advance(int connectionIndex, RunMode mode);
    const DialogueNode* EndWalk(RunMode mode);
    const DialogueNode* FollowJump(const DialogueNode& jumpNode);
    // The end of a called dialogue: the caller resumes after its jump node, or (no return owed) null.
    const DialogueNode* ReturnToCaller();
    int EvaluatedOutput(const DialogueNode& node, RunMode mode);
    void EnterContentNode(const DialogueNode& node, RunMode mode);
    void ExitNode(const DialogueNode& node);
    void TakeChoice(const DialogueNode& node, int index, RunMode mode);
    void StoreParsedContents(const DialogueNode& node, bool isSwitchLanguageReload);
    void FilterAvailableChoiceList(const DialogueNode& node, bool isSwitchLanguageReload);
    void ParseNoteNode(const DialogueNode& node);
    void RaiseStep(DialogueNodeStepType step, const DialogueNode* node);
    ScriptScope MakeScope(const DialogueNode& node, bool recording);
    void LowerStartFlags();
    void CheckFlowEpoch();
    // Flow bookkeeping of this walk. FlowStart is false (after the error) when the dialogue would
    // owe one return more than MaxJumpBacks.
    bool FlowStart(const Dialogue& dialogue);
    std::optional<JumpBack> FlowEnd();
    // Notes a jump about to be followed; false (after the error) for a circle or a chain too long.
    bool RecordHop(const DialogueNode& jumpNode);
    // Ends the walk where it is, after a flow error.
    const DialogueNode* StopWalk();

    std::shared_ptr<const Dialogue> dialogue_;
    const DialogueNode* current_ = nullptr;
    const DialogueNode* jumpRest_ = nullptr; // the jump node the walk stopped at
    const DialogueNode* currentContentNode_ = nullptr;
    const DialogueNode* contentsNode_ = nullptr; // whose contents parsedContents_ holds
    int contentsVariant_ = -1;                   // which text variant they show
    DialoguePlayState playState_ = DialoguePlayState::None;
    std::vector<ContentHistory> history_;
    bool hasHistory_ = false;
    std::vector<NodeContentInfo> parsedContents_;
    CurrentNodeData nodeData_;
    ChangedVarsSummary summary_;
    bool starting_ = false;
    bool skipNodeCounting_ = false;       // a Continue start, until its first content node
    bool forceIgnoreAssignments_ = false; // likewise
    bool setupMode_ = false;
    // Flow: where a reached jump node said to go, and the returns still owed.
    std::optional<std::string> expectedJumpToDialogueGuid_;
    std::optional<JumpBack> markedJump_; // the jump node that announced it, when it has a return output
    std::vector<JumpBack> jumpBacks_;
    // The jumps followed since the walk last entered a line, oldest first.
    std::vector<JumpBack> hops_;
    unsigned flowEpoch_ = 0;
};

} // namespace KX::Loquent
