#include "dialogue/Dialogue.h"

#include <algorithm>
#include <cstring>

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

void NodeIndex::Build(std::span<const DialogueNode> nodes, std::string_view DialogueNode::*f) {
    field = f;
    std::size_t size = 8;
    while (size < nodes.size() * 2)
        size <<= 1;
    slots.assign(size, 0);
    mask = size - 1;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        std::string_view key = nodes[n].*field;
        if (key.empty()) continue;
        std::size_t at = std::hash<std::string_view>{}(key)&mask;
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

int DialogueNode::count() const {
    return dialogue ? LocalDataStore::NodeLocalData::GetCount(dialogue->guid(), guid) : 0;
}
void DialogueNode::SetCount(int c) const {
    if (dialogue) LocalDataStore::NodeLocalData::SetCount(dialogue->guid(), guid, c);
}

std::shared_ptr<const Actor> DialogueNode::GetActor() const {
    return Actor::ByGuid(actorGuid);
}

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

const DialogueNodeAccessory::Trigger*
DialogueNode::GetTriggerByType(TriggerType t, std::optional<AccessoryEventType> e) const {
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

Dialogue::Dialogue() {
    c_.guid = LoquentUtils::NewGuid();
    c_.entryNode.type = DialogueNodeType::Entry;
    c_.entryNode.x = 10;
    c_.entryNode.y = 10;
    c_.entryNode.dialogue = this;
    texts_ = std::make_shared<DialogueTextShelf>();
}

Dialogue::~Dialogue() = default;

const DialogueNode* Dialogue::GetNodeByGuid(std::string_view guid, bool traverse) const {
    const DialogueNode* node = c_.byGuid.Find(c_.nodes, guid);
    if (node && traverse && !node->isContentNode()) return GetFirstContentNode(node->guid);
    return node;
}

const DialogueNode* Dialogue::GetNodeByCustomId(std::string_view customId, bool traverse) const {
    const DialogueNode* node = nullptr;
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
    if (data.dialogueGuid) data.nodeGuid = std::string(texts.empty() ? std::string_view() : texts[0]);
    return data;
}

std::optional<std::string> Dialogue::GetJumpToDialogueGuid(const DialogueNode& node) const {
    if (Text::IsBlank(node.dataStr)) return std::nullopt;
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
    std::size_t bytes = sizeof(Dialogue) + c_.stringBytes + c_.nodes.capacity() * sizeof(DialogueNode) +
                        c_.views.capacity() * sizeof(std::string_view) +
                        c_.accessories.capacity() * sizeof(DialogueNodeAccessory) +
                        c_.triggers.capacity() * sizeof(DialogueNodeAccessory::Trigger) +
                        c_.attributes.capacity() * sizeof(DialogueNodeAccessory::Attribute) +
                        (c_.byGuid.slots.capacity() + c_.byCustomId.slots.capacity()) * sizeof(std::uint32_t);
    return bytes + sizeof(DialogueTextShelf) + texts_->MemoryBytes();
}

DialogueContent DialogueContent::Build(DialogueDraft&& draft, std::string_view indexGuid,
                                       const std::function<std::string_view(std::string_view)>& clipOf,
                                       std::vector<std::string>* problems) {
    DialogueContent c;
    if (!indexGuid.empty() && draft.View(draft.guid) != indexGuid) {
        // The index's GUID is the one every look-up uses.
        if (problems)
            problems->push_back("the file's GUID \"" + std::string(draft.View(draft.guid)) +
                                "\" differs from the index's \"" + std::string(indexGuid) +
                                "\"; the index's is used");
        draft.guid = draft.Add(indexGuid);
    }
    if (clipOf)
        for (NodeDraft& node : draft.nodes)
            if (node.audioClipGuid.size) {
                // Copied first: adding to the buffer may move what the view points at.
                const std::string clip(clipOf(draft.View(node.audioClipGuid)));
                if (!clip.empty()) node.audioClip = draft.Add(clip);
            }

    c.stringBytes = draft.strings.size();
    c.strings = std::make_unique<char[]>(c.stringBytes ? c.stringBytes : 1);
    if (c.stringBytes) std::memcpy(c.strings.get(), draft.strings.data(), c.stringBytes);
    const char* base = c.strings.get();
    auto view = [base](StrRef r) { return std::string_view(base + r.offset, r.size); };

    c.guid.assign(view(draft.guid));
    c.collectionGuid.assign(view(draft.collectionGuid));
    c.title = draft.hasTitle ? std::string(view(draft.title)) : "New Dialogue";
    c.comment.assign(draft.hasComment ? view(draft.comment) : std::string_view());
    c.markup = draft.markup;

    c.views.resize(draft.refs.size());
    for (std::size_t k = 0; k < draft.refs.size(); ++k)
        c.views[k] = view(draft.refs[k]);
    c.triggers.resize(draft.triggers.size());
    for (std::size_t k = 0; k < draft.triggers.size(); ++k) {
        c.triggers[k].text = view(draft.triggers[k].text);
        c.triggers[k].type = draft.triggers[k].type;
        c.triggers[k].eventType = draft.triggers[k].eventType;
    }
    c.attributes.resize(draft.attributes.size());
    for (std::size_t k = 0; k < draft.attributes.size(); ++k) {
        c.attributes[k].text = view(draft.attributes[k].text);
        c.attributes[k].type = draft.attributes[k].type;
    }
    c.accessories.resize(draft.accessories.size());
    for (std::size_t k = 0; k < draft.accessories.size(); ++k) {
        const AccessoryDraft& a = draft.accessories[k];
        c.accessories[k].triggers =
            std::span<const DialogueNodeAccessory::Trigger>(c.triggers).subspan(a.trigFirst, a.trigCount);
        c.accessories[k].attributes =
            std::span<const DialogueNodeAccessory::Attribute>(c.attributes).subspan(a.attrFirst, a.attrCount);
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
        n.textsFirst = d.textsFirst;
        n.textsCount = d.textsCount;
        n.nodeConnectionsGuids = std::span<const std::string_view>(c.views).subspan(d.connFirst, d.connCount);
        n.accessory = std::span<const DialogueNodeAccessory>(c.accessories).subspan(d.accFirst, d.accCount);
    };
    make(draft.entry, c.entryNode);
    c.nodes.resize(draft.nodes.size());
    for (std::size_t k = 0; k < draft.nodes.size(); ++k)
        make(draft.nodes[k], c.nodes[k]);
    c.byGuid.Build(c.nodes, &DialogueNode::guid);
    c.byCustomId.Build(c.nodes, &DialogueNode::customId);
    if (problems)
        for (std::size_t n = 0; n < c.nodes.size(); ++n)
            if (!c.nodes[n].guid.empty() && c.byGuid.Find(c.nodes, c.nodes[n].guid) != &c.nodes[n])
                problems->push_back("node " + std::to_string(n) + " has the GUID " +
                                    std::string(c.nodes[n].guid) +
                                    " of an earlier node; look-ups find the earlier one");
    return c;
}

void Dialogue::Adopt(DialogueContent&& content) {
    c_ = std::move(content);
    // Moving the content keeps every heap block where it was, so the nodes' views stay valid.
    c_.entryNode.dialogue = this;
    for (DialogueNode& n : c_.nodes)
        n.dialogue = this;
    texts_->UseFileTable(c_.views);
    filled_ = true;
}

void Dialogue::CopyValuesFromDraft(DialogueDraft&& draft) {
    Adopt(DialogueContent::Build(std::move(draft), {}, {}, nullptr));
}

void Dialogue::SetTranslatedTexts(const LocaleTexts& texts, std::string language) {
    texts_->Install(std::move(language), texts, c_.nodes);
}

} // namespace KX::Loquent
