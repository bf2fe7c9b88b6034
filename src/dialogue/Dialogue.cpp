#include "dialogue/Dialogue.h"

#include <cstring>

#include "dialogue/Actor.h"
#include "dialogue/DialogueDraft.h"
#include "dialogue/FileManager.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentUtils.h"
#include "dialogue/Text.h"

namespace KX::Loquent {

// ---- look-up table

// Open addressing over node indices: one allocation per table, however many nodes.
struct Dialogue::Index {
    std::vector<std::uint32_t> slots; // node index + 1; 0 = empty
    std::size_t mask = 0;
    std::string_view DialogueNode::*field = nullptr;

    void Build(std::span<const DialogueNode> nodes, std::string_view DialogueNode::*f) {
        field = f;
        std::size_t size = 8;
        while (size < nodes.size() * 2) size <<= 1;
        slots.assign(size, 0);
        mask = size - 1;
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            std::string_view key = nodes[n].*field;
            if (key.empty()) continue;
            std::size_t at = std::hash<std::string_view>{}(key) & mask;
            bool seen = false;
            while (slots[at]) {
                if (nodes[slots[at] - 1].*field == key) {
                    seen = true; // the first node of a key wins, as a linear search would find it
                    break;
                }
                at = (at + 1) & mask;
            }
            if (!seen) slots[at] = static_cast<std::uint32_t>(n + 1);
        }
    }

    const DialogueNode* Find(std::span<const DialogueNode> nodes, std::string_view key) const {
        if (slots.empty()) return nullptr;
        std::size_t at = std::hash<std::string_view>{}(key) & mask;
        while (std::uint32_t s = slots[at]) {
            if (nodes[s - 1].*field == key) return &nodes[s - 1];
            at = (at + 1) & mask;
        }
        return nullptr;
    }
};

namespace {
Dialogue::FirstContentNodeFinder firstContentNodeFinder = &Dialogue::PlainFirstContentNode;
} // namespace

// ---- DialogueNode

bool DialogueNode::IsNoteNodeConsideredAsTextContentNode() const {
    const LoquentData* data = LoquentData::I();
    if (!data) {
        Loqlogger::IntLogWarning("DialogueNode.IsNoteNodeConsideredAsTextContentNode",
                                 "The engine settings (\"-LoquentData\") are missing: a Note node is not content");
        return false;
    }
    switch (data->noteNodeBehaviour) {
    case NoteNodeBehaviour::Enter: return true;
    case NoteNodeBehaviour::EnterIf:
        return data->noteNodeEnterCondition == NoteNodeEnterCondition::HasAccessory ? hasAccessory() : hasAttributes();
    default: return false;
    }
}

bool DialogueNode::isContentNode() const {
    switch (type) {
    case DialogueNodeType::Text:
    case DialogueNodeType::Choice:
    case DialogueNodeType::JumpToDialogue:
    case DialogueNodeType::Pause:
    case DialogueNodeType::Item: return true;
    case DialogueNodeType::Note: return IsNoteNodeConsideredAsTextContentNode();
    default: return false;
    }
}

bool DialogueNode::isTextContentNode() const {
    switch (type) {
    case DialogueNodeType::Text:
    case DialogueNodeType::Choice:
    case DialogueNodeType::Item: return true;
    case DialogueNodeType::Note: return IsNoteNodeConsideredAsTextContentNode();
    default: return false;
    }
}

bool DialogueNode::canHaveActor() const { return LoquentUtils::DialogueNodeTypeCanHaveActor(type); }
bool DialogueNode::hasActor() const { return canHaveActor() && !Text::IsBlank(actorGuid); }

const std::span<const DialogueNodeAccessory::Trigger>* DialogueNode::triggers() const {
    return hasAccessory() ? &accessory[0].triggers : nullptr;
}
const std::span<const DialogueNodeAccessory::Attribute>* DialogueNode::attributes() const {
    return hasAccessory() ? &accessory[0].attributes : nullptr;
}

int DialogueNode::count() const {
    return dialogue ? LocalDataStore::NodeLocalData::GetCount(dialogue->guid(), guid) : 0;
}
void DialogueNode::SetCount(int c) const {
    if (dialogue) LocalDataStore::NodeLocalData::SetCount(dialogue->guid(), guid, c);
}

std::shared_ptr<const Actor> DialogueNode::GetActor() const { return Actor::ByGuid(actorGuid); }

bool DialogueNode::HasActorOfType(ActorType t) const {
    if (!hasActor()) return false;
    auto actor = GetActor();
    return actor && actor->Is(t);
}

bool DialogueNode::HasActorOfType(std::span<const ActorType> types) const {
    if (!hasActor()) return false;
    auto actor = GetActor();
    if (!actor) return false;
    for (ActorType t : types)
        if (actor->Is(t)) return true;
    return false;
}

const DialogueNodeAccessory::Attribute* DialogueNode::GetAttributeByType(AttributeType t) const {
    if (!hasAccessory()) return nullptr;
    for (const auto& a : accessory[0].attributes)
        if (a.type == t) return &a;
    return nullptr;
}

const DialogueNodeAccessory::Trigger* DialogueNode::GetTriggerByType(TriggerType t, std::optional<AccessoryEventType> e) const {
    if (!hasAccessory()) return nullptr;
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

Dialogue::Dialogue() : guid_(LoquentUtils::NewGuid()) {
    entryNode_.type = DialogueNodeType::Entry;
    entryNode_.x = 10;
    entryNode_.y = 10;
    entryNode_.dialogue = this;
}

Dialogue::~Dialogue() = default;

const DialogueNode* Dialogue::GetNodeByGuid(std::string_view guid, bool traverse) const {
    const DialogueNode* node = byGuid_ ? byGuid_->Find(nodes_, guid) : nullptr;
    if (node && traverse && !node->isContentNode()) return GetFirstContentNode(node->guid);
    return node;
}

const DialogueNode* Dialogue::GetNodeByCustomId(std::string_view customId, bool traverse) const {
    const DialogueNode* node = nullptr;
    if (!customId.empty()) {
        node = byCustomId_ ? byCustomId_->Find(nodes_, customId) : nullptr;
    } else {
        for (const auto& n : nodes_) // the table leaves out nodes without a custom id
            if (n.customId.empty()) {
                node = &n;
                break;
            }
    }
    if (node && traverse && !node->isContentNode()) return GetFirstContentNode(node->guid);
    return node;
}

int Dialogue::IndexOf(const DialogueNode& node) const {
    if (nodes_.empty() || &node < nodes_.data() || &node >= nodes_.data() + nodes_.size()) return -1;
    return static_cast<int>(&node - nodes_.data());
}

void Dialogue::SetFirstContentNodeFinder(FirstContentNodeFinder finder) {
    firstContentNodeFinder = finder ? finder : &Dialogue::PlainFirstContentNode;
}

const DialogueNode* Dialogue::GetFirstContentNode(std::string_view fromNodeGuid) const {
    return firstContentNodeFinder(*this, fromNodeGuid);
}

const DialogueNode* Dialogue::PlainFirstContentNode(const Dialogue& d, std::string_view fromNodeGuid) {
    std::string_view next = fromNodeGuid;
    if (next.empty()) {
        if (d.entryNode_.nodeConnectionsGuids.empty()) return nullptr;
        next = d.entryNode_.nodeConnectionsGuids[0];
    }
    // Each node is passed at most once, so a loop of non-content nodes ends.
    for (std::size_t steps = 0; steps <= d.nodes_.size(); ++steps) {
        const DialogueNode* node = d.byGuid_ ? d.byGuid_->Find(d.nodes_, next) : nullptr;
        if (!node || node->type == DialogueNodeType::None || node->type == DialogueNodeType::Entry) return nullptr;
        if (node->isContentNode()) return node;
        if (node->nodeConnectionsGuids.empty()) return nullptr;
        next = node->nodeConnectionsGuids[0];
    }
    return nullptr;
}

JumpToDialogueData Dialogue::GetJumpToDialogueData(const DialogueNode& node) const {
    JumpToDialogueData data;
    data.dialogueGuid = GetJumpToDialogueGuid(node);
    if (data.dialogueGuid) data.nodeGuid = std::string(node.texts.empty() ? std::string_view() : node.texts[0]);
    return data;
}

std::optional<std::string> Dialogue::GetJumpToDialogueGuid(const DialogueNode& node) const {
    if (Text::IsBlank(node.dataStr)) return std::nullopt;
    if (node.dataStr == "NEXT" || node.dataStr == "PREV") {
        const ProjectIndex* index = FileManager::currProjectIndex();
        if (!index) return std::nullopt;
        return node.dataStr == "NEXT" ? index->GetNextDialogueGuid(guid_, false) : index->GetPrevDialogueGuid(guid_, false);
    }
    return std::string(node.dataStr);
}

LoquentLocalVars& Dialogue::localVars() const { return LocalDataStore::LocalVars::Get(guid_); }
void Dialogue::ResetLocalData() const { LocalDataStore::ResetToDefault(guid_); }

std::size_t Dialogue::MemoryBytes() const {
    std::size_t bytes = sizeof(Dialogue) + stringBytes_ + nodes_.capacity() * sizeof(DialogueNode) +
                        views_.capacity() * sizeof(std::string_view) +
                        accessories_.capacity() * sizeof(DialogueNodeAccessory) +
                        triggers_.capacity() * sizeof(DialogueNodeAccessory::Trigger) +
                        attributes_.capacity() * sizeof(DialogueNodeAccessory::Attribute);
    for (const auto* index : {byGuid_.get(), byCustomId_.get()})
        if (index) bytes += sizeof(Index) + index->slots.capacity() * sizeof(std::uint32_t);
    for (const auto& s : replaced_) bytes += sizeof(std::string) + s->capacity();
    return bytes;
}

void Dialogue::CopyValuesFromDraft(DialogueDraft&& draft) {
    stringBytes_ = draft.strings.size();
    strings_ = std::make_unique<char[]>(stringBytes_ ? stringBytes_ : 1);
    if (stringBytes_) std::memcpy(strings_.get(), draft.strings.data(), stringBytes_);
    const char* base = strings_.get();
    auto view = [base](StrRef r) { return std::string_view(base + r.offset, r.size); };

    guid_.assign(view(draft.guid));
    collectionGuid_.assign(view(draft.collectionGuid));
    title_ = draft.hasTitle ? std::string(view(draft.title)) : "New Dialogue";
    comment_.assign(draft.hasComment ? view(draft.comment) : std::string_view());
    markup_ = draft.markup;

    views_.resize(draft.refs.size());
    for (std::size_t k = 0; k < draft.refs.size(); ++k) views_[k] = view(draft.refs[k]);
    triggers_.resize(draft.triggers.size());
    for (std::size_t k = 0; k < draft.triggers.size(); ++k) {
        triggers_[k].text = view(draft.triggers[k].text);
        triggers_[k].type = draft.triggers[k].type;
        triggers_[k].eventType = draft.triggers[k].eventType;
    }
    attributes_.resize(draft.attributes.size());
    for (std::size_t k = 0; k < draft.attributes.size(); ++k) {
        attributes_[k].text = view(draft.attributes[k].text);
        attributes_[k].type = draft.attributes[k].type;
    }
    accessories_.resize(draft.accessories.size());
    for (std::size_t k = 0; k < draft.accessories.size(); ++k) {
        const AccessoryDraft& a = draft.accessories[k];
        accessories_[k].triggers = std::span<const DialogueNodeAccessory::Trigger>(triggers_).subspan(a.trigFirst, a.trigCount);
        accessories_[k].attributes = std::span<const DialogueNodeAccessory::Attribute>(attributes_).subspan(a.attrFirst, a.attrCount);
    }

    auto make = [&](const NodeDraft& d, DialogueNode& n) {
        n.type = d.type;
        n.overlay = d.overlay;
        n.locMode = d.locMode;
        n.time = d.time;
        n.x = d.x;
        n.y = d.y;
        n.guid = view(d.guid);
        n.actorGuid = view(d.actorGuid);
        n.dataStr = view(d.dataStr);
        n.audioClipGuid = view(d.audioClipGuid);
        n.audioClip = view(d.audioClip);
        n.customId = view(d.customId);
        n.mood = view(d.mood);
        n.comment = view(d.comment);
        n.texts = std::span<const std::string_view>(views_).subspan(d.textsFirst, d.textsCount);
        n.nodeConnectionsGuids = std::span<const std::string_view>(views_).subspan(d.connFirst, d.connCount);
        n.accessory = std::span<const DialogueNodeAccessory>(accessories_).subspan(d.accFirst, d.accCount);
        n.dialogue = this;
    };
    make(draft.entry, entryNode_);
    nodes_.clear();
    nodes_.resize(draft.nodes.size());
    for (std::size_t k = 0; k < draft.nodes.size(); ++k) make(draft.nodes[k], nodes_[k]);
    BuildIndices();
    filled_ = true;
}

void Dialogue::BuildIndices() {
    byGuid_ = std::make_unique<Index>();
    byGuid_->Build(nodes_, &DialogueNode::guid);
    byCustomId_ = std::make_unique<Index>();
    byCustomId_->Build(nodes_, &DialogueNode::customId);
}

void Dialogue::ReplaceNodeText(std::size_t nodeIndex, std::size_t textIndex, std::string text) {
    if (nodeIndex >= nodes_.size()) return;
    DialogueNode& node = nodes_[nodeIndex];
    if (textIndex >= node.texts.size()) return;
    replaced_.push_back(std::make_unique<std::string>(std::move(text)));
    const auto at = static_cast<std::size_t>(node.texts.data() - views_.data()) + textIndex;
    views_[at] = *replaced_.back();
}

} // namespace KX::Loquent
