/*
 * Routes the reads and writes of an evaluation to the stores that hold the values: globals to the
 * project record or the live store, locals to the dialogue's own store, the rest to the special
 * variables of the current node. A null pointer in the scope selects a fallback instead of
 * failing, so a scope needs only the parts its caller has. Changes are gathered through AddChange
 * and reported by FinalizeChanges, which therefore belongs after the last of them.
 */
#include "dialogue/parser/ScriptScope.h"
#include "dialogue/Text.h"

#include "dialogue/CurrentNodeData.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentNotifier.h"
#include "dialogue/SpecialVars.h"
#include "engine/Random.h"

namespace KX::Loquent {
namespace {

// Without a dialogue there are no local variables: reads are neutral (with the store's usual
// warning text), writes go nowhere.
void MissingLocal(std::string_view what, std::string_view id, std::string_view returned) {
    // `returned` is only logged. Each caller returns the matching value itself, so the two must be
    // changed together: "False" goes with false, "0" with 0.
    Loqlogger::IntLogWarning("LoquentLocalVars.Get", "Dialogue has not yet encountered a " +
                                                         std::string(what) + " variable named \"" +
                                                         Text::Excerpt(id, 60) + "\" :: Returning \"" +
                                                         Text::Excerpt(returned, 60) + "\"");
}

} // namespace

bool ScriptScope::recording() const {
    return recorder != nullptr && recorder->addAllowed();
}

DialogueVarType ScriptScope::GlobalType(std::string_view id) const {
    // The live store holds exactly the loaded record's definitions, in a hash map; the record's
    // own list is searched only for an id the store does not know (no project in the store).
    const DialogueVarType stored = LoquentVars::GetType(id);
    // Unset means the store does not know the id, so the search goes on to the declarations. An id
    // unknown there too also ends as Unset.
    if (stored != DialogueVarType::Unset) return stored;
    const DialogueVar* v = record ? record->GetGlobalVarById(id) : LoquentVars::ById(id);
    return v ? v->type : DialogueVarType::Unset;
}

const DialogueVar* ScriptScope::GlobalByGuid(std::string_view guid) const {
    return record ? record->GetGlobalVarByGuid(guid) : LoquentVars::ByGuid(guid);
}

// Logs nothing when there is no store, unlike the getters below, so a type can be probed before a
// read.
DialogueVarType ScriptScope::LocalType(std::string_view id) const {
    return locals ? locals->GetType(id) : DialogueVarType::Unset;
}

bool ScriptScope::GetLocalBool(std::string_view id) const {
    if (locals) return locals->GetBool(id);
    MissingLocal("bool", id, "False");
    return false;
}

int ScriptScope::GetLocalInt(std::string_view id) const {
    if (locals) return locals->GetInt(id);
    MissingLocal("int", id, "0");
    return 0;
}

float ScriptScope::GetLocalFloat(std::string_view id) const {
    if (locals) return locals->GetFloat(id);
    MissingLocal("float", id, "0");
    return 0;
}

// The flag has to be honoured on both paths: the store receives it as an argument, and without a
// store it decides here whether the warning is logged.
std::string ScriptScope::GetLocalString(std::string_view id, bool ignoreMissingWarning) const {
    if (locals) return locals->GetString(id, ignoreMissingWarning);
    if (!ignoreMissingWarning) MissingLocal("string", id, "");
    return {};
}

// Without a store the answer is Unset; with one, the store's own answer is passed on. The other
// three setters do the same.
DialogueVarType ScriptScope::SetLocalBool(std::string_view id, bool v) {
    return locals ? locals->SetBool(id, v) : DialogueVarType::Unset;
}
DialogueVarType ScriptScope::SetLocalInt(std::string_view id, int v) {
    return locals ? locals->SetInt(id, v) : DialogueVarType::Unset;
}
DialogueVarType ScriptScope::SetLocalFloat(std::string_view id, float v) {
    return locals ? locals->SetFloat(id, v) : DialogueVarType::Unset;
}
DialogueVarType ScriptScope::SetLocalString(std::string_view id, std::string_view v) {
    return locals ? locals->SetString(id, v) : DialogueVarType::Unset;
}

DialogueVarType ScriptScope::SpecialType(std::string_view id, bool asBlockSelector) {
    return LoquentSpecialVars::GetType(id, asBlockSelector);
}

int ScriptScope::SpecialInt(std::string_view id, bool asBlockSelector) const {
    return LoquentSpecialVars::GetInt(node, id, asBlockSelector);
}

std::optional<std::string> ScriptScope::SpecialString(std::string_view id) const {
    return LoquentSpecialVars::GetString(node, id, false);
}

// A scope with its own generator draws from that one alone and does not advance the shared
// dialogue stream.
int ScriptScope::RandomRange(int min, int maxExclusive) const {
    return (random ? *random : Engine::Random::Dialogue()).Range(min, maxExclusive);
}

void ScriptScope::AddChange(ChangedVarsSummary::VarData change) const {
    if (summary) summary->changedVars.push_back(std::move(change));
}

void ScriptScope::FinalizeChanges(bool dispatch) const {
    if (!summary) return;
    // Sanitize runs before the test, so whether there is anything to report is judged on the
    // tidied list, the same one that the log and the listeners see.
    summary->Sanitize();
    if (!summary->hasChangedVars()) return;
    if (Loqlogger::enabledAndVerbose())
        Loqlogger::IntLogVerbose(dispatch ? "Changed Vars" : "Changed Vars (event dispatching disabled)",
                                 "\n" + summary->ToString(), false, "e0b428");
    if (dispatch) LoquentNotifier::DispatchOnVarsChanged(*summary);
}

} // namespace KX::Loquent
