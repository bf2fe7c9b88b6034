// One loaded dialogue and its nodes.
//
// A dialogue is filled once by the loader and never changes afterwards: every walk of it reads the
// same nodes, and whatever a walk leaves behind (visit counts, taken choices, local variables)
// goes to the local data store, keyed by the dialogue's and the node's GUID. Its node texts are
// apart from the graph, in one block per language loaded (DialogueTexts.h); a language switch
// picks another block, so the same node objects then show the new language while the graph and
// every block stay as they were. The strings of a dialogue live in blocks it owns; nodes hold
// views into them.
//
// Sections: node accessories and markup | DialogueNode | Dialogue | loader side.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/DialogueTexts.h"
#include "dialogue/LoquentTypes.h"
#include "engine/Math.h"

namespace KX::Loquent {

class Actor;
class Dialogue;
class LocaleTexts;
class LoquentLocalVars;
struct DialogueDraft;

// ---- node accessories and markup

struct DialogueNodeAccessory {
    struct SingleAccessory {
        std::string_view text;
    };
    struct Trigger : SingleAccessory {
        TriggerType type = TriggerType::_Unset;
        AccessoryEventType eventType = AccessoryEventType::Enter;
    };
    struct Attribute : SingleAccessory {
        AttributeType type = AttributeType::_Unset;
    };
    std::span<const Trigger> triggers;
    std::span<const Attribute> attributes;
};

struct DialogueMarkupData {
    DialogueIconType icoType = DialogueIconType::None;
    Engine::Color icoColor = Engine::Color::White();
    bool tileBars = false;
    Engine::Color tileBarsColor{1, 0, 0, 1};
};

struct JumpToDialogueData {
    std::optional<std::string> dialogueGuid; // none: the node has no target
    std::optional<std::string> nodeGuid;     // empty: the target's first content node
};

// ---- DialogueNode

class DialogueNode {
  public:
    DialogueNodeType type = DialogueNodeType::None;
    GUINodeOverlay overlay = GUINodeOverlay::None;
    int locMode = 1;
    float time = 2.5f;
    float x = 0, y = 0;
    std::string_view guid;
    std::string_view actorGuid;
    std::string_view dataStr;
    // Where the node's texts sit in its dialogue's text table; texts() reads them.
    std::uint32_t textsFirst = 0;
    std::uint32_t textsCount = 0;
    std::span<const std::string_view> nodeConnectionsGuids; // "" = an unconnected output
    std::string_view audioClipGuid;
    std::string_view audioClip; // asset of audioClipGuid in the project's reference table, "" when none
    std::string_view customId;
    std::string_view mood;
    std::span<const DialogueNodeAccessory> accessory; // only the first element is used
    std::string_view comment;
    const Dialogue* dialogue = nullptr; // the owner

    std::string_view id() const { return guid; }
    // The node's texts in the language in use; none for a node of no dialogue.
    std::span<const std::string_view> texts() const;
    Engine::Vec2 guiPosition() const { return {x, y}; }
    std::span<const std::string_view> connectedNodesIds() const { return nodeConnectionsGuids; }

    // Content nodes are where a walk stops and hands the node to its caller; text content nodes
    // have their texts parsed when entered. A Note node is either, by the project's setting.
    bool isContentNode() const;
    bool isTextContentNode() const;
    bool canHaveActor() const;
    bool hasActor() const;
    bool hasAccessory() const { return !accessory.empty(); }
    bool hasTriggers() const { return hasAccessory() && !accessory[0].triggers.empty(); }
    bool hasAttributes() const { return hasAccessory() && !accessory[0].attributes.empty(); }
    // The first accessory's lists; null when the node has no accessory.
    const std::span<const DialogueNodeAccessory::Trigger>* triggers() const;
    const std::span<const DialogueNodeAccessory::Attribute>* attributes() const;

    // The enter count, kept in the local data store.
    int count() const;
    void SetCount(int count) const;
    // One more visit. The count stops at the largest int (a save may hold any count).
    void AddVisit() const;

    std::shared_ptr<const Actor> GetActor() const;
    bool HasActorOfType(ActorType type) const;
    bool HasActorOfType(std::span<const ActorType> types) const;
    const DialogueNodeAccessory::Attribute* GetAttributeByType(AttributeType type) const;
    const DialogueNodeAccessory::Trigger*
    GetTriggerByType(TriggerType type, std::optional<AccessoryEventType> eventType = {}) const;
    JumpToDialogueData GetJumpToDialogueData() const;
    std::optional<std::string> GetJumpToDialogueGuid() const;

    // The note rule on its own (the settings missing: not content, with a warning).
    bool IsNoteNodeConsideredAsTextContentNode() const;
};

// ---- what a dialogue holds

// Open addressing over node indices, in storage its dialogue provides.
struct NodeIndex {
    std::span<std::uint32_t> slots; // node index + 1; 0 = empty
    std::size_t mask = 0;
    std::string_view DialogueNode::*field = nullptr;

    // Slots a table over that many nodes needs (a power of two, at least twice the nodes).
    static std::size_t SlotsFor(std::size_t nodes);
    // Fills `storage` (SlotsFor(nodes.size()) slots). `repeats` (when given) receives the nodes
    // whose key an earlier node already has.
    void Build(std::span<const DialogueNode> nodes, std::string_view DialogueNode::*f,
               std::span<std::uint32_t> storage, std::vector<std::uint32_t>* repeats = nullptr);
    const DialogueNode* Find(std::span<const DialogueNode> nodes, std::string_view key) const;
};

// Everything a loaded dialogue holds, built from a parsed file. Building it touches no engine
// state, so the loader can do it on a worker thread; the dialogue then takes it over whole. The
// nodes, their text and output tables, accessories, look-up tables and strings lie in one block,
// allocated once: moving the content keeps them where they are, so every view stays good.
struct DialogueContent {
    std::string guid;
    std::string collectionGuid;
    std::string title = "New Dialogue";
    std::string comment;
    DialogueMarkupData markup;
    DialogueNode entryNode;
    std::span<DialogueNode> nodes;
    std::span<const std::string_view> views; // texts and outputs of every node, node by node
    std::span<DialogueNodeAccessory> accessories;
    std::span<DialogueNodeAccessory::Trigger> triggers;
    std::span<DialogueNodeAccessory::Attribute> attributes;
    NodeIndex byGuid;
    NodeIndex byCustomId;
    std::size_t stringBytes = 0; // every string of the dialogue, at the end of the block
    std::unique_ptr<std::byte[]> block;
    std::size_t blockBytes = 0;

    // Builds the content of a parsed file. `guid` is the dialogue's GUID in the project index,
    // which wins over the file's; `clipOf` gives the audio clip of a GUID (may be empty).
    // `problems` receives what is wrong (shared node GUIDs, a file GUID that differs).
    static DialogueContent Build(DialogueDraft&& draft, std::string_view guid,
                                 const std::function<std::string_view(std::string_view)>& clipOf,
                                 std::vector<std::string>* problems);
};

// ---- Dialogue

class Dialogue {
  public:
    // An empty dialogue: a fresh GUID, the title "New Dialogue", an entry node and no nodes. The
    // loader hands such an object out at once and fills it when the file is read.
    Dialogue();
    ~Dialogue();
    Dialogue(const Dialogue&) = delete;
    Dialogue& operator=(const Dialogue&) = delete;

    const std::string& guid() const { return c_.guid; }
    const std::string& collectionGuid() const { return c_.collectionGuid; }
    const std::string& title() const { return c_.title; }
    const std::string& comment() const { return c_.comment; }
    const DialogueNode& entryNode() const { return c_.entryNode; }
    std::span<const DialogueNode> nodes() const { return c_.nodes; }
    const DialogueMarkupData& markup() const { return c_.markup; }
    // True once the loader has filled it from its file.
    bool isFilled() const { return filled_; }

    // The first node of `nodes` (the entry node is not searched) with that GUID or custom id; with
    // the flag, a node that is not content is replaced by the first content node from it on.
    const DialogueNode* GetNodeByGuid(std::string_view guid, bool traverseToFirstContentNode = false) const;
    const DialogueNode* GetNodeByCustomId(std::string_view customId,
                                          bool traverseToFirstContentNode = false) const;
    int IndexOf(const DialogueNode& node) const;

    // The first content node of the node-graph runner's dry run from the given node (the entry
    // node's output when empty).
    const DialogueNode* GetFirstContentNode(std::string_view fromNodeGuid = {}) const;

    JumpToDialogueData GetJumpToDialogueData(const DialogueNode& jumpToNode) const;
    std::optional<std::string> GetJumpToDialogueGuid(const DialogueNode& jumpToNode) const;

    // This dialogue's local variables and node data in the local data store.
    LoquentLocalVars& localVars() const;
    void ResetLocalData() const;

    // Heap bytes this dialogue holds (strings, nodes, look-up tables).
    std::size_t MemoryBytes() const;

    // ---- loader side
    // Takes over a parsed file's contents (see DialogueContent); the dialogue's GUID becomes the
    // content's. Main thread; the content may have been built on any thread.
    void Adopt(DialogueContent&& content);
    void CopyValuesFromDraft(DialogueDraft&& draft);
    // The texts of a translation, while the dialogue is being built: every node text is the
    // dialogue file's, but those the set gives (positions outside the nodes are ignored); an
    // empty set brings back the file's texts alone.
    void SetTranslatedTexts(const LocaleTexts& texts, std::string language = {});
    // The shelf of text blocks, for the loader, which keeps a weak handle to switch the language
    // of the dialogue once it is loaded and handed out read-only.
    const std::shared_ptr<DialogueTextShelf>& textShelf() { return texts_; }

    // Node texts in the language in use.
    std::span<const std::string_view> NodeTexts(const DialogueNode& node) const {
        const std::span<const std::string_view> table = texts_->Current();
        if (node.textsFirst + node.textsCount > table.size()) return {};
        return table.subspan(node.textsFirst, node.textsCount);
    }
    // Whether a translation's texts are in use.
    bool hasTranslatedTexts() const { return !texts_->UsesFileTexts(); }

  private:
    DialogueContent c_;
    std::shared_ptr<DialogueTextShelf> texts_;
    bool filled_ = false;
};

inline std::span<const std::string_view> DialogueNode::texts() const {
    return dialogue ? dialogue->NodeTexts(*this) : std::span<const std::string_view>{};
}

} // namespace KX::Loquent
