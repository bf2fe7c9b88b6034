/*
 * Builds a dialogue's content from a parsed draft and answers questions about its nodes.
 * DialogueContent::Build packs nodes, lists, look-up tables and strings into one block, and Adopt
 * moves that content into a Dialogue and points each node back at its owner. From then on look-ups
 * by GUID or custom id go through two NodeIndex tables, and the node methods reach texts, visit
 * counts and jump targets through the owner pointer. A node whose pointer is still null answers
 * with zero or empty results instead.
 */
#include "dialogue/Dialogue.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

#include "dialogue/Actor.h"
#include "dialogue/DialogueDraft.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/FileManager.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/LocalizationManager.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentUtils.h"
#include "dialogue/Text.h"

namespace KX::Loquent {

// ---- look-up table

std::size_t NodeIndex::SlotsFor(std::size_t nodes) {
    // Doubling from 8 keeps the size a power of two, which the mask needs, and at least half the
    // slots empty, which ends each probe. For 4 nodes 8 is enough; for 5 nodes 8 is less than 10,
    // so the table gets 16.
    std::size_t size = 8;
    while (size < nodes * 2)
        size <<= 1;
    return size;
}

void NodeIndex::Build(std::span<const DialogueNode> nodes, std::string_view DialogueNode::*f,
                      std::span<std::uint32_t> storage, std::vector<std::uint32_t>* repeats) {
    field = f;
    slots = storage;
    // The storage comes uninitialised from the content block, and a probe stops only at a zero
    // slot, so the zeros must be written before the first insertion.
    std::fill(slots.begin(), slots.end(), 0u);
    mask = slots.size() - 1;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        std::string_view key = nodes[n].*field;
        // Nodes without a key are left out, so Find returns null for an empty key.
        if (key.empty()) continue;
        std::size_t at = std::hash<std::string_view>{}(key)&mask;
        bool seen = false;
        while (slots[at]) {
            if (nodes[slots[at] - 1].*field == key) {
                seen = true; // the first node of a key wins, as a linear search would find it
                break;
            }
            // Collisions move to the next slot and wrap at the end: with 8 slots the mask is 7,
            // and after slot 7 comes (7 + 1) & 7 = 0.
            at = (at + 1) & mask;
        }
        // Node 0 is stored as 1, because 0 marks an empty slot. A repeated key takes no slot; its
        // node number goes to the caller's list when there is one.
        if (!seen)
            slots[at] = static_cast<std::uint32_t>(n + 1);
        else if (repeats)
            repeats->push_back(static_cast<std::uint32_t>(n));
    }
}

// Follows the same probe path as Build, so hash, step and mask must stay the same in both. The
// caller has to pass the node list the table was built from, since slots hold positions in it. A
// table that was never built has no slots and finds nothing.
const DialogueNode* NodeIndex::Find(std::span<const DialogueNode> nodes, std::string_view key) const {
    if (slots.empty()) return nullptr;
    std::size_t at = std::hash<std::string_view>{}(key)&mask;
    while (std::uint32_t s = slots[at]) {
        if (nodes[s - 1].*field == key) return &nodes[s - 1];
        at = (at + 1) & mask;
    }
    return nullptr;
}

// ---- DialogueNode

bool DialogueNode::IsNoteNodeConsideredAsTextContentNode() const {
    const LoquentData* data = LoquentData::I();
    if (!data) {
        Loqlogger::IntLogWarning(
            "DialogueNode.IsNoteNodeConsideredAsTextContentNode",
            "The engine settings (\"-LoquentData\") are missing: a Note node is not content");
        return false;
    }
    // The two EnterIf conditions differ for an accessory that holds triggers but no attributes: it
    // satisfies HasAccessory and fails the attribute test.
    switch (data->noteNodeBehaviour) {
    case NoteNodeBehaviour::Enter:
        return true;
    case NoteNodeBehaviour::EnterIf:
        return data->noteNodeEnterCondition == NoteNodeEnterCondition::HasAccessory ? hasAccessory()
                                                                                    : hasAttributes();
    default:
        return false;
    }
}

bool DialogueNode::isContentNode() const {
    switch (type) {
    case DialogueNodeType::Text:
    case DialogueNodeType::Choice:
    case DialogueNodeType::JumpToDialogue:
    case DialogueNodeType::Pause:
    case DialogueNodeType::Item:
        return true;
    case DialogueNodeType::Note:
        return IsNoteNodeConsideredAsTextContentNode();
    default:
        return false;
    }
}

// Narrower than isContentNode: a walk also stops at JumpToDialogue and Pause nodes, but those are
// not text content. A type added here belongs in isContentNode as well if walks are to stop at it.
bool DialogueNode::isTextContentNode() const {
    switch (type) {
    case DialogueNodeType::Text:
    case DialogueNodeType::Choice:
    case DialogueNodeType::Item:
        return true;
    case DialogueNodeType::Note:
        return IsNoteNodeConsideredAsTextContentNode();
    default:
        return false;
    }
}

bool DialogueNode::canHaveActor() const {
    return LoquentUtils::DialogueNodeTypeCanHaveActor(type);
}
bool DialogueNode::hasActor() const {
    return canHaveActor() && !Text::IsBlank(actorGuid);
}

const std::span<const DialogueNodeAccessory::Trigger>* DialogueNode::triggers() const {
    return hasAccessory() ? &accessory[0].triggers : nullptr;
}
const std::span<const DialogueNodeAccessory::Attribute>* DialogueNode::attributes() const {
    return hasAccessory() ? &accessory[0].attributes : nullptr;
}

// Counts are stored under the pair of dialogue and node GUID, so nodes sharing a GUID within a
// dialogue share a count. A node without an owner reads as 0 and ignores SetCount.
int DialogueNode::count() const {
    return dialogue ? LocalDataStore::NodeLocalData::GetCount(dialogue->guid(), guid) : 0;
}
void DialogueNode::SetCount(int c) const {
    if (dialogue) LocalDataStore::NodeLocalData::SetCount(dialogue->guid(), guid, c);
}
void DialogueNode::AddVisit() const {
    const int c = count();
    // Adding one to the largest int would be undefined behaviour, so the count is left as it is
    // there.
    if (c < std::numeric_limits<int>::max()) SetCount(c + 1);
}

std::shared_ptr<const Actor> DialogueNode::GetActor() const {
    return Actor::ByGuid(actorGuid);
}

// A GUID that leads to no known actor gives false, even though hasActor is true for it.
bool DialogueNode::HasActorOfType(ActorType t) const {
    if (!hasActor()) return false;
    auto actor = GetActor();
    return actor && actor->Is(t);
}

// One matching entry is enough, but the actor must have all the flags of that entry. An empty list
// gives false.
bool DialogueNode::HasActorOfType(std::span<const ActorType> types) const {
    if (!hasActor()) return false;
    auto actor = GetActor();
    if (!actor) return false;
    for (ActorType t : types)
        if (actor->Is(t)) return true;
    return false;
}

// The first match in list order wins. The pointer leads into the owner's content block, so it is
// good only while that content is held.
const DialogueNodeAccessory::Attribute* DialogueNode::GetAttributeByType(AttributeType t) const {
    if (!hasAccessory()) return nullptr;
    for (const auto& a : accessory[0].attributes)
        if (a.type == t) return &a;
    return nullptr;
}

const DialogueNodeAccessory::Trigger*
DialogueNode::GetTriggerByType(TriggerType t, std::optional<AccessoryEventType> e) const {
    if (!hasAccessory()) return nullptr;
    // Without an event type the first trigger of the type is returned, whatever event it is for.
    for (const auto& trigger : accessory[0].triggers)
        if (trigger.type == t && (!e || trigger.eventType == *e)) return &trigger;
    return nullptr;
}

JumpToDialogueData DialogueNode::GetJumpToDialogueData() const {
    return dialogue ? dialogue->GetJumpToDialogueData(*this) : JumpToDialogueData{};
}
std::optional<std::string> DialogueNode::GetJumpToDialogueGuid() const {
    return dialogue ? dialogue->GetJumpToDialogueGuid(*this) : std::nullopt;
}

// ---- Dialogue

Dialogue::Dialogue() {
    c_.guid = LoquentUtils::NewGuid();
    c_.entryNode.type = DialogueNodeType::Entry;
    c_.entryNode.x = 10;
    c_.entryNode.y = 10;
    // Nodes hold a raw pointer to their owner, which is why a Dialogue can be neither copied nor
    // moved.
    c_.entryNode.dialogue = this;
    texts_ = std::make_shared<DialogueTextShelf>();
}

Dialogue::~Dialogue() = default;

const DialogueNode* Dialogue::GetNodeByGuid(std::string_view guid, bool traverse) const {
    const DialogueNode* node = c_.byGuid.Find(c_.nodes, guid);
    // With traverse, the result is whatever the runner's dry run reaches from this node, so it can
    // be a different node from the one asked for.
    if (node && traverse && !node->isContentNode()) return GetFirstContentNode(node->guid);
    return node;
}

const DialogueNode* Dialogue::GetNodeByCustomId(std::string_view customId, bool traverse) const {
    const DialogueNode* node = nullptr;
    // An empty id is a valid question here and means the first node that has no custom id. It
    // needs a linear scan, unlike GetNodeByGuid, where an empty key simply finds nothing.
    if (!customId.empty()) {
        node = c_.byCustomId.Find(c_.nodes, customId);
    } else {
        for (const auto& n : c_.nodes) // the table leaves out nodes without a custom id
            if (n.customId.empty()) {
                node = &n;
                break;
            }
    }
    if (node && traverse && !node->isContentNode()) return GetFirstContentNode(node->guid);
    return node;
}

int Dialogue::IndexOf(const DialogueNode& node) const {
    // Works by address, so a copy of a node is not recognised, and the entry node, which is stored
    // outside the list, gives -1.
    if (c_.nodes.empty() || &node < c_.nodes.data() || &node >= c_.nodes.data() + c_.nodes.size()) return -1;
    return static_cast<int>(&node - c_.nodes.data());
}

const DialogueNode* Dialogue::GetFirstContentNode(std::string_view fromNodeGuid) const {
    return DialogueRunner::GetFirstContentNode(*this, fromNodeGuid);
}

JumpToDialogueData Dialogue::GetJumpToDialogueData(const DialogueNode& node) const {
    JumpToDialogueData data;
    data.dialogueGuid = GetJumpToDialogueGuid(node);
    const auto texts = node.texts();
    // The first text of a jump node is read as the GUID of the target node. Without any text the
    // GUID is an empty string, which stands for the target's first content node; it stays unset
    // only when there is no target dialogue.
    if (data.dialogueGuid) data.nodeGuid = std::string(texts.empty() ? std::string_view() : texts[0]);
    return data;
}

std::optional<std::string> Dialogue::GetJumpToDialogueGuid(const DialogueNode& node) const {
    if (Text::IsBlank(node.dataStr)) return std::nullopt;
    // NEXT and PREV are resolved against this dialogue's place in the current project index, so
    // they give no target when no index is loaded. Any other text is returned as a GUID without
    // checking that such a dialogue exists.
    if (node.dataStr == "NEXT" || node.dataStr == "PREV") {
        const ProjectIndex* index = FileManager::currProjectIndex();
        if (!index) return std::nullopt;
        return node.dataStr == "NEXT" ? index->GetNextDialogueGuid(c_.guid, false)
                                      : index->GetPrevDialogueGuid(c_.guid, false);
    }
    return std::string(node.dataStr);
}

LoquentLocalVars& Dialogue::localVars() const {
    return LocalDataStore::LocalVars::Get(c_.guid);
}
void Dialogue::ResetLocalData() const {
    LocalDataStore::ResetToDefault(c_.guid);
}

std::size_t Dialogue::MemoryBytes() const {
    return sizeof(Dialogue) + c_.blockBytes + sizeof(DialogueTextShelf) + texts_->MemoryBytes();
}

DialogueContent DialogueContent::Build(DialogueDraft&& draft, std::string_view indexGuid,
                                       const std::function<std::string_view(std::string_view)>& clipOf,
                                       std::vector<std::string>* problems) {
    DialogueContent c;
    // An empty index GUID means there is nothing to compare with, and the file's own GUID is kept.
    // CopyValuesFromDraft relies on this.
    if (!indexGuid.empty() && draft.View(draft.guid) != indexGuid) {
        // The index's GUID is the one every look-up uses.
        if (problems)
            problems->push_back("the file's GUID \"" + Text::Excerpt(draft.View(draft.guid), 40) +
                                "\" differs from the index's \"" + Text::Excerpt(indexGuid, 40) +
                                "\"; the index's is used");
        // This and the clip names below add to the draft's strings, so both steps must come before
        // the block is measured and the strings are copied.
        draft.guid = draft.Add(indexGuid);
    }
    if (clipOf)
        for (NodeDraft& node : draft.nodes)
            if (node.audioClipGuid.size) {
                // Copied first: adding to the buffer may move what the view points at.
                const std::string clip(clipOf(draft.View(node.audioClipGuid)));
                if (!clip.empty()) node.audioClip = draft.Add(clip);
            }

    // One block: nodes, text and output views, accessories, triggers, attributes, the two look-up
    // tables, then the strings. Every part is trivially destructible, so the block is freed whole.
    static_assert(std::is_trivially_destructible_v<DialogueNode> &&
                  std::is_trivially_destructible_v<DialogueNodeAccessory> &&
                  std::is_trivially_destructible_v<DialogueNodeAccessory::Trigger> &&
                  std::is_trivially_destructible_v<DialogueNodeAccessory::Attribute>);
    const std::size_t slots = NodeIndex::SlotsFor(draft.nodes.size());
    std::size_t size = 0;
    // Rounds the running size up to the alignment, returns that offset and then adds the part. At
    // size 13 with alignment 8 the part starts at (13 + 7) / 8 * 8 = 16. The offsets are turned
    // into pointers only once the total is known and the block allocated.
    auto reserve = [&size](std::size_t count, std::size_t each, std::size_t align) {
        size = (size + align - 1) / align * align;
        const std::size_t at = size;
        size += count * each;
        return at;
    };
    const std::size_t atNodes = reserve(draft.nodes.size(), sizeof(DialogueNode), alignof(DialogueNode));
    const std::size_t atViews =
        reserve(draft.refs.size(), sizeof(std::string_view), alignof(std::string_view));
    const std::size_t atAccessories =
        reserve(draft.accessories.size(), sizeof(DialogueNodeAccessory), alignof(DialogueNodeAccessory));
    const std::size_t atTriggers = reserve(draft.triggers.size(), sizeof(DialogueNodeAccessory::Trigger),
                                           alignof(DialogueNodeAccessory::Trigger));
    const std::size_t atAttributes =
        reserve(draft.attributes.size(), sizeof(DialogueNodeAccessory::Attribute),
                alignof(DialogueNodeAccessory::Attribute));
    // Both look-up tables share this range. Five nodes need 16 slots per table, so 32 are
    // reserved.
    const std::size_t atSlots = reserve(2 * slots, sizeof(std::uint32_t), alignof(std::uint32_t));
    const std::size_t atStrings = reserve(draft.Strings().size(), 1, 1);
    c.blockBytes = size;
    c.block = std::make_unique_for_overwrite<std::byte[]>(size ? size : 1);
    std::byte* const block = c.block.get();
    c.stringBytes = draft.Strings().size();
    char* const base = reinterpret_cast<char*>(block + atStrings);
    // Passing memcpy a null pointer is undefined even for zero bytes, hence the test for an empty
    // buffer.
    if (c.stringBytes) std::memcpy(base, draft.Strings().data(), c.stringBytes);
    // The references are offsets, so they fit the copied strings as well as the draft's. Views
    // made here point into the block and outlive the draft.
    auto view = [base](StrRef r) { return std::string_view(base + r.offset, r.size); };

    c.guid.assign(view(draft.guid));
    c.collectionGuid.assign(view(draft.collectionGuid));
    c.title = draft.hasTitle ? std::string(view(draft.title)) : "New Dialogue";
    c.comment.assign(draft.hasComment ? view(draft.comment) : std::string_view());
    c.markup = draft.markup;

    // The block is raw memory, so each object is started with construct_at before use. Views,
    // triggers and attributes come first because accessories and nodes take subspans of them.
    auto* views = reinterpret_cast<std::string_view*>(block + atViews);
    for (std::size_t k = 0; k < draft.refs.size(); ++k)
        std::construct_at(views + k, view(draft.refs[k]));
    c.views = std::span<const std::string_view>(views, draft.refs.size());
    auto* triggers = reinterpret_cast<DialogueNodeAccessory::Trigger*>(block + atTriggers);
    for (std::size_t k = 0; k < draft.triggers.size(); ++k) {
        auto* t = std::construct_at(triggers + k);
        t->text = view(draft.triggers[k].text);
        t->type = draft.triggers[k].type;
        t->eventType = draft.triggers[k].eventType;
    }
    c.triggers = {triggers, draft.triggers.size()};
    auto* attributes = reinterpret_cast<DialogueNodeAccessory::Attribute*>(block + atAttributes);
    for (std::size_t k = 0; k < draft.attributes.size(); ++k) {
        auto* a = std::construct_at(attributes + k);
        a->text = view(draft.attributes[k].text);
        a->type = draft.attributes[k].type;
    }
    c.attributes = {attributes, draft.attributes.size()};
    auto* accessories = reinterpret_cast<DialogueNodeAccessory*>(block + atAccessories);
    for (std::size_t k = 0; k < draft.accessories.size(); ++k) {
        const AccessoryDraft& a = draft.accessories[k];
        std::construct_at(accessories + k,
                          DialogueNodeAccessory{c.triggers.subspan(a.trigFirst, a.trigCount),
                                                c.attributes.subspan(a.attrFirst, a.attrCount)});
    }
    c.accessories = {accessories, draft.accessories.size()};
    // Texts are passed on as a first position and a count, not as a span, because the table they
    // index changes with the language. Outputs do not, so they get a fixed span. The owner stays
    // null until Adopt, since no Dialogue is known here.
    auto make = [&](const NodeDraft& d) {
        return DialogueNode{
            .type = d.type,
            .overlay = d.overlay,
            .locMode = d.locMode,
            .time = d.time,
            .x = d.x,
            .y = d.y,
            .guid = view(d.guid),
            .actorGuid = view(d.actorGuid),
            .dataStr = view(d.dataStr),
            .textsFirst = d.textsFirst,
            .textsCount = d.textsCount,
            .nodeConnectionsGuids = c.views.subspan(d.connFirst, d.connCount),
            .audioClipGuid = view(d.audioClipGuid),
            .audioClip = view(d.audioClip),
            .customId = view(d.customId),
            .mood = view(d.mood),
            .accessory =
                std::span<const DialogueNodeAccessory>(c.accessories).subspan(d.accFirst, d.accCount),
            .comment = view(d.comment),
            .dialogue = nullptr};
    };
    // The entry node is a member of the content and lies outside the block, though its strings and
    // outputs are views into it.
    c.entryNode = make(draft.entry);
    auto* nodes = reinterpret_cast<DialogueNode*>(block + atNodes);
    for (std::size_t k = 0; k < draft.nodes.size(); ++k)
        std::construct_at(nodes + k, make(draft.nodes[k]));
    c.nodes = {nodes, draft.nodes.size()};
    auto* slotStorage = reinterpret_cast<std::uint32_t*>(block + atSlots);
    std::vector<std::uint32_t> repeated;
    // Keys are read from the nodes, so the tables can be filled only after the nodes are
    // constructed. Shared custom ids are not reported; the first node with one wins.
    c.byGuid.Build(c.nodes, &DialogueNode::guid, {slotStorage, slots}, problems ? &repeated : nullptr);
    c.byCustomId.Build(c.nodes, &DialogueNode::customId, {slotStorage + slots, slots});
    if (problems) {
        for (std::uint32_t n : repeated)
            problems->push_back("node " + std::to_string(n) + " has the GUID " +
                                Text::Excerpt(c.nodes[n].guid, 40) +
                                " of an earlier node; look-ups find the earlier one");
        // The entry node is not searched, but it keeps its visit count under its GUID too.
        if (const DialogueNode* same = c.byGuid.Find(c.nodes, c.entryNode.guid))
            problems->push_back("node " + std::to_string(same - c.nodes.data()) + " has the GUID " +
                                Text::Excerpt(same->guid, 40) +
                                " of the entry node; look-ups of it find the node, and the two share one "
                                "visit count");
        // Found at load, with the file's name, rather than when a walk reaches the output.
        auto checkOutputs = [&](const DialogueNode& n, const std::string& which) {
            for (std::size_t k = 0; k < n.nodeConnectionsGuids.size(); ++k) {
                const std::string_view to = n.nodeConnectionsGuids[k];
                // An empty output is simply unconnected, and the entry node is a valid target
                // although byGuid does not hold it. Anything else must be found in the table.
                if (to.empty() || to == c.entryNode.guid || c.byGuid.Find(c.nodes, to)) continue;
                problems->push_back(which + " leads from output " + std::to_string(k) + " to " +
                                    Text::Excerpt(to, 40) + ", which the dialogue does not hold");
            }
        };
        checkOutputs(c.entryNode, "the entry node");
        for (std::size_t n = 0; n < c.nodes.size(); ++n)
            checkOutputs(c.nodes[n],
                         "node " + std::to_string(n) + " (" + Text::Excerpt(c.nodes[n].guid, 40) + ")");
    }
    return c;
}

void Dialogue::Adopt(DialogueContent&& content) {
    // The move frees the block held before, so node pointers and views taken from the earlier
    // content end here.
    c_ = std::move(content);
    // Moving the content keeps every heap block where it was, so the nodes' views stay valid.
    c_.entryNode.dialogue = this;
    // This has to follow the move, because texts, counts and jumps all go through the owner
    // pointer.
    for (DialogueNode& n : c_.nodes)
        n.dialogue = this;
    // The text shelf is handed the new table as well; the nodes' text positions refer to it.
    texts_->UseFileTable(c_.views);
    filled_ = true;
}

void Dialogue::CopyValuesFromDraft(DialogueDraft&& draft) {
    // Builds with no index GUID, no clip look-up and no problem list, so the file's GUID stands
    // and nothing is reported.
    Adopt(DialogueContent::Build(std::move(draft), {}, {}, nullptr));
}

void Dialogue::SetTranslatedTexts(const LocaleTexts& texts, std::string language) {
    // Uses the nodes held at the time of the call, so the content has to be adopted first; before
    // that a new dialogue's list is empty.
    texts_->Install(std::move(language), texts, c_.nodes);
}

} // namespace KX::Loquent
