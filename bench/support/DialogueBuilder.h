// Small dialogues built in memory for the benchmarks: a node list with GUIDs the benchmark names,
// turned into a loaded Dialogue without files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueDraft.h"

namespace Bench {

struct NodeDef {
    std::string guid;
    KX::Loquent::DialogueNodeType type;
    std::vector<std::string> texts;
    std::vector<std::string> outputs;
    std::string dataStr;
    std::string actorGuid;
};

// The dialogue's GUID and title are `guid`; its entry leads to `first`.
inline std::shared_ptr<const KX::Loquent::Dialogue>
BuildDialogue(const std::string& guid, const std::string& first, const std::vector<NodeDef>& nodes) {
    using namespace KX::Loquent;
    DialogueDraft draft;
    draft.guid = draft.Add(guid);
    draft.title = draft.Add(guid);
    draft.hasTitle = true;
    auto fill = [&](NodeDraft& n, const NodeDef& s) {
        n.type = s.type;
        n.guid = draft.Add(s.guid);
        n.dataStr = draft.Add(s.dataStr);
        n.actorGuid = draft.Add(s.actorGuid);
        n.textsFirst = static_cast<std::uint32_t>(draft.refs.size());
        n.textsCount = static_cast<std::uint32_t>(s.texts.size());
        for (const auto& t : s.texts)
            draft.refs.push_back(draft.Add(t));
        n.connFirst = static_cast<std::uint32_t>(draft.refs.size());
        n.connCount = static_cast<std::uint32_t>(s.outputs.size());
        for (const auto& o : s.outputs)
            draft.refs.push_back(draft.Add(o));
    };
    fill(draft.entry, {guid + "-entry", DialogueNodeType::Entry, {}, {first}, "", ""});
    for (const NodeDef& s : nodes)
        fill(draft.nodes.emplace_back(), s);
    auto d = std::make_shared<Dialogue>();
    d->CopyValuesFromDraft(std::move(draft));
    return d;
}

} // namespace Bench
