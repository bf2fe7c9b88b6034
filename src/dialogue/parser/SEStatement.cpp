// Statements of the expression language: operators, the statement's parts, parsing (both passes,
// in SEStatementMembers.cpp and SEStatementShape.cpp) and the statements' evaluation (their
// expressions are evaluated in SEStatementEval.cpp).
#include "dialogue/parser/SEStatement.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "dialogue/Loqlogger.h"
#include "dialogue/Text.h"
#include "dialogue/parser/SEStatementParts.h"
#include "dialogue/parser/ScriptScope.h"

namespace KX::Loquent {

using namespace SEParts;

// Depends on the numeric order of the enumerators: 1 to 7 are assignments, 8 to 10 logical, 11 to
// 16 relational, and anything above arithmetic. Inserting or moving an enumerator shifts these
// limits without a compile error.
SEOperatorCategory OperatorCategory(SEOperatorType type) {
    const int t = static_cast<int>(type);
    if (t <= 0) return SEOperatorCategory::Invalid;
    if (t < 8) return SEOperatorCategory::Assignment;
    if (t <= 10) return SEOperatorCategory::Logical;
    if (t <= 16) return SEOperatorCategory::Relational;
    return SEOperatorCategory::Arithmetic;
}

// Expects exactly the operator's characters: "==" is Equal but "===" or "= " is Invalid.
// One-character spellings are settled in the switch, so the comparisons below see only other
// lengths, the empty text included.
SEOperatorType OperatorFromSpelling(std::string_view s) {
    using T = SEOperatorType;
    if (s.size() == 1) {
        switch (s[0]) {
        case '=':
            return T::Assign;
        case '!':
            return T::Not;
        case '>':
            return T::Greater;
        case '<':
            return T::Lesser;
        case '+':
            return T::Add;
        case '-':
            return T::Subtract;
        case '*':
            return T::Multiply;
        case '/':
            return T::Divide;
        default:
            return T::Invalid;
        }
    }
    if (s == "+=") return T::AddAndAssign;
    if (s == "-=") return T::SubtractAndAssign;
    if (s == "*=") return T::MultiplyAndAssign;
    if (s == "/=") return T::DivideAndAssign;
    if (s == "++") return T::Increment;
    if (s == "--") return T::Decrement;
    if (s == "&&") return T::And;
    if (s == "||") return T::Or;
    if (s == "==") return T::Equal;
    if (s == "!=") return T::Unequal;
    if (s == ">=") return T::GreaterOrEqual;
    if (s == "<=") return T::LessOrEqual;
    return T::Invalid;
}

// Keeps a view of the caller's characters, so these must stay alive until TakeOwnership has copied
// them or the statement is no longer used.
SEStatement::SEStatement(std::string_view unparsedString, int startIndex, bool markAsInvalid)
    : view_(unparsedString), startIndex_(startIndex) {
    if (markAsInvalid) MarkInvalid();
}

void SEStatement::TakeOwnership() {
    if (owns_) return;
    // The copy has to come before view_ is cleared. Members record offsets into the text, not
    // pointers, so their positions hold for the copy as well.
    owned_.assign(view_);
    owns_ = true;
    view_ = {};
}

std::string_view SEStatement::MemberText(const SEMember& m) const {
    // The indexes count from the start of this statement's text. The result is a view and lives no
    // longer than that text.
    return text().substr(static_cast<std::size_t>(m.startIndex), static_cast<std::size_t>(m.length()));
}

std::string_view SEStatement::VariableId(const SEMember& m) const {
    // A variable referred to by GUID is identified by its stored id, because its written text is
    // not what the stores are asked for.
    if (m.isGuid) return m.guidId;
    return MemberText(m);
}

std::string_view SEStatement::definitionId() const {
    // A negative definition_ means that the statement has no target variable; Parse starts from
    // that state.
    return definition_ >= 0 ? VariableId(members_[static_cast<std::size_t>(definition_)])
                            : std::string_view{};
}

const SEExpression* SEStatement::expression() const {
    // There is a result only when exactly one top-level member is left and it is an expression.
    // With none or several the answer is null, which the evaluation treats as failure. The pointer
    // leads into exprs_, so parsing again invalidates it.
    if (top_.size() != 1) return nullptr;
    const SEMember& m = members_[static_cast<std::size_t>(top_[0])];
    return m.type == SEMemberType::Expression ? &exprs_[static_cast<std::size_t>(m.expression)] : nullptr;
}

void SEStatement::Parse(const ScriptScope& scope, bool asCondition) {
    // Results of an earlier parse are dropped first, as the stored indexes refer to positions in
    // these lists and would otherwise point at the wrong entries.
    members_.clear();
    top_.clear();
    exprs_.clear();
    // Most statements have a handful of members and at most a few sub-expressions.
    members_.reserve(8);
    top_.reserve(8);
    exprs_.reserve(4);
    definition_ = -1;
    assignOp_ = SEOperatorType::Invalid;
    ReadMembers(scope);
    Shape(scope, asCondition);
}

// ---- statements

SEStatementEvalResult SEStatement::Evaluate(ScriptScope& scope, StringParserMode parseMode) {
    if (invalid_ || type_ == SEStatementType::Unset) {
        Loqlogger::IntLogWarning(EvaluateSender, "Invalid statement found: " + Text::Excerpt(text()));
        return {};
    }
    // A statement skipped by the mode, or of type Ignore, reports success with an empty text, so
    // callers cannot take it for a failed one.
    if (parseMode == StringParserMode::IgnoreConditions && type_ == SEStatementType::Condition)
        return {true, {}};
    if (parseMode == StringParserMode::IgnoreAssignments && type_ == SEStatementType::Assignment)
        return {true, {}};
    if (type_ == SEStatementType::Ignore) return {true, {}};
    if (type_ == SEStatementType::Assignment) return EvaluateAssignment(scope, true);
    const SEExpression* e = expression();
    if (!e) return {};
    SEExpressionEvalResult r = Eval(scope, *e);
    if (!r.success) return {};
    // Of the values that evaluate properly, only a false Bool reports failure; an Int 0 or an
    // empty string still succeeds. The text is handed back in both cases.
    const bool success = !(r.outputType == SEExpressionOutput::Bool && !r.boolVal);
    return {success, std::move(r.stringVal)};
}

SEStatementEvalResult SEStatement::PreviewAssignment(ScriptScope& scope) {
    // An assignment gets into this branch only when it is invalid, and Evaluate rejects that
    // before it looks at the mode. Valid statements of other types are evaluated as usual.
    if (invalid_ || type_ != SEStatementType::Assignment)
        return Evaluate(scope, StringParserMode::IgnoreAssignments);
    return EvaluateAssignment(scope, false);
}

// Finds the target and its type, computes the new value into nv, then either prints or stores it.
// Each failure returns before the storing step, so the variable keeps its value and no change is
// recorded. Needs a valid Assignment statement: definition_ is used as an index without a check.
SEStatementEvalResult SEStatement::EvaluateAssignment(ScriptScope& scope, bool write) {
    const SEMember& def = members_[static_cast<std::size_t>(definition_)];
    const std::string_view id = VariableId(def);
    const bool local = def.isLocal;
    // A local's type is asked of the scope at evaluation, since an assignment can change it; a
    // global's type is carried by the parsed member.
    const DialogueVarType currentType = local ? scope.LocalType(id) : def.varType;

    struct NewValue {
        DialogueVarType type = DialogueVarType::Unset;
        bool b = false;
        int i = 0;
        float f = 0;
        std::string s;
    } nv;
    // These are lambdas so that the old value is read only by the operators that need it; a plain
    // "=" calls none of them.
    auto currentInt = [&] { return local ? scope.GetLocalInt(id) : ScriptScope::GetGlobalInt(id); };
    auto currentFloat = [&] { return local ? scope.GetLocalFloat(id) : ScriptScope::GetGlobalFloat(id); };
    auto currentText = [&] { return local ? scope.GetLocalString(id) : ScriptScope::GetGlobalString(id); };

    // Increment and Decrement take no right-hand side, so they are handled before an expression is
    // asked for.
    if (assignOp_ == SEOperatorType::Increment || assignOp_ == SEOperatorType::Decrement) {
        const int delta = assignOp_ == SEOperatorType::Increment ? 1 : -1;
        // A Float steps by one too, instead of losing the write in the int table.
        if (currentType == DialogueVarType::Float) {
            nv.type = DialogueVarType::Float;
            nv.f = currentFloat() + static_cast<float>(delta);
        } else {
            nv.type = DialogueVarType::Int;
            nv.i = WrapAdd(currentInt(), delta);
        }
    } else {
        const SEExpression* e = expression();
        if (!e) return {};
        const SEExpressionEvalResult r = Eval(scope, *e);
        if (!r.success) return {};
        // A local follows the expression, a global its declared type.
        SEExpressionOutput branch = local ? r.outputType : OutputForVarType(def.varType);
        const bool compound = assignOp_ != SEOperatorType::Assign;
        // A Float local given "+= 1" stays exact: 2.5 + 1 is 3.5, not the truncated 3.
        if (local && compound && branch == SEExpressionOutput::Int && currentType == DialogueVarType::Float)
            branch = SEExpressionOutput::Float;
        // branch can differ from r.outputType: a global declared Float and given an Int result
        // takes the Float case and reads r.floatVal. Eval therefore has to fill the fields of the
        // other types too, not just the one it reports.
        switch (branch) {
        case SEExpressionOutput::Bool:
            nv.type = DialogueVarType::Bool;
            nv.b = r.boolVal;
            break;
        case SEExpressionOutput::String:
            nv.type = DialogueVarType::String;
            if (assignOp_ == SEOperatorType::Assign) {
                nv.s = r.stringVal;
            } else if (assignOp_ == SEOperatorType::AddAndAssign) {
                // The old text comes first: "ab" += "c" gives "abc".
                nv.s = currentText() + r.stringVal;
            } else {
                Loqlogger::IntLogWarning(EvaluateSender,
                                         "Only \"=\" and \"+=\" apply to a text; nothing was written: " +
                                             Text::Excerpt(text()));
                return {};
            }
            break;
        case SEExpressionOutput::Int: {
            nv.type = DialogueVarType::Int;
            const int v = r.intVal;
            switch (assignOp_) {
            case SEOperatorType::Assign:
                nv.i = v;
                break;
            case SEOperatorType::AddAndAssign:
                nv.i = WrapAdd(currentInt(), v);
                break;
            case SEOperatorType::SubtractAndAssign:
                nv.i = WrapSub(currentInt(), v);
                break;
            case SEOperatorType::MultiplyAndAssign:
                nv.i = WrapMul(currentInt(), v);
                break;
            case SEOperatorType::DivideAndAssign:
                // Integer division by zero is undefined in C++, so it has to be stopped before the
                // call. The Float case needs no such test, as IEEE division yields an infinity or
                // NaN.
                if (v == 0) {
                    Loqlogger::IntLogWarning(EvaluateSender, "Division by zero; nothing was written: " +
                                                                 Text::Excerpt(text()));
                    return {};
                }
                nv.i = WrapDiv(currentInt(), v);
                break;
            default:
                return {};
            }
            break;
        }
        case SEExpressionOutput::Float: {
            nv.type = DialogueVarType::Float;
            const float v = r.floatVal;
            switch (assignOp_) {
            case SEOperatorType::Assign:
                nv.f = v;
                break;
            case SEOperatorType::AddAndAssign:
                nv.f = currentFloat() + v;
                break;
            case SEOperatorType::SubtractAndAssign:
                nv.f = currentFloat() - v;
                break;
            case SEOperatorType::MultiplyAndAssign:
                nv.f = v * currentFloat();
                break;
            case SEOperatorType::DivideAndAssign:
                nv.f = currentFloat() / v;
                break;
            default:
                return {};
            }
            break;
        }
        default:
            return {};
        }
    }

    // The preview leaves before the store or the change list is touched. The Float local rule
    // shows with large numbers: an Int 16777217 prints as "1.677722E+07", as a float would, and
    // not as "16777217".
    if (!write) {
        // What the assignment would print, without writing it. An Int written to a Float local
        // stays a Float there.
        if (nv.type == DialogueVarType::Int && local && currentType == DialogueVarType::Float)
            return {true, Text::FormatFloat(static_cast<float>(nv.i))};
        switch (nv.type) {
        case DialogueVarType::Bool:
            return {true, std::string(Text::FormatBool(nv.b))};
        case DialogueVarType::Int:
            return {true, Text::FormatInt(nv.i)};
        case DialogueVarType::Float:
            return {true, Text::FormatFloat(nv.f)};
        // Only String is left here, since each path above sets nv.type or returns.
        default:
            return {true, nv.s};
        }
    }

    // The old text must be captured before the setters below run, or the change record would hold
    // the new value on both sides.
    ChangedVarsSummary::VarData change(
        std::string(id), local, local ? scope.GetLocalString(id, true) : ScriptScope::GetGlobalString(id));
    if (local) {
        // The setter follows the type of the new value, not the local's current type, so a local
        // can be handed a value of another type.
        switch (nv.type) {
        case DialogueVarType::Bool:
            scope.SetLocalBool(id, nv.b);
            break;
        case DialogueVarType::Int:
            scope.SetLocalInt(id, nv.i);
            break;
        case DialogueVarType::Float:
            scope.SetLocalFloat(id, nv.f);
            break;
        default:
            scope.SetLocalString(id, nv.s);
            break;
        }
    } else {
        switch (nv.type) {
        case DialogueVarType::Bool:
            ScriptScope::SetGlobalBool(id, nv.b);
            break;
        case DialogueVarType::Int:
            ScriptScope::SetGlobalInt(id, nv.i);
            break;
        case DialogueVarType::Float:
            ScriptScope::SetGlobalFloat(id, nv.f);
            break;
        default:
            ScriptScope::SetGlobalString(id, nv.s);
            break;
        }
    }
    // Read back from the store and not formatted from nv, so the record and the returned text show
    // what the variable holds after the write.
    std::string after = local ? scope.GetLocalString(id, true) : ScriptScope::GetGlobalString(id);
    change.SetStringValue(after);
    // The change is added even when the old and new texts are equal. It is moved away here, while
    // after is still needed for the result.
    scope.AddChange(std::move(change));
    return {true, std::move(after)};
}

} // namespace KX::Loquent
