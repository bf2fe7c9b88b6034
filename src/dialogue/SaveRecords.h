// The plain records of the engine save file that the variable stores and the local data store fill
// and read. Writing them as JSON is the save manager's job; these only carry the data.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace KX::Loquent {

// One variable store (the globals, or one dialogue's locals): parallel lists, values by type.
struct SDVars {
    std::vector<std::string> ids;
    std::vector<int> types;           // DialogueVarType values 2-5
    std::vector<int> indexInTypeList; // position in the list of that type, -1 for another type
    std::vector<bool> boolVals;
    std::vector<std::string> stringVals;
    std::vector<int> intVals;
    std::vector<float> floatVals;
};
struct SDGlobalVars : SDVars {};
struct SDLocalVars : SDVars {};

struct TextSelectedState {
    int txtIndex = 0;
    bool selected = false;
    friend bool operator==(const TextSelectedState&, const TextSelectedState&) = default;
};

struct SDNodeData {
    int count = 0; // 0 when only selections are stored
    std::optional<std::vector<TextSelectedState>> textsSelectedStates;
};

struct SDDialogueNodesLocalData {
    std::vector<std::string> nodesGuids; // parallel to nodeData
    std::vector<SDNodeData> nodeData;
};

struct SDDialogueLocalData {
    std::optional<std::string> dialogueGuid;
    std::optional<SDLocalVars> vars;
    std::optional<SDDialogueNodesLocalData> nodesData;
};

} // namespace KX::Loquent
