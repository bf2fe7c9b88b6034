// What one evaluation of a text or statement reads and writes: the global variables, the dialogue's
// local variables, the special variables of the node being evaluated, the change summary and the
// random source. A walk builds its own scope, so two walks (a headless quest walk and a nested one
// started by the story's command bus) never share evaluation state; only the variable stores are
// shared, as they must be.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dialogue/DialogueVars.h"
#include "dialogue/LoquentTypes.h"

namespace Engine {
class Rng;
}

namespace KX::Loquent {

class DialogueNode;
class CurrentNodeData;

class ScriptScope {
  public:
    // ---- set by whoever evaluates
    const LoquentVars* record = nullptr; // the project's declarations; null: the settings' current record
    LoquentLocalVars* locals = nullptr;  // null: local variables read as missing and writes are dropped
    const DialogueNode* node = nullptr;  // for "$count$", "$name$", "$gender$"
    ChangedVarsSummary* summary = nullptr;
    Engine::Rng* random = nullptr; // null: the dialogue stream
    // Choice listings record the held-back assignments of one choice here (at the recorder's
    // current text index); every other evaluation leaves it null.
    CurrentNodeData* recorder = nullptr;
    // A set-up run collects its changes over many texts and reports them once at its end.
    bool setupMode = false;
    // Characters removed from every text before it is parsed.
    std::string_view charsToRemove;

    bool recording() const;

    // ---- global variables: declared by the project record, values in the live store
    // The declared type of a global; Unset when the project does not define it.
    DialogueVarType GlobalType(std::string_view id) const;
    const DialogueVar* GlobalByGuid(std::string_view guid) const;
    static bool GetGlobalBool(std::string_view id) { return LoquentVars::GetBool(id); }
    static int GetGlobalInt(std::string_view id) { return LoquentVars::GetInt(id); }
    static float GetGlobalFloat(std::string_view id) { return LoquentVars::GetFloat(id); }
    static std::string GetGlobalString(std::string_view id) { return LoquentVars::GetString(id); }
    static void SetGlobalBool(std::string_view id, bool v) { LoquentVars::SetBool(id, v); }
    static void SetGlobalInt(std::string_view id, int v) { LoquentVars::SetInt(id, v); }
    static void SetGlobalFloat(std::string_view id, float v) { LoquentVars::SetFloat(id, v); }
    static void SetGlobalString(std::string_view id, std::string_view v) { LoquentVars::SetString(id, v); }

    // ---- local variables of the dialogue
    DialogueVarType LocalType(std::string_view id) const;
    bool GetLocalBool(std::string_view id) const;
    int GetLocalInt(std::string_view id) const;
    float GetLocalFloat(std::string_view id) const;
    std::string GetLocalString(std::string_view id, bool ignoreMissingWarning = false) const;
    DialogueVarType SetLocalBool(std::string_view id, bool v);
    DialogueVarType SetLocalInt(std::string_view id, int v);
    DialogueVarType SetLocalFloat(std::string_view id, float v);
    DialogueVarType SetLocalString(std::string_view id, std::string_view v);

    // ---- special variables ("$count$", "$name$", "$gender$")
    // Unset for a name that is not a special variable. As a block selector "$gender$" is an Int.
    static DialogueVarType SpecialType(std::string_view id, bool asBlockSelector);
    // "$count$": the node's enter count (minus 1 as a block selector); "$gender$" as a selector:
    // 0, 1 or 2. 0 otherwise.
    int SpecialInt(std::string_view id, bool asBlockSelector) const;
    // "$name$" and "$gender$": the actor's name or gender name; "" without an actor, none without
    // a node. "" for anything else.
    std::optional<std::string> SpecialString(std::string_view id) const;

    // ---- the rest
    int RandomRange(int min, int maxExclusive) const;
    void AddChange(ChangedVarsSummary::VarData change) const;
    // The end of one text evaluation: the summary is tidied, logged when verbose and, with
    // `dispatch`, handed to the variables-changed listeners.
    void FinalizeChanges(bool dispatch) const;
};

} // namespace KX::Loquent
