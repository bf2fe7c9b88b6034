/*
 * Keeps the changing data of dialogues in one process-wide static: a set of local variables per
 * dialogue guid, and per dialogue and node a count and the list of texts already selected. Beside
 * each map stands a list of its keys in the order they were added, and both must change together,
 * because saving walks the lists. Node entries are created by the first non-default value and
 * mostly pruned when the last one goes, while variable sets stay until LocalVars::Clear. Loading
 * resets the store first and then fills it record by record.
 */
#include "dialogue/LocalDataStore.h"

#include <algorithm>
#include <optional>

#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentUtils.h"

namespace KX::Loquent {
namespace {

// A map that remembers the order its keys were first added (the save order).
template <class V> struct OrderedMap {
    std::vector<std::string> order;
    StringMap<V> map;

    V* Find(std::string_view key) {
        auto it = map.find(key);
        return it == map.end() ? nullptr : &it->second;
    }
    // A new key starts with a value-initialized V (0 for a count) and goes to the end of the
    // order, so a key erased and added again loses its old place.
    V& GetOrAdd(std::string_view key) {
        auto it = map.find(key);
        if (it != map.end()) return it->second;
        order.emplace_back(key);
        return map[std::string(key)];
    }
    void Erase(std::string_view key) {
        auto it = map.find(key);
        if (it == map.end()) return;
        map.erase(it);
        std::erase(order, key);
    }
    bool empty() const { return map.empty(); }
};

using States = std::vector<TextSelectedState>;

// An absent map and an empty one differ: empty() asks only whether the maps exist, so a dialogue
// whose state map was emptied by ResetAllSelectedStatesForNode stays listed and is still saved.
struct NodeMaps {
    std::optional<OrderedMap<int>> counts;
    std::optional<OrderedMap<States>> states;
    bool empty() const { return !counts && !states; }
};

struct Data {
    std::vector<std::string> varsOrder;
    // Held by pointer, so a reference from LocalVars::Get survives later insertions into the map;
    // LocalVars::Clear ends it, a reset does not.
    StringMap<std::unique_ptr<LoquentLocalVars>> vars;
    std::vector<std::string> nodeOrder;
    StringMap<NodeMaps> nodes;
};

Data& D() {
    static Data data;
    return data;
}

void ListNodeDialogue(std::string_view guid) {
    auto& order = D().nodeOrder;
    if (std::find(order.begin(), order.end(), guid) == order.end()) order.emplace_back(guid);
}

// Drops a dialogue's node entry (and its listing) once it holds neither map.
void PruneNodeDialogue(std::string_view guid) {
    auto it = D().nodes.find(guid);
    if (it == D().nodes.end() || !it->second.empty()) return;
    // A copy, because `guid` may be a view into the strings erased here, such as an element of
    // StoredDialogueGuids().
    std::string key(guid);
    D().nodes.erase(it);
    std::erase(D().nodeOrder, key);
}

NodeMaps* FindNodes(std::string_view guid) {
    auto it = D().nodes.find(guid);
    return it == D().nodes.end() ? nullptr : &it->second;
}

// Null when the dialogue, its state map or the node is missing. The pointer leads into the store
// and dies with the node's entry, so it must not be used after a reset or an erase.
States* FindStates(std::string_view dialogueGuid, std::string_view nodeGuid) {
    NodeMaps* maps = FindNodes(dialogueGuid);
    return maps && maps->states ? maps->states->Find(nodeGuid) : nullptr;
}

} // namespace

// ---- both halves

void LocalDataStore::Clear() {
    LocalVars::Clear();
    NodeLocalData::Clear();
}

// Variable sets are reset in place and keep their listing, so they are still saved afterwards;
// node data, whose default is to be absent, is removed.
void LocalDataStore::ResetAllToDefault() {
    LocalVars::ResetAllToDefault();
    NodeLocalData::Clear();
}

void LocalDataStore::ResetToDefault(std::string_view dialogueGuid) {
    LocalVars::ResetToDefault(dialogueGuid);
    NodeLocalData::ClearDialogue(dialogueGuid);
}

void LocalDataStore::SaveAllTo(std::vector<SDDialogueLocalData>& list) {
    // With variables for A and B and node data for B and C, the records come out as A, B, C. They
    // are appended; what `list` already holds stays.
    std::vector<std::string> guids = D().varsOrder;
    for (const auto& g : D().nodeOrder)
        if (std::find(guids.begin(), guids.end(), g) == guids.end()) guids.push_back(g);
    for (const auto& g : guids) {
        SDDialogueLocalData record;
        record.dialogueGuid = g;
        LocalVars::SaveDialogueDataTo(g, record);
        NodeLocalData::SaveDialogueDataTo(g, record);
        list.push_back(std::move(record));
    }
}

void LocalDataStore::LoadAllFrom(const std::vector<SDDialogueLocalData>& list) {
    // Needed first: neither loader below touches dialogues missing from the list, and the node
    // loader leaves old maps in place where a record has none.
    ResetAllToDefault();
    LoqWarnings warnings("LoquentLocalVars.LoadFrom"); // one count over every dialogue
    for (const auto& record : list) {
        if (!record.dialogueGuid) continue;
        LocalVars::LoadDialogueDataFrom(record, &warnings);
        NodeLocalData::LoadDialogueDataFrom(record);
    }
}

// ---- local variables

LoquentLocalVars& LocalDataStore::LocalVars::Get(std::string_view dialogueGuid) {
    auto& vars = D().vars;
    auto it = vars.find(dialogueGuid);
    if (it != vars.end()) return *it->second;
    // Even a first read lists the dialogue, so it takes its place in the save order here; Find
    // looks without creating.
    D().varsOrder.emplace_back(dialogueGuid);
    auto& slot = vars[std::string(dialogueGuid)];
    slot = std::make_unique<LoquentLocalVars>(false);
    return *slot;
}

LoquentLocalVars* LocalDataStore::LocalVars::Find(std::string_view dialogueGuid) {
    auto it = D().vars.find(dialogueGuid);
    return it == D().vars.end() ? nullptr : it->second.get();
}

const std::vector<std::string>& LocalDataStore::LocalVars::StoredDialogueGuids() {
    return D().varsOrder;
}

void LocalDataStore::LocalVars::Clear() {
    D().varsOrder.clear();
    D().vars.clear();
}

void LocalDataStore::LocalVars::ResetAllToDefault() {
    for (auto& [guid, vars] : D().vars)
        vars->Clear();
}

void LocalDataStore::LocalVars::ResetToDefault(std::string_view dialogueGuid) {
    if (LoquentLocalVars* v = Find(dialogueGuid)) v->Clear();
}

void LocalDataStore::LocalVars::SaveDialogueDataTo(std::string_view dialogueGuid,
                                                   SDDialogueLocalData& record) {
    if (LoquentLocalVars* v = Find(dialogueGuid)) {
        record.vars.emplace();
        v->SaveInto(*record.vars);
    }
}

void LocalDataStore::LocalVars::LoadDialogueDataFrom(const SDDialogueLocalData& record,
                                                     LoqWarnings* warnings) {
    if (!record.dialogueGuid) return;
    // Creates the set even when the record has no variables, in which case it ends up cleared.
    LoquentLocalVars& v = Get(*record.dialogueGuid);
    if (record.vars)
        v.LoadFrom(*record.vars, warnings);
    else
        v.Clear();
}

// ---- node data

int LocalDataStore::NodeLocalData::GetCount(std::string_view dialogueGuid, std::string_view nodeGuid) {
    NodeMaps* maps = FindNodes(dialogueGuid);
    if (!maps || !maps->counts) return 0;
    const int* c = maps->counts->Find(nodeGuid);
    return c ? *c : 0;
}

void LocalDataStore::NodeLocalData::SetCount(std::string_view dialogueGuid, std::string_view nodeGuid,
                                             int count) {
    // Zero means the same as no entry, so it is not stored but removes the entry. Any other value,
    // negative ones included, is kept.
    if (count != 0) {
        NodeMaps& maps = D().nodes[std::string(dialogueGuid)];
        ListNodeDialogue(dialogueGuid);
        if (!maps.counts) maps.counts.emplace();
        maps.counts->GetOrAdd(nodeGuid) = count;
        return;
    }
    NodeMaps* maps = FindNodes(dialogueGuid);
    if (!maps || !maps->counts || !maps->counts->Find(nodeGuid)) return;
    maps->counts->Erase(nodeGuid);
    // Must precede the pruning, which drops the dialogue only once neither map exists.
    if (maps->counts->empty()) maps->counts.reset();
    PruneNodeDialogue(dialogueGuid);
}

bool LocalDataStore::NodeLocalData::GetSelectedState(std::string_view dialogueGuid, std::string_view nodeGuid,
                                                     int textIndex) {
    const States* list = FindStates(dialogueGuid, nodeGuid);
    return list && GetStateByTxtIndex(*list, textIndex);
}

void LocalDataStore::NodeLocalData::SetSelectedState(std::string_view dialogueGuid, std::string_view nodeGuid,
                                                     int textIndex, bool selected) {
    if (selected) {
        NodeMaps& maps = D().nodes[std::string(dialogueGuid)];
        ListNodeDialogue(dialogueGuid);
        if (!maps.states) maps.states.emplace();
        States& list = maps.states->GetOrAdd(nodeGuid);
        // Selecting 2, then 0, then 2 again leaves the list as 2, 0, so GetLastSelectedState gives
        // 0.
        const int at = GetTextSelectedStateIndexByTxtIndex(list, textIndex);
        if (at >= 0)
            list[static_cast<std::size_t>(at)] = {textIndex, true}; // stays where it was first selected
        else
            list.push_back({textIndex, true});
        return;
    }
    NodeMaps* maps = FindNodes(dialogueGuid);
    States* list = maps && maps->states ? maps->states->Find(nodeGuid) : nullptr;
    if (!list) return;
    const int at = GetTextSelectedStateIndexByTxtIndex(*list, textIndex);
    if (at < 0) return;
    // The removal climbs only as far as things become empty: the list, then the node, then the
    // state map, then the dialogue's entry.
    list->erase(list->begin() + at);
    if (!list->empty()) return;
    maps->states->Erase(nodeGuid);
    if (maps->states->empty()) maps->states.reset();
    PruneNodeDialogue(dialogueGuid);
}

void LocalDataStore::NodeLocalData::ResetAllSelectedStatesForNode(std::string_view dialogueGuid,
                                                                  std::string_view nodeGuid) {
    // The dialogue's (possibly empty) state map and its listing stay, as callers expect.
    NodeMaps* maps = FindNodes(dialogueGuid);
    if (maps && maps->states) maps->states->Erase(nodeGuid);
}

int LocalDataStore::NodeLocalData::GetLastSelectedState(std::string_view dialogueGuid,
                                                        std::string_view nodeGuid) {
    const States* list = FindStates(dialogueGuid, nodeGuid);
    // A loaded list can be empty, because the loader stores it as the record has it, so being
    // found is not enough for back().
    return list && !list->empty() ? list->back().txtIndex : -1;
}

const std::vector<TextSelectedState>*
LocalDataStore::NodeLocalData::GetSelectedStates(std::string_view dialogueGuid, std::string_view nodeGuid) {
    return FindStates(dialogueGuid, nodeGuid);
}

int LocalDataStore::NodeLocalData::GetSetSmartRandomTextIndex(std::string_view dialogueGuid,
                                                              std::string_view nodeGuid, int n, bool set) {
    // With fewer than two texts there is nothing to choose; 0 is returned and nothing is recorded,
    // even when `set` is true.
    if (n < 2) return 0;
    int pick = LoquentUtils::Random::Range(0, n);
    if (const States* list = FindStates(dialogueGuid, nodeGuid)) {
        // Only indices below n count: a list restored from an older project may name more elements
        // than the node has now, and must neither end the cycle early nor stall the redraw.
        std::vector<bool> used(static_cast<std::size_t>(n), false);
        // With n = 3 and the list 2, 0, usedCount is 2 and the draw repeats until it gives 1. Once
        // 1 is recorded, the next call counts 3, empties the list and draws until it gets 0 or 2,
        // so the text that ended one cycle does not open the next.
        int usedCount = 0;
        for (const auto& s : *list)
            if (s.selected && s.txtIndex >= 0 && s.txtIndex < n &&
                !used[static_cast<std::size_t>(s.txtIndex)]) {
                used[static_cast<std::size_t>(s.txtIndex)] = true;
                ++usedCount;
            }
        if (usedCount == n) {
            // Read before the reset, which frees the list. If it is n or more, no pick equals it
            // and the first draw stands.
            const int last = list->back().txtIndex;
            ResetAllSelectedStatesForNode(dialogueGuid,
                                          nodeGuid); // a new cycle, also when only looking ahead
            while (pick == last)
                pick = LoquentUtils::Random::Range(0, n);
        } else {
            for (int tries = 0; used[static_cast<std::size_t>(pick)]; ++tries) {
                if (tries >= 64) { // a generator stuck on used values: take the first unused one
                    pick = static_cast<int>(std::find(used.begin(), used.end(), false) - used.begin());
                    break;
                }
                pick = LoquentUtils::Random::Range(0, n);
            }
        }
    }
    // Without `set` the pick is only a look ahead: it is not remembered, and a later call draws
    // afresh.
    if (set) SetSelectedState(dialogueGuid, nodeGuid, pick, true);
    return pick;
}

void LocalDataStore::NodeLocalData::ClearDialogue(std::string_view dialogueGuid) {
    auto it = D().nodes.find(dialogueGuid);
    if (it == D().nodes.end()) return;
    std::string key(dialogueGuid);
    D().nodes.erase(it);
    std::erase(D().nodeOrder, key);
}

void LocalDataStore::NodeLocalData::Clear() {
    D().nodeOrder.clear();
    D().nodes.clear();
}

const std::vector<std::string>& LocalDataStore::NodeLocalData::StoredDialogueGuids() {
    return D().nodeOrder;
}

void LocalDataStore::NodeLocalData::SaveDialogueDataTo(std::string_view dialogueGuid,
                                                       SDDialogueLocalData& record) {
    NodeMaps* maps = FindNodes(dialogueGuid);
    if (!maps) return;
    // Counts go first and states are merged in: with a count of 2 for node a and states for b and
    // a, the guids are a, b and the data {2, states of a}, {0, states of b}. The two lists must
    // stay parallel, as loading pairs them by index.
    if (maps->counts) {
        auto& out = record.nodesData.emplace();
        for (const auto& node : maps->counts->order) {
            out.nodesGuids.push_back(node);
            out.nodeData.push_back({*maps->counts->Find(node), std::nullopt});
        }
    }
    if (maps->states) {
        if (!record.nodesData) record.nodesData.emplace();
        auto& out = *record.nodesData;
        for (const auto& node : maps->states->order) {
            const States& list = *maps->states->Find(node);
            auto at = std::find(out.nodesGuids.begin(), out.nodesGuids.end(), node);
            if (at != out.nodesGuids.end()) {
                out.nodeData[static_cast<std::size_t>(at - out.nodesGuids.begin())].textsSelectedStates =
                    list;
            } else {
                out.nodesGuids.push_back(node);
                out.nodeData.push_back({0, list});
            }
        }
    }
}

void LocalDataStore::NodeLocalData::LoadDialogueDataFrom(const SDDialogueLocalData& record) {
    if (!record.dialogueGuid || !record.nodesData) return;
    const std::string& guid = *record.dialogueGuid;
    const auto& data = *record.nodesData;
    const std::size_t n =
        std::min(data.nodesGuids.size(), data.nodeData.size()); // lists of unequal length: the common part
    bool anyCount = false, anyStates = false;
    for (std::size_t k = 0; k < n; ++k) {
        anyCount |= data.nodeData[k].count != 0;
        anyStates |= data.nodeData[k].textsSelectedStates.has_value();
    }
    // Decided before anything is created, so a record of zeros without state lists leaves no empty
    // entry behind.
    if (!anyCount && !anyStates) return;
    NodeMaps& maps = D().nodes[guid];
    ListNodeDialogue(guid);
    if (anyCount) {
        // Replaces the whole map, so for a dialogue listed in two records the later counts win;
        // within one record a repeated node keeps its last non-zero count.
        maps.counts.emplace();
        for (std::size_t k = 0; k < n; ++k)
            if (data.nodeData[k].count != 0)
                maps.counts->GetOrAdd(data.nodesGuids[k]) = data.nodeData[k].count;
    }
    if (anyStates) {
        maps.states.emplace();
        for (std::size_t k = 0; k < n; ++k)
            if (data.nodeData[k].textsSelectedStates)
                maps.states->GetOrAdd(data.nodesGuids[k]) = *data.nodeData[k].textsSelectedStates;
    }
}

// A copy the caller owns, unaffected by later changes to the store; null for a null list.
std::unique_ptr<std::vector<TextSelectedState>>
LocalDataStore::NodeLocalData::Clone(const std::vector<TextSelectedState>* list) {
    return list ? std::make_unique<std::vector<TextSelectedState>>(*list) : nullptr;
}

bool LocalDataStore::NodeLocalData::GetStateByTxtIndex(const std::vector<TextSelectedState>& list,
                                                       int textIndex) {
    const int at = GetTextSelectedStateIndexByTxtIndex(list, textIndex);
    // An entry can be present with `selected` false, since a loaded list is taken as it is.
    return at >= 0 && list[static_cast<std::size_t>(at)].selected;
}

int LocalDataStore::NodeLocalData::GetTextSelectedStateIndexByTxtIndex(
    const std::vector<TextSelectedState>& list, int textIndex) {
    // With duplicate indices in a loaded list, the first entry counts.
    for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k].txtIndex == textIndex) return static_cast<int>(k);
    return -1;
}

} // namespace KX::Loquent
