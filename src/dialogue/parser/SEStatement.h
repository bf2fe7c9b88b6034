// The expression language of node texts: one statement is the text between "{" and "}" (or a whole
// condition text). It is read in two passes, as the language is defined: the first cuts the text
// into members by character class, the second checks the shape and builds a typed expression tree.
// Evaluation then reads and writes variables through a ScriptScope.
//
//   statement := <empty> | var ("++" | "--") | var asgop expr | expr
//   expr      := and { "||" and } ; and := rel { "&&" rel } ; rel := arith [ relop arith ]
//   arith     := term { ("+" | "-") term } ; term := atom { ("*" | "/") atom } ; "!" atom
//   atom      := INT | FLOAT | BOOL | "string" | ID | #GUID36 | $local | $special$
//
// A statement owns its members; it views its source text until TakeOwnership copies it, which a
// statement recorded for later execution (a choice's assignments) needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/LoquentTypes.h"

namespace KX::Loquent {

class ScriptScope;

enum class SEStatementType { Unset = 0, Invalid = 1, Ignore = 2, Condition = 3, Return = 4, Assignment = 5 };
enum class SEMemberType { Unset = 0, Invalid = 1, Operator = 2, Value = 3, Variable = 4, Expression = 5 };
enum class SEOperatorCategory { Invalid = 0, Assignment = 1, Logical = 2, Relational = 3, Arithmetic = 4 };
enum class SEOperatorType {
    Invalid = 0,
    Assign = 1,
    AddAndAssign = 2,
    SubtractAndAssign = 3,
    MultiplyAndAssign = 4,
    DivideAndAssign = 5,
    Increment = 6,
    Decrement = 7,
    Not = 8,
    And = 9,
    Or = 10,
    Equal = 11,
    Unequal = 12,
    Greater = 13,
    Lesser = 14,
    GreaterOrEqual = 15,
    LessOrEqual = 16,
    Add = 17,
    Subtract = 18,
    Multiply = 19,
    Divide = 20,
};
enum class SEValueType { Unset = 0, Number = 1, Bool = 2, Int = 3, Float = 4, String = 5 };
enum class SEExpressionOutput { Unset = 0, Bool = 1, Float = 2, Int = 3, String = 4 };

SEOperatorCategory OperatorCategory(SEOperatorType type);
// The operator a spelling names; Invalid for anything else.
SEOperatorType OperatorFromSpelling(std::string_view spelling);

struct SEMember {
    SEMemberType type = SEMemberType::Unset;
    int startIndex = 0; // positions in the statement's text
    int endIndex = 0;
    // Operator
    SEOperatorType operType = SEOperatorType::Invalid;
    // Value (a string value is the text between its quotes)
    SEValueType valueType = SEValueType::Unset;
    bool boolVal = false;
    int intVal = 0;
    float floatVal = 0;
    // Variable
    bool isLocal = false;
    bool isSpecial = false;
    bool isGuid = false;
    DialogueVarType varType = DialogueVarType::Unset;
    std::string guidId; // the id of a variable named by "#" + GUID
    // Expression
    int expression = -1;

    int length() const { return endIndex - startIndex + 1; }
    bool IsValueOrVariable() const { return type == SEMemberType::Value || type == SEMemberType::Variable; }
    bool IsOperand() const { return IsValueOrVariable() || type == SEMemberType::Expression; }
    bool IsOperator() const { return type == SEMemberType::Operator; }
};

struct SEExpression {
    struct Output {
        SEExpressionOutput type = SEExpressionOutput::Unset;         // its own output
        SEExpressionOutput requiredType = SEExpressionOutput::Unset; // what its context asks for
        bool isFlexible = false;                                     // may take the required type
    };
    Output output;
    bool typed = false;       // the output is decided once, at the first validation
    std::vector<int> members; // indexes into the statement's members, in source order
};

struct SEExpressionEvalResult {
    bool success = false;
    std::string stringVal;
    bool boolVal = false;
    int intVal = 0;
    float floatVal = 0;
    SEExpressionOutput outputType = SEExpressionOutput::Unset;
};

struct SEStatementEvalResult {
    bool success = false;
    std::optional<std::string> returnValue;
};

class SEStatement {
  public:
    SEStatement(std::string_view unparsedString, int startIndex, bool markAsInvalid);

    // Both passes; the scope answers which globals the project defines and the local types.
    void Parse(const ScriptScope& scope, bool asCondition);
    SEStatementEvalResult Evaluate(ScriptScope& scope, StringParserMode parseMode);
    // An assignment's result without writing it (what "{=...}" prints while assignments are held
    // back); any other statement evaluates as in IgnoreAssignments mode.
    SEStatementEvalResult PreviewAssignment(ScriptScope& scope);

    SEStatementType type() const { return type_; }
    bool invalid() const { return invalid_; }
    bool forceReturn() const { return forceReturn_; }
    bool isWithinBraces() const { return isWithinBraces_; }
    // Written as an assignment ("x = ...", "x++"), even when it failed to parse: such a statement
    // never counts as a condition.
    bool looksLikeAssignment() const { return looksLikeAssignment_; }
    int startIndex() const { return startIndex_; }
    int endIndex() const { return startIndex_ + length() - 1; }
    int length() const { return static_cast<int>(text().size()); }
    std::string_view unparsedString() const { return text(); }

    // The assigned variable's id ("" when this is not an assignment) and operator.
    std::string_view definitionId() const;
    SEOperatorType assignmentOperator() const { return assignOp_; }
    const std::vector<SEMember>& members() const { return members_; }
    const std::vector<int>& topMembers() const { return top_; }
    const SEExpression* expression() const;

    // Copies the source text, so that the statement may outlive it.
    void TakeOwnership();

    // Members read their values through these (Algorithms of evaluation, by member kind).
    bool MemberBool(const ScriptScope& scope, const SEMember& m) const;
    int MemberInt(const ScriptScope& scope, const SEMember& m) const;
    float MemberFloat(const ScriptScope& scope, const SEMember& m) const;
    std::string MemberString(const ScriptScope& scope, const SEMember& m, bool ignoreMissingWarning) const;

    SEExpressionEvalResult Eval(const ScriptScope& scope, const SEExpression& e) const;
    bool GetBool(const ScriptScope& scope, const SEExpression& e) const;
    int GetInt(const ScriptScope& scope, const SEExpression& e) const;
    float GetFloat(const ScriptScope& scope, const SEExpression& e) const;
    std::string GetString(const ScriptScope& scope, const SEExpression& e) const;

  private:
    std::string_view text() const { return owns_ ? std::string_view(owned_) : view_; }
    std::string_view MemberText(const SEMember& m) const;
    std::string_view VariableId(const SEMember& m) const;

    // First pass.
    void ReadMembers(const ScriptScope& scope);
    void AddMember(const ScriptScope& scope, int kind, int start, int end);
    void MarkInvalid() {
        type_ = SEStatementType::Invalid;
        invalid_ = true;
    }
    // Second pass.
    void Shape(const ScriptScope& scope, bool asCondition);
    bool Validate(const ScriptScope& scope, int expr, SEExpressionOutput requiredOutput);
    SEExpression::Output DetermineOutput(const ScriptScope& scope, int expr);
    int WrapRange(int expr, int from, int to); // members [from, to] of expr become one sub-expression
    bool CompareSides(const ScriptScope& scope, const SEMember& left, SEOperatorType op,
                      const SEMember& right) const;
    SEExpressionOutput OutputOf(const SEMember& m) const;

    SEStatementEvalResult EvaluateAssignment(ScriptScope& scope, bool write);

    std::string_view view_;
    std::string owned_;
    bool owns_ = false;
    int startIndex_ = 0;
    SEStatementType type_ = SEStatementType::Unset;
    bool invalid_ = false;
    bool forceReturn_ = false;
    bool isWithinBraces_ = false;
    bool looksLikeAssignment_ = false;
    int definition_ = -1; // member index of the assigned variable
    SEOperatorType assignOp_ = SEOperatorType::Invalid;
    std::vector<SEMember> members_;
    std::vector<int> top_; // first pass: every member; second pass: none or the one expression
    std::vector<SEExpression> exprs_;
};

} // namespace KX::Loquent
