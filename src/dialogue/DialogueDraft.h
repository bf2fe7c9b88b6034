// A dialogue file as read, before it becomes a Dialogue: strings packed in one buffer and referred
// to by offset, so that a file costs a handful of allocations however many nodes it has. The
// reader reuses one draft for every file it reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/Dialogue.h"

namespace KX::Loquent {

struct StrRef {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

struct NodeDraft {
    DialogueNodeType type = DialogueNodeType::None;
    GUINodeOverlay overlay = GUINodeOverlay::None;
    int locMode = 1;
    float time = 2.5f;
    float x = 0, y = 0;
    StrRef guid, actorGuid, dataStr, audioClipGuid, audioClip, customId, mood, comment;
    std::uint32_t textsFirst = 0, textsCount = 0; // into DialogueDraft::refs
    std::uint32_t connFirst = 0, connCount = 0;
    std::uint32_t accFirst = 0, accCount = 0; // into DialogueDraft::accessories
};

struct AccessoryDraft {
    std::uint32_t trigFirst = 0, trigCount = 0, attrFirst = 0, attrCount = 0;
};
struct TriggerDraft {
    StrRef text;
    TriggerType type = TriggerType::_Unset;
    AccessoryEventType eventType = AccessoryEventType::Enter;
};
struct AttributeDraft {
    StrRef text;
    AttributeType type = AttributeType::_Unset;
};

struct DialogueDraft {
    std::string strings;
    std::vector<StrRef> refs;
    NodeDraft entry;
    std::vector<NodeDraft> nodes;
    std::vector<AccessoryDraft> accessories;
    std::vector<TriggerDraft> triggers;
    std::vector<AttributeDraft> attributes;
    StrRef guid, collectionGuid, title, comment;
    bool hasTitle = false;
    bool hasComment = false;
    DialogueMarkupData markup;

    StrRef Add(std::string_view s) {
        StrRef r{static_cast<std::uint32_t>(strings.size()), static_cast<std::uint32_t>(s.size())};
        strings.append(s);
        return r;
    }
    std::string_view View(StrRef r) const { return std::string_view(strings).substr(r.offset, r.size); }

    // Empties it for the next file, keeping the memory.
    void Clear() {
        strings.clear();
        refs.clear();
        entry = {};
        nodes.clear();
        accessories.clear();
        triggers.clear();
        attributes.clear();
        guid = collectionGuid = title = comment = {};
        hasTitle = hasComment = false;
        markup = {};
    }
};

} // namespace KX::Loquent
