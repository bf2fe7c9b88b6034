// Global variables: the project's record and the live store of globals, the summary of what one
// evaluation changed, and the enumerations' names. Local variables are in DialogueLocalVars.cpp.
#include "dialogue/DialogueVars.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "dialogue/DialogueVarsParts.h"
#include "dialogue/LoquentData.h"
#include "dialogue/Text.h"

namespace KX::Loquent {

using namespace VarParts;

namespace {

using Log = Loqlogger;

// One live value. Only the field that matches `type` carries it and the other three keep their
// defaults, so each reader and writer has to pick the field by `type`. For a getter variable none
// of them is filled: the entry just marks the id as one whose value is asked for.
struct GlobalEntry {
    DialogueVarType type = DialogueVarType::Unset;
    bool isGetter = false;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
};

// `type` is the one given at registration. ReadGetter uses it to parse the text and the Get
// functions convert from it, whatever type the project declares for the id.
struct Getter {
    DialogueVarType type;
    LoquentVars::GetterFunction read;
};

// The state behind all the static functions of LoquentVars. Getters sit in a map of their own, so
// that Init and Unload can empty `vars` without losing the registered functions.
struct Store {
    // Tells "no project loaded yet" from "project has no such variable", which get different
    // warnings. Init sets it, Unload leaves it alone and ResetStore clears it.
    bool initialized = false;
    StringMap<GlobalEntry> vars;
    StringMap<Getter> getters;
};

// A function-local static is built on the first call, so code that runs during static
// initialization can already use the store.
Store& TheStore() {
    static Store store;
    return store;
}

// Reads: the stored value converted to the requested type, or why there is none.
struct Read {
    const GlobalEntry* entry = nullptr;
    GlobalEntry getterValue; // filled for getters
};

// Asks the registered function for its text and parses it into a temporary entry, so the callers
// convert it as they would a stored one. Nothing is cached: each read calls the function again.
// Text that doesn't parse gives the neutral value without a warning; nullopt means only that no
// function is registered for the id.
std::optional<GlobalEntry> ReadGetter(std::string_view id) {
    auto& getters = TheStore().getters;
    auto it = getters.find(id);
    if (it == getters.end()) {
        Log::IntLogWarning("LoquentVars", fmt::format("Can't find getter \"{}\"", id));
        return std::nullopt;
    }
    GlobalEntry e;
    e.type = it->second.type;
    // Calling an empty std::function throws, so a getter registered without a function counts as
    // empty text.
    std::string text = it->second.read ? it->second.read() : std::string();
    switch (e.type) {
    case DialogueVarType::Bool:
        e.b = Text::ParseBool(text).value_or(false);
        break;
    case DialogueVarType::Int:
        e.i = Text::ParseInt(text).value_or(0);
        break;
    case DialogueVarType::Float:
        e.f = Text::ParseFloat(text).value_or(0.0f);
        break;
    default:
        e.s = std::move(text);
        break;
    }
    return e;
}

// The entry to read, or null (after the warning) when there is nothing to read.
const GlobalEntry* Lookup(std::string_view id, DialogueVarType requested, std::string_view op,
                          std::optional<GlobalEntry>& getterSlot) {
    // The result points either into the store's map or into the caller's `getterSlot`, so that
    // slot must live as long as the pointer is used. `requested` and `op` only word the warning;
    // converting from the entry's own type is left to the caller.
    Store& store = TheStore();
    if (!store.initialized) {
        Log::IntLogWarning(
            "LoquentVars",
            fmt::format("You can't get a variable (\"{}\") before loading its project (which requires at "
                        "least one frame). Default value returned",
                        Text::Excerpt(id, 60)));
        return nullptr;
    }
    auto it = store.vars.find(id);
    if (it == store.vars.end()) {
        Log::IntLogWarning(fmt::format("LoquentVars.{}", op),
                           fmt::format("Dialogue doesn't contain a {} variable named \"{}\"", Word(requested),
                                       Text::Excerpt(id, 60)));
        return nullptr;
    }
    // The id must be known to the project and marked there as a getter before the getter table is
    // asked. Registering a function alone doesn't make an id readable.
    if (it->second.isGetter) {
        getterSlot = ReadGetter(id);
        return getterSlot ? &*getterSlot : nullptr;
    }
    return &it->second;
}

// Called from the default branch of the numeric reads. Bool, Int and Float have their own cases
// there, and Init keeps no type without a value, so a stored entry that gets this far is a string.
void WrongType(std::string_view id, DialogueVarType requested, std::string_view op) {
    // The variable is a string; say what it is and what was asked for.
    Log::IntLogWarning(fmt::format("LoquentVars.{}", op),
                       fmt::format("Var {} is of the incorrect type (is string, requested as {})",
                                   Text::Excerpt(id, 60), Word(requested)));
}

// The entry a write goes to, or null (after the warning) when the write must not happen.
GlobalEntry* WriteTarget(std::string_view id, DialogueVarType written, std::string_view op) {
    // Checks in order that a project is loaded, the id is known, it is not a getter, and the types
    // can be reconciled. The returned entry may still have another numeric type than `written`, so
    // the setters must look at its type before they store.
    Store& store = TheStore();
    if (!store.initialized) {
        Log::IntLogWarning(
            "LoquentVars",
            fmt::format("You can't set a variable (\"{}\") before loading its project (which requires at "
                        "least one frame)",
                        Text::Excerpt(id, 60)));
        return nullptr;
    }
    auto it = store.vars.find(id);
    if (it == store.vars.end()) {
        Log::IntLogWarning(
            fmt::format("LoquentVars.{}", op),
            fmt::format("Dialogue doesn't contain a {} variable named \"{}\"; the value is not stored",
                        Word(written), Text::Excerpt(id, 60)));
        return nullptr;
    }
    if (it->second.isGetter) {
        Log::IntLogWarning("LoquentVars",
                           fmt::format("You can't set a getter variable (\"{}\")", Text::Excerpt(id, 60)));
        return nullptr;
    }
    // Strings and non-strings don't mix in either direction, while Bool, Int and Float may stand
    // in for each other. For a String variable written as Int this compares true with false and
    // refuses; for a Float written as Int both sides are false and the write goes on.
    const bool toString = it->second.type == DialogueVarType::String;
    if (toString != (written == DialogueVarType::String)) {
        Log::IntLogWarning(fmt::format("LoquentVars.{}", op),
                           fmt::format("Var {} is of type {} and can't be set as {}; the value is not stored",
                                       Text::Excerpt(id, 60), Word(it->second.type), Word(written)));
        return nullptr;
    }
    return &it->second;
}

} // namespace

// ---- DialogueVar

bool DialogueVar::IsIgnoredType(DialogueVarType type) {
    // Whatever holds no value is ignored: Unset, Separator, Group and GroupEnd. Init drops such
    // definitions, which is why the store holds value types only.
    return !IsValueType(type);
}

// ---- record

const DialogueVar* LoquentVars::GetGlobalVarById(std::string_view varId) const {
    // A linear scan that returns the first match. The pointer leads into `globalVars`, so Init,
    // which removes and moves elements, makes it invalid.
    for (const auto& v : globalVars)
        if (v.id == varId) return &v;
    return nullptr;
}

const DialogueVar* LoquentVars::GetGlobalVarByGuid(std::string_view guid) const {
    // Definitions may lack a GUID. Without this check a blank search would match the first of
    // those instead of finding nothing.
    if (Text::IsBlank(guid)) return nullptr;
    for (const auto& v : globalVars)
        if (v.guid == guid) return &v;
    return nullptr;
}

// Rebuilds the live store from the record, so values set since the last call are lost and each
// variable starts again at its recorded value. Saved values must therefore be loaded after this,
// not before. Registered getters stay.
void LoquentVars::Init() {
    Store& store = TheStore();
    store.initialized = true;
    store.vars.clear();
    // Done before the loop, because `refused` and `byGuid` hold positions in `globalVars` that
    // must not shift while they are in use.
    std::erase_if(globalVars, [](const DialogueVar& v) { return v.IsIgnored(); });
    store.vars.reserve(globalVars.size());
    // A refused definition is neither read nor written: it leaves the list, so no save carries it.
    std::vector<bool> refused(globalVars.size(), false);
    // Maps a GUID to the position of the first accepted definition that has it, the same one
    // GetGlobalVarByGuid finds once the refused ones are gone.
    StringMap<std::size_t> byGuid;
    for (std::size_t n = 0; n < globalVars.size(); ++n) {
        const DialogueVar& v = globalVars[n];
        if (v.id.empty()) {
            Log::IntLogError("LoquentVars.Init",
                             fmt::format("vars.txt: variable {} ({}) has no id and is left out", n,
                                         DialogueVarTypeName(v.type)));
            refused[n] = true;
            continue;
        }
        GlobalEntry entry;
        entry.type = v.type;
        entry.isGetter = v.isGetter;
        if (!v.isGetter) {
            // Reports an index that misses its typed list. The entry is still added with its
            // default value, so the variable exists and can be set; only its starting value is
            // lost.
            auto outside = [&](std::string_view list, std::size_t size) {
                Log::IntLogError(
                    "LoquentVars.Init",
                    fmt::format("vars.txt: index {} of {} is outside {} (size {}); it starts as {}", v.index,
                                Text::Excerpt(v.id, 60), list, size,
                                v.type == DialogueVarType::String ? "\"\"" : "0/false"));
            };
            const bool inRange = v.index >= 0;
            // A negative index cast to size_t would become a huge number, so it is replaced by 0
            // here and `inRange` keeps that 0 from being used as a real position.
            const auto at = static_cast<std::size_t>(inRange ? v.index : 0);
            switch (v.type) {
            case DialogueVarType::Bool:
                if (inRange && at < boolVals.size())
                    entry.b = boolVals[at];
                else
                    outside("boolVals", boolVals.size());
                break;
            case DialogueVarType::Int:
                if (inRange && at < intVals.size())
                    entry.i = intVals[at];
                else
                    outside("intVals", intVals.size());
                break;
            case DialogueVarType::Float:
                if (inRange && at < floatVals.size())
                    entry.f = floatVals[at];
                else
                    outside("floatVals", floatVals.size());
                break;
            default:
                if (inRange && at < stringVals.size())
                    entry.s = stringVals[at];
                else
                    outside("stringVals", stringVals.size());
                break;
            }
        }
        // try_emplace leaves the map as it is when the id exists and returns the entry already
        // there, so the first definition wins and its type can be named in the message.
        auto [it, added] = store.vars.try_emplace(v.id, std::move(entry));
        if (!added) {
            Log::IntLogError(
                "LoquentVars.Init",
                fmt::format("vars.txt: {} is defined twice (the second as {}); the first definition ({}) "
                            "is kept and the second left out",
                            Text::Excerpt(v.id, 60), DialogueVarTypeName(v.type),
                            DialogueVarTypeName(it->second.type)));
            refused[n] = true;
            continue;
        }
        // Reached only by accepted definitions, so the GUID of a refused duplicate is not
        // recorded. Shared GUIDs are only reported: both variables stay, and can still be told
        // apart by id.
        if (Text::IsBlank(v.guid)) continue;
        if (auto [g, first] = byGuid.try_emplace(v.guid, n); !first)
            Log::IntLogWarning("LoquentVars.Init",
                               fmt::format("vars.txt: {} has the GUID {} of {}; a script naming that GUID "
                                           "finds {}",
                                           Text::Excerpt(v.id, 60), Text::Excerpt(v.guid, 40),
                                           Text::Excerpt(globalVars[g->second].id, 60),
                                           Text::Excerpt(globalVars[g->second].id, 60)));
    }
    // Closes the gaps in place and keeps the order. With ids A, (none), B, A the positions 1 and 3
    // are refused: A stays at 0, B moves from 2 to 1, and the list is cut to 2.
    std::size_t kept = 0;
    for (std::size_t n = 0; n < globalVars.size(); ++n)
        if (!refused[n]) {
            // Skips moving an element onto itself, which could leave its strings without their
            // contents.
            if (kept != n) globalVars[kept] = std::move(globalVars[n]);
            ++kept;
        }
    globalVars.resize(kept);
}

// Writes three parallel lists plus one list per type; `indexInTypeList` is the position in the
// list of that type. For Bool A, Int B, Bool C in an empty record the indexes are 0, 0, 1. The
// index is taken from the list's size just before the push, so it also holds when the record
// already has entries. Values come from the live store, not from the record's starting values.
void LoquentVars::SaveInto(SDGlobalVars& data) const {
    for (const auto& v : globalVars) {
        if (v.isGetter) continue;
        data.ids.push_back(v.id);
        data.types.push_back(static_cast<int>(v.type));
        switch (v.type) {
        case DialogueVarType::Bool:
            data.indexInTypeList.push_back(static_cast<int>(data.boolVals.size()));
            data.boolVals.push_back(GetBool(v.id));
            break;
        case DialogueVarType::String:
            data.indexInTypeList.push_back(static_cast<int>(data.stringVals.size()));
            data.stringVals.push_back(GetString(v.id));
            break;
        case DialogueVarType::Int:
            data.indexInTypeList.push_back(static_cast<int>(data.intVals.size()));
            data.intVals.push_back(GetInt(v.id));
            break;
        case DialogueVarType::Float:
            data.indexInTypeList.push_back(static_cast<int>(data.floatVals.size()));
            data.floatVals.push_back(GetFloat(v.id));
            break;
        default:
            // Keeps the three parallel lists the same length for a type without a value. LoadFrom
            // skips such an entry by its type, so the -1 is not used as a position.
            data.indexInTypeList.push_back(-1);
            break;
        }
    }
}

namespace VarParts {

// Needs `n` below CommonLength, since it reads all three parallel lists without a check. A type
// that carries no value is turned down silently; an index outside its list gets a warning.
bool SavedEntryUsable(const SDVars& d, std::size_t n, LoqWarnings& warnings) {
    const auto type = static_cast<DialogueVarType>(d.types[n]);
    const int index = d.indexInTypeList[n];
    std::size_t size = 0;
    std::string_view list;
    switch (type) {
    case DialogueVarType::Bool:
        size = d.boolVals.size(), list = "boolVals";
        break;
    case DialogueVarType::String:
        size = d.stringVals.size(), list = "stringVals";
        break;
    case DialogueVarType::Int:
        size = d.intVals.size(), list = "intVals";
        break;
    case DialogueVarType::Float:
        size = d.floatVals.size(), list = "floatVals";
        break;
    default:
        return false; // other types carry no value
    }
    // The sign is tested first, because the cast is only meaningful for a non-negative index. With
    // 3 values the indexes 0 to 2 pass and 3 is refused.
    if (index < 0 || static_cast<std::size_t>(index) >= size) {
        warnings.Warn(fmt::format("saved variable {}: index {} is outside {} (size {}); not restored",
                                  Text::Excerpt(d.ids[n], 60), index, list, size));
        return false;
    }
    return true;
}

// The result only tells whether the lengths agree. Callers that go on with a record of uneven
// lists must stay within CommonLength.
bool SavedListsAligned(const SDVars& d, LoqWarnings& warnings) {
    if (d.ids.size() == d.types.size() && d.ids.size() == d.indexInTypeList.size()) return true;
    warnings.Warn(fmt::format("saved variables: ids ({}), types ({}) and indexInTypeList ({}) differ in "
                              "length; only the common part is restored",
                              d.ids.size(), d.types.size(), d.indexInTypeList.size()));
    return false;
}

// With lengths 5, 5 and 4 this gives 4: the fifth entry lacks a part and can't be restored.
std::size_t CommonLength(const SDVars& d) {
    return std::min({d.ids.size(), d.types.size(), d.indexInTypeList.size()});
}

} // namespace VarParts

// Restores entry by entry through the public setters, so one bad entry doesn't stop the rest, and
// variables the save doesn't mention keep their current values. It is const because it changes the
// shared store, not this record. The store must have been filled by Init, or each id would count
// as unknown.
void LoquentVars::LoadFrom(const SDGlobalVars& data, LoqWarnings* given) const {
    LoqWarnings own("LoquentVars.LoadFrom");
    // A caller's collector lets several loads share one set of warnings; otherwise a local one
    // serves for this call.
    LoqWarnings& warnings = given ? *given : own;
    SavedListsAligned(data, warnings);
    const std::size_t n = CommonLength(data);
    for (std::size_t k = 0; k < n; ++k) {
        const std::string& id = data.ids[k];
        // The project may mark as a getter what an older save holds as a value. The value then
        // comes from the getter function, so the saved one is passed over without a warning.
        if (IsGetter(id)) continue;
        const auto saved = static_cast<DialogueVarType>(data.types[k]);
        // The type is tested before the index, so decoration and unknown type numbers are skipped
        // before any typed list is looked at.
        if (!IsValueType(saved) || !SavedEntryUsable(data, k, warnings)) continue;
        const DialogueVarType declared = GetType(id);
        if (declared == DialogueVarType::Unset) {
            warnings.Warn(
                fmt::format("saved variable {} is not in the project; ignored", Text::Excerpt(id, 60)));
            continue;
        }
        // Stricter than the setters, which would convert between numeric types: a saved Int is not
        // put into a variable now declared Float. Past this point both types are equal, so the
        // setters store the value unconverted.
        if (declared != saved) {
            warnings.Warn(fmt::format("saved variable {} is a {} but the project declares a {}; it keeps its "
                                      "current value",
                                      Text::Excerpt(id, 60), Word(saved), Word(declared)));
            continue;
        }
        const auto at = static_cast<std::size_t>(data.indexInTypeList[k]);
        switch (saved) {
        case DialogueVarType::Bool:
            SetBool(id, data.boolVals[at]);
            break;
        case DialogueVarType::String:
            SetString(id, data.stringVals[at]);
            break;
        case DialogueVarType::Int:
            SetInt(id, data.intVals[at]);
            break;
        // Only Float is left here, since IsValueType has turned away everything but the four value
        // types.
        default:
            SetFloat(id, data.floatVals[at]);
            break;
        }
    }
}

// ---- live store

bool LoquentVars::IsInitialized() {
    return TheStore().initialized;
}
void LoquentVars::Unload() {
    TheStore().vars.clear();
}
void LoquentVars::ResetStore() {
    TheStore().vars.clear();
    TheStore().initialized = false;
}

// The declared type, with Unset standing for an unknown id; Exists relies on this, and it works
// because Init stores no Unset entry. It gives no warning, so it can be used to probe for an id.
// For a getter it is the project's type, not the registered one.
DialogueVarType LoquentVars::GetType(std::string_view id) {
    auto& vars = TheStore().vars;
    auto it = vars.find(id);
    return it == vars.end() ? DialogueVarType::Unset : it->second.type;
}

bool LoquentVars::IsGetter(std::string_view id) {
    auto& vars = TheStore().vars;
    auto it = vars.find(id);
    return it != vars.end() && it->second.isGetter;
}

// A number counts as true only when it is 1, not when it is merely non-zero: an Int 2 reads as
// false, and a Float 1.9 is cut to 1 and reads as true.
bool LoquentVars::GetBool(std::string_view id) {
    std::optional<GlobalEntry> getter;
    const GlobalEntry* e = Lookup(id, DialogueVarType::Bool, "GetBool", getter);
    if (!e) return false;
    switch (e->type) {
    case DialogueVarType::Bool:
        return e->b;
    case DialogueVarType::Int:
        return BoolOfInt(e->i);
    case DialogueVarType::Float:
        return BoolOfFloat(e->f);
    default:
        WrongType(id, DialogueVarType::Bool, "GetBool");
        return false;
    }
}

int LoquentVars::GetInt(std::string_view id) {
    std::optional<GlobalEntry> getter;
    const GlobalEntry* e = Lookup(id, DialogueVarType::Int, "GetInt", getter);
    if (!e) return 0;
    switch (e->type) {
    case DialogueVarType::Bool:
        return e->b ? 1 : 0;
    case DialogueVarType::Int:
        return e->i;
    case DialogueVarType::Float:
        // Cuts toward zero and saturates: 2.9 gives 2, -2.9 gives -2, and 3000000000.0 gives the
        // largest int, where a plain cast would be undefined.
        return TruncateToInt(e->f);
    default:
        WrongType(id, DialogueVarType::Int, "GetInt");
        return 0;
    }
}

float LoquentVars::GetFloat(std::string_view id) {
    std::optional<GlobalEntry> getter;
    const GlobalEntry* e = Lookup(id, DialogueVarType::Float, "GetFloat", getter);
    if (!e) return 0.0f;
    switch (e->type) {
    case DialogueVarType::Bool:
        return e->b ? 1.0f : 0.0f;
    case DialogueVarType::Int:
        // A float holds whole numbers exactly only up to 16777216; beyond that the result may be
        // rounded, so 16777217 reads as 16777216.
        return static_cast<float>(e->i);
    case DialogueVarType::Float:
        return e->f;
    default:
        WrongType(id, DialogueVarType::Float, "GetFloat");
        return 0.0f;
    }
}

// The one read that accepts every value type, so it has no wrong-type warning. It returns a copy,
// which stays good when the variable is written later or the store is emptied.
std::string LoquentVars::GetString(std::string_view id) {
    std::optional<GlobalEntry> getter;
    const GlobalEntry* e = Lookup(id, DialogueVarType::String, "GetString", getter);
    if (!e) return {};
    switch (e->type) {
    case DialogueVarType::Bool:
        return Text::FormatBool(e->b);
    case DialogueVarType::Int:
        return Text::FormatInt(e->i);
    case DialogueVarType::Float:
        return Text::FormatFloat(e->f);
    default:
        return e->s;
    }
}

// The variable keeps its declared type; the bool is stored as 1 or 0 in a numeric one, which
// GetBool reads back as the same bool.
void LoquentVars::SetBool(std::string_view id, bool value) {
    GlobalEntry* e = WriteTarget(id, DialogueVarType::Bool, "SetBool");
    if (!e) return;
    if (e->type == DialogueVarType::Int)
        e->i = value ? 1 : 0;
    else if (e->type == DialogueVarType::Float)
        e->f = value ? 1.0f : 0.0f;
    else
        e->b = value;
}

void LoquentVars::SetInt(std::string_view id, int value) {
    GlobalEntry* e = WriteTarget(id, DialogueVarType::Int, "SetInt");
    if (!e) return;
    // Only the value 1 becomes true, as in the reads, so writing 5 to a Bool variable stores
    // false.
    if (e->type == DialogueVarType::Bool)
        e->b = BoolOfInt(value);
    else if (e->type == DialogueVarType::Float)
        e->f = static_cast<float>(value);
    else
        e->i = value;
}

void LoquentVars::SetFloat(std::string_view id, float value) {
    GlobalEntry* e = WriteTarget(id, DialogueVarType::Float, "SetFloat");
    if (!e) return;
    if (e->type == DialogueVarType::Bool)
        e->b = BoolOfFloat(value);
    else if (e->type == DialogueVarType::Int)
        e->i = TruncateToInt(value);
    else
        e->f = value;
}

void LoquentVars::SetString(std::string_view id, std::string_view value) {
    GlobalEntry* e = WriteTarget(id, DialogueVarType::String, "SetString");
    // No conversion is needed, because WriteTarget lets a string through only to a String
    // variable.
    if (e) e->s.assign(value);
}

// Looks in the settings' record, not in the live store: it returns the definition, whose `index`
// leads to the starting value. Null when no settings or no record are loaded, as well as for an
// unknown id.
const DialogueVar* LoquentVars::ById(std::string_view id) {
    LoquentData* data = LoquentData::I();
    return data && data->vars ? data->vars->GetGlobalVarById(id) : nullptr;
}

const DialogueVar* LoquentVars::ByGuid(std::string_view guid) {
    LoquentData* data = LoquentData::I();
    return data && data->vars ? data->vars->GetGlobalVarByGuid(guid) : nullptr;
}

// Registering an id again replaces its function and type. The order relative to Init doesn't
// matter, since the function is looked up only when the variable is read.
void LoquentVars::RegisterGetter(std::string id, DialogueVarType type, GetterFunction getter) {
    TheStore().getters[std::move(id)] = Getter{type, std::move(getter)};
}

void LoquentVars::ClearGetters() {
    TheStore().getters.clear();
}

// ---- summary

bool ChangedVarsSummary::hasChangedGlobalVars() const {
    // Counts what is listed, so before Sanitize an entry whose value didn't change also makes this
    // true.
    return std::any_of(changedVars.begin(), changedVars.end(), [](const VarData& v) { return !v.isLocal; });
}

void ChangedVarsSummary::Sanitize() {
    // Unchanged entries go first, so a change and its undo inside one evaluation stay listed.
    for (std::size_t n = changedVars.size(); n-- > 0;)
        if (changedVars[n].prevStringValue == changedVars[n].stringValue)
            changedVars.erase(changedVars.begin() + n);
    // Each first entry keeps its previous value and takes the last new one. For 1 to 2 followed by
    // 2 to 5, one entry from 1 to 5 remains. A local and a global variable of the same id stay
    // apart.
    for (std::size_t first = 0; first < changedVars.size(); ++first) {
        for (std::size_t later = first + 1; later < changedVars.size();) {
            if (changedVars[later].id == changedVars[first].id &&
                changedVars[later].isLocal == changedVars[first].isLocal) {
                changedVars[first].stringValue = std::move(changedVars[later].stringValue);
                // `later` is not advanced after an erase, because the next entry has moved into
                // its place.
                changedVars.erase(changedVars.begin() + later);
            } else {
                ++later;
            }
        }
    }
}

// One line per entry, with line breaks only between them. A missing value and an empty one both
// show as [UNSET], although Sanitize treats them as different.
std::string ChangedVarsSummary::ToString() const {
    auto shown = [](const std::optional<std::string>& s) -> std::string_view {
        return s && !s->empty() ? std::string_view(*s) : std::string_view("[UNSET]");
    };
    std::string out;
    for (std::size_t n = 0; n < changedVars.size(); ++n) {
        const VarData& v = changedVars[n];
        if (n) out += '\n';
        out += fmt::format(
            "   ● <color=#bbbbbb>{}</color> [{}] prev/current value: {} / <color=#999999>{}</color>", v.id,
            v.isLocal ? "LOCAL" : "GLOBAL", shown(v.prevStringValue), shown(v.stringValue));
    }
    return out;
}

// ---- enum names

std::string_view DialogueVarTypeName(DialogueVarType type) {
    // There is no default case, so that a compiler can point out an enumerator added later without
    // a name. The return after the switch serves numbers that match no enumerator, which a cast
    // from int can produce.
    switch (type) {
    case DialogueVarType::Unset:
        return "Unset";
    case DialogueVarType::Separator:
        return "Separator";
    case DialogueVarType::Bool:
        return "Bool";
    case DialogueVarType::String:
        return "String";
    case DialogueVarType::Int:
        return "Int";
    case DialogueVarType::Float:
        return "Float";
    case DialogueVarType::Group:
        return "Group";
    case DialogueVarType::GroupEnd:
        return "GroupEnd";
    }
    return "Unset";
}

std::string_view GenderName(Gender gender) {
    switch (gender) {
    case Gender::Female:
        return "Female";
    case Gender::Male:
        return "Male";
    default:
        return "Neutral";
    }
}

} // namespace KX::Loquent
