// The markup of node texts: plain text with statements "{...}" (the expression language), blocks
// "[head alt|alt|...]" that show one alternative, and escapes "\[", "\]", "\{", "\}".
//
//   block := "[" [head] alt { "|" alt } "]"
//   head  := "$" NAME "?" | "$" NAME "=" | "$" NAME "+=" | "$" NAME "$" "?" | "{" expr "}" "?"
//
// A text is parsed afresh at every evaluation into an SPString (statements and blocks in order),
// then composed. Every top-level condition is checked before anything is composed, so an
// assignment in a text never changes a condition of the same text. The parse tree views the text
// it was made from; nothing here outlives one evaluation except recorded statements, which copy.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dialogue/LoquentTypes.h"
#include "dialogue/parser/SEStatement.h"

namespace KX::Loquent {

class ScriptScope;
class SBBlock;

struct SPStringEvalResult {
    std::string output;
    bool emptyDueToFalseCondition = false;
};

enum class SPElementType { Statement = 0, Block = 1 };

// One parsed markup text (a node text, or one alternative of a block).
class SPString {
  public:
    using Element = std::variant<SEStatement, std::unique_ptr<SBBlock>>;

    std::string_view original;
    bool unparsable = false;
    int startIndex = 0; // where it starts in the text that contains it
    std::vector<Element> parseElements;

    int length() const { return static_cast<int>(original.size()); }
    int endIndex() const { return startIndex + length() - 1; }
    void Reset(std::string_view str);

    SPStringEvalResult Evaluate(ScriptScope& scope, StringParserMode parseMode);
    bool EvaluateAsSingleCondition(ScriptScope& scope);

    int TotStatements() const;
    int TotBlocks() const;
    bool hasParseElements() const { return !parseElements.empty(); }
    bool IsConditional() const;
    const SEStatement* GetFirstStatement() const;
    // For authoring checks. As a single condition: one statement at position 0, a condition (or
    // untyped), "{=" only when allowed. Otherwise: no invalid block or statement, "{=" only when allowed.
    bool Validate(bool asSingleCondition, bool forceReturnAllowed) const;
};

enum class SBDefineType { Empty = 0, Statement = 1, LocalVar = 2, SpecialVar = 3 };
enum class SBDefineOperatorType { Conditional = 0, Random = 1, RandomAssign = 2, RandomAddAndAssign = 3 };

// The head of a block: what decides which alternative is shown.
struct SBDefine {
    SBDefineType type = SBDefineType::Empty;
    SBDefineOperatorType operatorType = SBDefineOperatorType::Random;
    std::optional<SEStatement> statement;
    int startIndex = 0;
    int endIndex = 0; // the alternatives begin after it
    bool isInvalid = false;
    std::string_view localVarId; // "$" included
};

class SBBlock {
  public:
    // Parses the block whose "[" is at startIndex and "]" at endIndex of fullOriginal.
    SBBlock(ScriptScope& scope, std::string_view fullOriginal, int startIndex, int endIndex, int depth);

    bool invalid = false;
    std::string_view fullOriginal;
    int startIndex = 0;
    int endIndex = 0;
    SBDefine define;
    std::vector<SPString> elements; // the alternatives

    int length() const { return endIndex - startIndex + 1; }
    std::string Evaluate(ScriptScope& scope, StringParserMode parseMode);
    // Alternative `index`, trying the others when a false condition empties it.
    std::string ParseAndGetElementValue(ScriptScope& scope, int index, StringParserMode parseMode);
    // 1 for "true" in any case; else the whole number the text reads as; else 0.
    static int ConvertResultToInt(std::string_view result);
};

class SPParser {
  public:
    // Blocks nested deeper than this make the text unparsable: nobody writes them, and the parse
    // must stay bounded on any input.
    static constexpr int MaxBlockDepth = 32;

    // The shown text of a node text.
    static std::string Evaluate(ScriptScope& scope, std::string_view str, StringParserMode parseMode);
    // The whole text as one condition (condition-node texts); braces are optional. An empty
    // condition holds.
    static bool EvaluateAsSingleCondition(ScriptScope& scope, std::string_view str);

    static void Parse(ScriptScope& scope, std::string_view str, SPString& spString, bool asSingleStatement,
                      bool asCondition, int depth = 0);
    // The length of the block whose "[" is at startIndex, -1 when it is not closed; with spString,
    // the block is also built and added to it.
    static int ParseBlock(ScriptScope& scope, std::string_view str, SPString* spString, int startIndex,
                          int depth);

    // Every character of `charsToRemove` removed from s (a plain set of characters).
    static std::string AutoRemoveChars(std::string_view s, std::string_view charsToRemove);
    // "\[" gives "[" (also "]", "{", "}"), a backslash before anything else is dropped, a lone
    // backslash at the very end stays.
    static std::string Unescape(std::string_view s);
};

} // namespace KX::Loquent
