/*
 * Keeps one record per choice text and replays it on request. The Try methods write to the entry
 * at currTxtIndex, which Current creates when needed, and do nothing while that index is negative.
 * A snapshot notes how long the lists are, so that a later revert can cut off what was added
 * since. ApplyStoredStatements empties an entry before running it, so a second call for the same
 * index finds nothing to run.
 */
#include "dialogue/CurrentNodeData.h"

#include "dialogue/Loqlogger.h"
#include "dialogue/parser/ScriptScope.h"

namespace KX::Loquent {

// The entries and their parsedText stay, so GetParsedText still answers for earlier indices.
void CurrentNodeData::Clear() {
    currTxtIndex = -1;
    for (TextData& t : texts_) {
        t.ignoredAssignStatements.clear();
        t.ignoredLocalVars.clear();
        t.ignoredLocalVarsValues.clear();
    }
}

// Callers check addAllowed first, since -1 cast to an unsigned size would break the resize. With
// one entry and index 3 the list grows to four, leaving 1 and 2 empty. Growth can move the
// entries, so the reference must not be kept across calls.
CurrentNodeData::TextData& CurrentNodeData::Current() {
    if (texts_.size() <= static_cast<std::size_t>(currTxtIndex))
        texts_.resize(static_cast<std::size_t>(currTxtIndex) + 1);
    return texts_[static_cast<std::size_t>(currTxtIndex)];
}

void CurrentNodeData::TryAddStatement(const SEStatement& statement) {
    if (!addAllowed()) return;
    SEStatement copy = statement;
    copy.TakeOwnership(); // it runs after the text it came from is gone
    Current().ignoredAssignStatements.push_back(std::move(copy));
}

void CurrentNodeData::TryAddLocalVar(std::string_view id, std::string_view value) {
    if (!addAllowed()) return;
    TextData& t = Current();
    t.ignoredLocalVars.emplace_back(id);
    t.ignoredLocalVarsValues.emplace_back(value);
}

void CurrentNodeData::TryAddParsedText(std::string_view text) {
    if (!addAllowed()) return;
    Current().parsedText.assign(text);
}

// When nothing is recorded the lengths stay at -1, which the revert reads as "leave the lists
// alone".
CurrentNodeData::TextDataSnapshot CurrentNodeData::TryTakeSnapshot() {
    if (!addAllowed()) return {};
    const TextData& t = Current();
    return {t.parsedText, static_cast<int>(t.ignoredAssignStatements.size()),
            static_cast<int>(t.ignoredLocalVars.size())};
}

void CurrentNodeData::TryRevertToSnapshot(const TextDataSnapshot& snapshot) {
    if (!addAllowed()) return;
    TextData& t = Current();
    t.parsedText = snapshot.parsedText;
    // The lists only shrink: with 5 statements and a length of 2, the last 3 go. The SEStatement
    // argument is a filler that resize requires but never uses here.
    if (snapshot.ignoredAssignStatementsLength >= 0 &&
        t.ignoredAssignStatements.size() > static_cast<std::size_t>(snapshot.ignoredAssignStatementsLength))
        t.ignoredAssignStatements.resize(static_cast<std::size_t>(snapshot.ignoredAssignStatementsLength),
                                         SEStatement({}, 0, true));
    if (snapshot.ignoredLocalVarsLength >= 0 &&
        t.ignoredLocalVars.size() > static_cast<std::size_t>(snapshot.ignoredLocalVarsLength)) {
        t.ignoredLocalVars.resize(static_cast<std::size_t>(snapshot.ignoredLocalVarsLength));
        t.ignoredLocalVarsValues.resize(static_cast<std::size_t>(snapshot.ignoredLocalVarsLength));
    }
}

std::string CurrentNodeData::GetParsedText(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= texts_.size()) {
        Loqlogger::IntLogWarning("CurrentNodeData",
                                 "No stored data exists for index " + std::to_string(index));
        return {};
    }
    return texts_[static_cast<std::size_t>(index)].parsedText;
}

void CurrentNodeData::ApplyStoredStatements(int index, ScriptScope& scope) {
    if (index < 0 || static_cast<std::size_t>(index) >= texts_.size()) {
        Loqlogger::IntLogWarning("CurrentNodeData",
                                 "No stored data exists for index " + std::to_string(index));
        return;
    }
    // Move the records out first: running a statement must not record into this same list.
    TextData& t = texts_[static_cast<std::size_t>(index)];
    std::vector<SEStatement> statements = std::move(t.ignoredAssignStatements);
    std::vector<std::string> ids = std::move(t.ignoredLocalVars);
    std::vector<std::string> values = std::move(t.ignoredLocalVarsValues);
    // A moved-from vector has no guaranteed content, so each is cleared explicitly.
    t.ignoredAssignStatements.clear();
    t.ignoredLocalVars.clear();
    t.ignoredLocalVarsValues.clear();
    CurrentNodeData* const recorder = scope.recorder;
    scope.recorder = nullptr;
    for (SEStatement& s : statements)
        s.Evaluate(scope, StringParserMode::Default);
    for (std::size_t k = 0; k < ids.size() && k < values.size(); ++k) {
        // The old value is read before the assignment and the new one read back after it.
        ChangedVarsSummary::VarData change(ids[k], true, scope.GetLocalString(ids[k], true));
        scope.SetLocalString(ids[k], values[k]);
        change.SetStringValue(scope.GetLocalString(ids[k], true));
        scope.AddChange(std::move(change));
    }
    scope.recorder = recorder;
}

} // namespace KX::Loquent
