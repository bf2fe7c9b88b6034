// Global and local variables of the dialogue scripts, and the record of what one evaluation changed.
//
//   DialogueVar         one global definition from vars.txt
//   LoquentVars         the project's variable record, and (static) the one live store of globals
//   LoquentLocalVars    the variables of one dialogue ("$name"), owned by the local data store
//   ChangedVarsSummary  the changes of one text or statement evaluation
//
// Every problem is a warning through the engine logger and a neutral answer (false, 0, 0.0, "");
// nothing throws. Numbers are written and read in the invariant culture.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dialogue/LoquentTypes.h"
#include "dialogue/SaveRecords.h"

namespace KX::Loquent {

class LoqWarnings;

// Hashing that lets a map keyed by std::string be searched with a string_view, without a copy.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <class V> using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

struct DialogueVar {
    DialogueVarType type = DialogueVarType::Unset;
    bool isGetter = false;
    std::string guid;
    std::string id;
    int index = 0;
    std::string comment;
    std::string editor_getterStr;

    static bool IsIgnoredType(DialogueVarType type);
    bool IsIgnored() const { return IsIgnoredType(type); }

    static constexpr std::string_view VarGroupColorPrefix = " COL:[[#";
    static constexpr std::string_view VarGroupColorSuffix = "]]";
    static constexpr int VarGroupColorLength = 16;
};

class LoquentVars {
  public:
    // ---- the project's record (vars.txt)
    std::vector<DialogueVar> globalVars;
    std::vector<bool> boolVals;
    std::vector<std::string> stringVals;
    std::vector<int> intVals;
    std::vector<float> floatVals;

    const DialogueVar* GetGlobalVarById(std::string_view varId) const;
    const DialogueVar* GetGlobalVarByGuid(std::string_view guid) const;

    // Fills the live store from this record. Drops the list decoration (separators, groups) from
    // globalVars. A definition without an id, or a second definition of an id, is reported naming
    // vars.txt and dropped from globalVars too (so it is neither read nor saved); an index outside
    // its typed list gives the neutral value, and a GUID two definitions share is reported.
    void Init();
    // Appends the live values of this record's variables to a save record (getters skipped).
    void SaveInto(SDGlobalVars& data) const;
    // Writes a save record's values into the live store. Entries whose index lies outside its
    // list, whose lists differ in length, whose id the project does not define, or whose saved
    // type differs from the declared one are skipped with a warning (the first few; then a
    // count, also into `warnings` when given); the rest is restored.
    void LoadFrom(const SDGlobalVars& data, LoqWarnings* warnings = nullptr) const;

    // ---- the live store (static)
    static bool IsInitialized();
    // Empties the store; it stays marked as loaded (reads then say "missing", not "not loaded").
    static void Unload();
    // Back to the state before the first Init (tests).
    static void ResetStore();

    static DialogueVarType GetType(std::string_view id);
    static bool IsGetter(std::string_view id);
    static bool Exists(std::string_view id) { return GetType(id) != DialogueVarType::Unset; }

    static bool GetBool(std::string_view id);
    static int GetInt(std::string_view id);
    static float GetFloat(std::string_view id);
    static std::string GetString(std::string_view id);

    // A write goes to the variable's declared type: numbers and bools convert as reads do
    // (2.9 into an Int stores 2; an Int 1 into a Bool stores true), while a string written to a
    // non-string variable, or a number to a string one, is refused with a warning. Writes to an
    // id the project does not define are refused too: nothing reads them.
    static void SetBool(std::string_view id, bool value);
    static void SetInt(std::string_view id, int value);
    static void SetFloat(std::string_view id, float value);
    static void SetString(std::string_view id, std::string_view value);

    // The settings' current record: first definition with that id or GUID.
    static const DialogueVar* ById(std::string_view id);
    static const DialogueVar* ByGuid(std::string_view guid);

    // Getter variables ask the game for their value. This game's catalogue has none; the table
    // is here so that a project that marks a getter gets a clear warning instead of a value.
    using GetterFunction = std::function<std::string()>;
    static void RegisterGetter(std::string id, DialogueVarType type, GetterFunction getter);
    static void ClearGetters();
};

class LoquentLocalVars {
  public:
    explicit LoquentLocalVars(bool editorVars = false) : _editorVars(editorVars) {}

    DialogueVarType GetType(std::string_view id) const;
    bool Exists(std::string_view id) const { return GetType(id) != DialogueVarType::Unset; }
    const std::vector<std::string>& ids() const { return ids_; }
    bool editorVars() const { return _editorVars; }

    bool GetBool(std::string_view id) const;
    int GetInt(std::string_view id) const;
    float GetFloat(std::string_view id) const;
    std::string GetString(std::string_view id, bool ignoreMissingWarning = false) const;
    // The value as text: how the game reads a local variable.
    std::string GetValue(std::string_view id) const;

    // Each returns the variable's type afterwards. A change of type moves the id to the end of
    // ids (the save order); SetInt on a Float keeps it a Float.
    DialogueVarType SetBool(std::string_view id, bool value);
    DialogueVarType SetInt(std::string_view id, int value);
    DialogueVarType SetFloat(std::string_view id, float value);
    DialogueVarType SetString(std::string_view id, std::string_view value);
    DialogueVarType StoreVarAs(std::string_view id, DialogueVarType varType, bool overwriteIfDifferentType);
    void CreateVar(std::string_view id, DialogueVarType varType, bool overwrite);
    void RemoveIdIfExists(std::string_view id);
    void Clear();

    void SaveInto(SDLocalVars& data) const;
    // Clears, then rebuilds in the saved order; malformed entries are skipped with a warning
    // (the first few, then a count; into `warnings` when given, which may span many dialogues).
    void LoadFrom(const SDLocalVars& data, LoqWarnings* warnings = nullptr);

  private:
    struct Value {
        DialogueVarType type = DialogueVarType::Unset;
        bool b = false;
        int i = 0;
        float f = 0;
        std::string s;
    };
    const Value* Find(std::string_view id) const;
    Value& Recreate(std::string_view id, DialogueVarType type);

    std::vector<std::string> ids_;
    StringMap<Value> values_;
    bool _editorVars = false;
};

class ChangedVarsSummary {
  public:
    struct VarData {
        std::string id;
        bool isLocal = false;
        std::optional<std::string> prevStringValue;
        std::optional<std::string> stringValue;

        VarData() = default;
        VarData(std::string id_, bool isLocal_, std::optional<std::string> prev)
            : id(std::move(id_)), isLocal(isLocal_), prevStringValue(std::move(prev)) {}
        VarData& SetStringValue(std::optional<std::string> value) {
            stringValue = std::move(value);
            return *this;
        }
    };

    std::vector<VarData> changedVars;

    bool hasChangedVars() const { return !changedVars.empty(); }
    bool hasChangedGlobalVars() const;
    void Clear() { changedVars.clear(); }
    // Drops unchanged entries, then merges later changes of the same variable into the first.
    void Sanitize();
    std::string ToString() const;
};

} // namespace KX::Loquent
