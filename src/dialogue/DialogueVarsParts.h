// The small conversions the variables' files share (DialogueVars.cpp, DialogueLocalVars.cpp).
#pragma once

#include <cmath>
#include <limits>
#include <string_view>

#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentTypes.h"
#include "dialogue/SaveRecords.h"

namespace KX::Loquent::VarParts {

inline std::string_view Word(DialogueVarType t) {
    switch (t) {
    case DialogueVarType::Bool:
        return "bool";
    case DialogueVarType::Int:
        return "int";
    case DialogueVarType::Float:
        return "float";
    case DialogueVarType::String:
        return "string";
    default:
        return "unset";
    }
}

inline bool IsValueType(DialogueVarType t) {
    return t == DialogueVarType::Bool || t == DialogueVarType::Int || t == DialogueVarType::Float ||
           t == DialogueVarType::String;
}

// Float to int toward zero, defined for every input (NaN gives 0, out of range saturates).
inline int TruncateToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

inline bool BoolOfInt(int v) {
    return v == 1;
}
inline bool BoolOfFloat(float v) {
    return TruncateToInt(v) == 1;
}

// A saved store read back (DialogueVars.cpp): one position checked (false, after a warning, when
// it must be skipped), the three lists' lengths checked, and their common length.
bool SavedEntryUsable(const SDVars& d, std::size_t n, LoqWarnings& warnings);
bool SavedListsAligned(const SDVars& d, LoqWarnings& warnings);
std::size_t CommonLength(const SDVars& d);

} // namespace KX::Loquent::VarParts
