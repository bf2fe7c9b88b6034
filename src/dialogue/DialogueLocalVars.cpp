// Local variables: the variables of one dialogue ("$name"), owned by the local data store.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "dialogue/DialogueVars.h"
#include "dialogue/DialogueVarsParts.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/Text.h"

namespace KX::Loquent {

using namespace VarParts;
using Log = Loqlogger;

// ---- local variables

const LoquentLocalVars::Value* LoquentLocalVars::Find(std::string_view id) const {
    // The pointer aims into values_, so it dangles once that entry is erased or the store is
    // cleared; callers read it at once and don't keep it.
    auto it = values_.find(id);
    return it == values_.end() ? nullptr : &it->second;
}

DialogueVarType LoquentLocalVars::GetType(std::string_view id) const {
    const Value* v = Find(id);
    return v ? v->type : DialogueVarType::Unset;
}

namespace {
// Returns nothing, so a getter can call it before a comma and give its neutral value in the same
// return statement. The shown text is what the message claims the getter returns, so the two must
// be changed together.
void LocalMissing(bool editor, std::string_view op, std::string_view word, std::string_view id,
                  std::string_view shown) {
    if (editor) return;
    Log::IntLogWarning(
        fmt::format("LoquentLocalVars.{}", op),
        fmt::format("Dialogue has not yet encountered a {} variable named \"{}\" :: Returning \"{}\"", word,
                    Text::Excerpt(id, 60), Text::Excerpt(shown, 60)));
}
// Reached only when a string local holds text that doesn't parse as the requested type; the
// numeric and bool types convert without a message.
void LocalUnreadable(bool editor, std::string_view op, std::string_view id, std::string_view word) {
    if (editor) return;
    Log::IntLogWarning(fmt::format("LoquentLocalVars.{}", op),
                       fmt::format("Var {} is of the incorrect type (is string but is requested as {})",
                                   Text::Excerpt(id, 60), word));
}
} // namespace

// Converts by the stored type, not by what the caller expects. A missing name and an unreadable
// string both give false, so a caller that must tell them from a stored false has to ask GetType.
bool LoquentLocalVars::GetBool(std::string_view id) const {
    const Value* v = Find(id);
    if (!v) return LocalMissing(_editorVars, "GetBool", "bool", id, "False"), false;
    switch (v->type) {
    case DialogueVarType::Bool:
        return v->b;
    case DialogueVarType::Int:
        return BoolOfInt(v->i);
    case DialogueVarType::Float:
        return BoolOfFloat(v->f);
    default:
        if (auto b = Text::ParseBool(v->s)) return *b;
        LocalUnreadable(_editorVars, "GetBool", id, "bool");
        return false;
    }
}

// A bool true reads as 1 and a string "12" as 12. Reading leaves the stored type alone: the string
// stays a string afterwards.
int LoquentLocalVars::GetInt(std::string_view id) const {
    const Value* v = Find(id);
    if (!v) return LocalMissing(_editorVars, "GetInt", "int", id, "0"), 0;
    switch (v->type) {
    case DialogueVarType::Bool:
        return v->b ? 1 : 0;
    case DialogueVarType::Int:
        return v->i;
    case DialogueVarType::Float:
        return TruncateToInt(v->f);
    default:
        // Invariant culture, like every other number the engine reads.
        if (auto i = Text::ParseInt(v->s)) return *i;
        LocalUnreadable(_editorVars, "GetInt", id, "int");
        return 0;
    }
}

// An int converts to the nearest float, which is exact only up to 16777216 in size: 16777217 reads
// back as 16777216.
float LoquentLocalVars::GetFloat(std::string_view id) const {
    const Value* v = Find(id);
    if (!v) return LocalMissing(_editorVars, "GetFloat", "float", id, "0"), 0.0f;
    switch (v->type) {
    case DialogueVarType::Bool:
        return v->b ? 1.0f : 0.0f;
    case DialogueVarType::Int:
        return static_cast<float>(v->i);
    case DialogueVarType::Float:
        return v->f;
    default:
        if (auto f = Text::ParseFloat(v->s)) return *f;
        LocalUnreadable(_editorVars, "GetFloat", id, "float");
        return 0.0f;
    }
}

// Any stored type can be read as text, so this getter has no unreadable case. A missing variable
// gives an empty string, just as an empty string local does; ignoreMissingWarning silences only
// the message, not that result.
std::string LoquentLocalVars::GetString(std::string_view id, bool ignoreMissingWarning) const {
    const Value* v = Find(id);
    if (!v) {
        if (!ignoreMissingWarning) LocalMissing(_editorVars, "GetString", "string", id, "");
        return {};
    }
    switch (v->type) {
    case DialogueVarType::Bool:
        return Text::FormatBool(v->b);
    case DialogueVarType::Int:
        return Text::FormatInt(v->i);
    case DialogueVarType::Float:
        return Text::FormatFloat(v->f);
    default:
        return v->s;
    }
}

// The missing case is reported here under this method's own name, with no type word because none
// was asked for. GetString is then called on a name known to exist.
std::string LoquentLocalVars::GetValue(std::string_view id) const {
    if (!Find(id)) {
        LocalMissing(_editorVars, "GetValue", "", id, "");
        return {};
    }
    return GetString(id, true);
}

// Drops the old variable and lists the new one last, with every field but the type at its default.
// With a, b, c stored, giving a another type leaves the order b, c, a. The reference is for
// filling in at once; a later removal of the variable ends it.
LoquentLocalVars::Value& LoquentLocalVars::Recreate(std::string_view idView, DialogueVarType type) {
    std::string id(idView); // the view may point into what the removal frees
    RemoveIdIfExists(id);
    // The list takes its copy before the next line moves the string into the map; the other way
    // round would list an empty or unspecified name.
    ids_.push_back(id);
    Value& v = values_[std::move(id)];
    v = Value{};
    v.type = type;
    return v;
}

// The id must not view the map's own key or an element of ids_: the first erase frees the key, and
// the second still compares against the view. Both containers are cleaned together, since SaveInto
// walks ids_ and looks each name up in values_.
void LoquentLocalVars::RemoveIdIfExists(std::string_view id) {
    auto it = values_.find(id);
    if (it != values_.end()) values_.erase(it);
    std::erase(ids_, id);
}

void LoquentLocalVars::Clear() {
    ids_.clear();
    values_.clear();
}

// A variable that is already a bool keeps its entry and its place in the list; any other type is
// replaced through Recreate. In editor mode nothing is written, and Unset tells the caller so.
DialogueVarType LoquentLocalVars::SetBool(std::string_view id, bool value) {
    if (_editorVars) return DialogueVarType::Unset;
    auto it = values_.find(id);
    Value& v = (it != values_.end() && it->second.type == DialogueVarType::Bool)
                   ? it->second
                   : Recreate(id, DialogueVarType::Bool);
    v.b = value;
    return DialogueVarType::Bool;
}

DialogueVarType LoquentLocalVars::SetInt(std::string_view id, int value) {
    if (_editorVars) return DialogueVarType::Unset;
    auto it = values_.find(id);
    if (it != values_.end() && it->second.type == DialogueVarType::Float) {
        it->second.f = static_cast<float>(value); // an int written to a float local keeps it a float
        return DialogueVarType::Float;
    }
    Value& v = (it != values_.end() && it->second.type == DialogueVarType::Int)
                   ? it->second
                   : Recreate(id, DialogueVarType::Int);
    v.i = value;
    return DialogueVarType::Int;
}

// Unlike SetInt on a Float, a float written to an Int local does change the type: the variable is
// recreated as Float and moves to the end of the list.
DialogueVarType LoquentLocalVars::SetFloat(std::string_view id, float value) {
    if (_editorVars) return DialogueVarType::Unset;
    auto it = values_.find(id);
    Value& v = (it != values_.end() && it->second.type == DialogueVarType::Float)
                   ? it->second
                   : Recreate(id, DialogueVarType::Float);
    v.f = value;
    return DialogueVarType::Float;
}

DialogueVarType LoquentLocalVars::SetString(std::string_view id, std::string_view value) {
    if (_editorVars) return DialogueVarType::Unset;
    auto it = values_.find(id);
    Value& v = (it != values_.end() && it->second.type == DialogueVarType::String)
                   ? it->second
                   : Recreate(id, DialogueVarType::String);
    v.s.assign(value);
    return DialogueVarType::String;
}

// Settles the type of a variable without giving it a value, and returns the type it ends up with,
// which may not be the one asked for.
DialogueVarType LoquentLocalVars::StoreVarAs(std::string_view id, DialogueVarType varType,
                                             bool overwriteIfDifferentType) {
    // Editor mode echoes the requested type although nothing is stored, where the setters return
    // Unset.
    if (_editorVars) return varType;
    if (!IsValueType(varType)) return GetType(id);
    auto it = values_.find(id);
    if (it != values_.end()) {
        Value& v = it->second;
        if (!overwriteIfDifferentType || v.type == varType) return v.type;
        // Widening happens in place, so the value and the list position survive: Int 3 becomes
        // Float 3.0 instead of restarting at zero.
        if (v.type == DialogueVarType::Int && varType == DialogueVarType::Float) {
            v.f = static_cast<float>(v.i);
            v.type = DialogueVarType::Float;
            return DialogueVarType::Float;
        }
        // Narrowing is refused even with overwriting allowed, so a fraction is not lost: a Float
        // 2.5 stays as it is.
        if (v.type == DialogueVarType::Float && varType == DialogueVarType::Int)
            return DialogueVarType::Float;
    }
    // New, or replaced by another type: listed once, at the end, with the neutral value.
    Recreate(id, varType);
    return varType;
}

// With overwrite set, an existing variable starts over even when its type already matches: its
// value is lost and it moves to the end of the list.
void LoquentLocalVars::CreateVar(std::string_view id, DialogueVarType varType, bool overwrite) {
    if (_editorVars) return;
    if (const Value* v = Find(id); v && !overwrite) {
        Log::IntLogWarning("LoquentLocalVars.CreateVar",
                           fmt::format("Variable already exists as {} and won't be overwritten",
                                       DialogueVarTypeName(v->type)));
        return;
    }
    if (!IsValueType(varType)) return;
    Recreate(id, varType);
}

// Writes parallel lists, one position per variable, with the value kept in a list of its own type.
// From empty data, Int a=5, Bool b=true, Int c=7 give indexInTypeList 0, 0, 1, with intVals 5, 7
// and boolVals true. It appends, so data already holding entries keeps them.
void LoquentLocalVars::SaveInto(SDLocalVars& data) const {
    for (const auto& id : ids_) {
        const Value* v = Find(id);
        if (!v) continue;
        data.ids.push_back(id);
        data.types.push_back(static_cast<int>(v->type));
        // In each case the size is read before the value is pushed, which makes it the index of
        // that value.
        switch (v->type) {
        case DialogueVarType::Bool:
            data.indexInTypeList.push_back(static_cast<int>(data.boolVals.size()));
            data.boolVals.push_back(v->b);
            break;
        case DialogueVarType::String:
            data.indexInTypeList.push_back(static_cast<int>(data.stringVals.size()));
            data.stringVals.push_back(v->s);
            break;
        case DialogueVarType::Int:
            data.indexInTypeList.push_back(static_cast<int>(data.intVals.size()));
            data.intVals.push_back(v->i);
            break;
        case DialogueVarType::Float:
            data.indexInTypeList.push_back(static_cast<int>(data.floatVals.size()));
            data.floatVals.push_back(v->f);
            break;
        default:
            // A placeholder index keeps the lists the same length, so later variables still line
            // up.
            data.indexInTypeList.push_back(-1);
            break;
        }
    }
}

void LoquentLocalVars::LoadFrom(const SDLocalVars& data, LoqWarnings* given) {
    LoqWarnings own("LoquentLocalVars.LoadFrom");
    LoqWarnings& warnings = given ? *given : own;
    // Loading replaces the store, it doesn't merge: variables absent from the data are gone
    // afterwards.
    Clear();
    SavedListsAligned(data, warnings);
    const std::size_t n = CommonLength(data);
    for (std::size_t k = 0; k < n; ++k) {
        const auto type = static_cast<DialogueVarType>(data.types[k]);
        if (!IsValueType(type) || !SavedEntryUsable(data, k, warnings)) continue;
        // This cast would turn -1 into a huge index, so the checks on the line before must run
        // first.
        const auto at = static_cast<std::size_t>(data.indexInTypeList[k]);
        const std::string& id = data.ids[k];
        switch (type) {
        case DialogueVarType::Bool:
            // Entries go through the ordinary setters, which rebuild ids_ in saved order. A
            // repeated id ends with the later value, though an Int after a Float of the same id
            // stays Float. In editor mode the setters store nothing, so the store stays empty.
            SetBool(id, data.boolVals[at]);
            break;
        case DialogueVarType::String:
            SetString(id, data.stringVals[at]);
            break;
        case DialogueVarType::Int:
            SetInt(id, data.intVals[at]);
            break;
        default:
            SetFloat(id, data.floatVals[at]);
            break;
        }
    }
}

} // namespace KX::Loquent
