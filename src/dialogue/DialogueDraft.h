// A dialogue file as read, before it becomes a Dialogue: strings packed in one buffer and referred
// to by offset, so that a file costs a handful of allocations however many nodes it has. The
// reader reuses one draft for every file it reads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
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

    [[gnu::always_inline]] StrRef Add(std::string_view s) {
        if (s.empty()) return {}; // most optional keys of a node are written empty
        if (s.size() > capacity_ - used_) Grow(s.size());
        std::memcpy(strings_.get() + used_, s.data(), s.size());
        const StrRef r{static_cast<std::uint32_t>(used_), static_cast<std::uint32_t>(s.size())};
        used_ += s.size();
        return r;
    }
    std::string_view View(StrRef r) const { return {strings_.get() + r.offset, r.size}; }
    // Every string added, one after the other.
    std::string_view Strings() const { return {strings_.get(), used_}; }
    // Room for that many bytes of strings without growing (a reader knows its text's size).
    void Reserve(std::size_t bytes) {
        if (bytes > capacity_ - used_) Grow(bytes);
    }

    // Empties it for the next file, keeping the memory.
    void Clear() {
        used_ = 0;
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

  private:
    void Grow(std::size_t more) {
        const std::size_t capacity = std::max(used_ + more, capacity_ * 2);
        auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
        if (used_) std::memcpy(bigger.get(), strings_.get(), used_);
        strings_ = std::move(bigger);
        capacity_ = capacity;
    }
    std::unique_ptr<char[]> strings_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace KX::Loquent
