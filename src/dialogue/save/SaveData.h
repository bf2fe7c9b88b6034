// The engine save file's top record and its JSON form.
//
//   {"dialogueGuid":"","nodeGuid":"","globalVars":{<vars>},"dialoguesLocalData":[
//      {"dialogueGuid":"...","vars":{<vars>},"nodesData":{"nodesGuids":[...],"nodeData":[
//          {"count":2,"textsSelectedStates":[{"txtIndex":1,"selected":true}]}]}}]}
//   <vars> = "ids","types","indexInTypeList","boolVals","stringVals","intVals","floatVals"
//
// Every key is written, in this order; an absent text is "", an absent list [] and an absent
// record one with empty lists. Floats are written in their shortest form that reads back to the
// same single-precision value.
//
// Reading is all or nothing: the text is checked whole (JSON, every key there with its kind,
// parallel lists of one length, every value index inside its list, numbers that fit) before a
// record is handed out, so a damaged file is refused before it can change any state.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/SaveRecords.h"

namespace KX::Loquent {

struct SaveData {
    std::string dialogueGuid;
    std::string nodeGuid;
    SDGlobalVars globalVars;
    std::vector<SDDialogueLocalData> dialoguesLocalData;
};

namespace SaveFile {

// The JSON text (without a byte-order mark). `pretty` puts every member on its own line.
// Non-finite floats, which JSON cannot hold, are written as the nearest finite value and
// reported in `clamped` (variable ids), when given.
std::string Write(const SaveData& data, bool pretty, std::vector<std::string>* clamped = nullptr);

// The record of a JSON text (surrounding white space allowed), or none with `error` saying what
// is wrong and where ("globalVars.indexInTypeList[3]: 7 is outside intVals (size 2)").
std::optional<SaveData> Read(std::string_view json, std::string& error);

} // namespace SaveFile

} // namespace KX::Loquent
