// What the choice listing held back for each choice of the current choice node: the assignments
// and block-assigned local variables of every choice text, and the text as shown. Taking choice i
// runs what was recorded for i, so a choice's assignments take effect exactly when it is taken.
// One per walk; it records only while `currTxtIndex` is set (the choice filter sets it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialogue/parser/SEStatement.h"

namespace KX::Loquent {

class ScriptScope;

class CurrentNodeData {
  public:
    struct TextData {
        std::string parsedText;
        std::vector<SEStatement> ignoredAssignStatements;
        std::vector<std::string> ignoredLocalVars;
        std::vector<std::string> ignoredLocalVarsValues; // parallel to ignoredLocalVars
    };
    struct TextDataSnapshot {
        std::string parsedText;
        int ignoredAssignStatementsLength = -1;
        int ignoredLocalVarsLength = -1;
    };

    // The text now being recorded; -1 records nothing.
    int currTxtIndex = -1;

    bool addAllowed() const { return currTxtIndex >= 0; }
    // Stops recording and forgets every recorded statement and local variable.
    void Clear();

    void TryAddStatement(const SEStatement& statement);
    void TryAddLocalVar(std::string_view id, std::string_view value);
    void TryAddParsedText(std::string_view text);
    TextDataSnapshot TryTakeSnapshot();
    void TryRevertToSnapshot(const TextDataSnapshot& snapshot);

    // "" with a warning for an index that was never recorded.
    std::string GetParsedText(int index) const;
    // Runs the recorded statements of text `index` in recording order, then sets the recorded
    // local variables; a warning and nothing for an index that was never recorded.
    void ApplyStoredStatements(int index, ScriptScope& scope);

    const std::vector<TextData>& texts() const { return texts_; }

  private:
    TextData& Current();
    std::vector<TextData> texts_;
};

} // namespace KX::Loquent
