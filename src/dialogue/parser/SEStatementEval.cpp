// Evaluation of a statement's members and expressions.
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

// ---- evaluation

SEExpressionOutput SEStatement::OutputOf(const SEMember& m) const {
    // A sub-expression answers with its own recorded output, not with the type its context
    // requires, so this can be Unset.
    if (m.type == SEMemberType::Expression) return exprs_[static_cast<std::size_t>(m.expression)].output.type;
    // The first pass leaves varType Unset for a "$local", so the answer for a local depends on
    // whether a type was filled in afterwards.
    if (m.type == SEMemberType::Variable) return OutputForVarType(m.varType);
    switch (m.valueType) {
    case SEValueType::Bool:
        return SEExpressionOutput::Bool;
    case SEValueType::String:
        return SEExpressionOutput::String;
    case SEValueType::Int:
        return SEExpressionOutput::Int;
    case SEValueType::Float:
        return SEExpressionOutput::Float;
    default:
        return SEExpressionOutput::Unset;
    }
}

// A number reads as true only when it is 1 after truncation: 1.9 gives 1 and holds, while 2 and -1
// do not. A string literal is false whatever it contains.
bool SEStatement::MemberBool(const ScriptScope& scope, const SEMember& m) const {
    switch (m.type) {
    case SEMemberType::Value:
        switch (m.valueType) {
        case SEValueType::Bool:
            return m.boolVal;
        case SEValueType::Int:
            return m.intVal == 1;
        case SEValueType::Float:
            return TruncToInt(m.floatVal) == 1;
        default:
            return false;
        }
    case SEMemberType::Variable:
        // The type test comes first, so a special variable that is not an Int reads as false
        // without asking the scope for a number. The name is passed with both of its "$" signs,
        // since the member's text includes them.
        if (m.isSpecial)
            return m.varType == DialogueVarType::Int && scope.SpecialInt(MemberText(m), false) == 1;
        if (m.isLocal) return scope.GetLocalBool(MemberText(m));
        return ScriptScope::GetGlobalBool(VariableId(m));
    case SEMemberType::Expression:
        return GetBool(scope, exprs_[static_cast<std::size_t>(m.expression)]);
    default:
        return false;
    }
}

// Bools become 1 or 0, floats lose their fraction and string literals give 0. A nested expression
// goes through GetInt, which decides by that expression's own output whether to sum in floats
// first.
int SEStatement::MemberInt(const ScriptScope& scope, const SEMember& m) const {
    switch (m.type) {
    case SEMemberType::Value:
        switch (m.valueType) {
        case SEValueType::Bool:
            return m.boolVal ? 1 : 0;
        case SEValueType::Int:
            return m.intVal;
        case SEValueType::Float:
            return TruncToInt(m.floatVal);
        default:
            return 0;
        }
    case SEMemberType::Variable:
        if (m.isSpecial)
            return m.varType == DialogueVarType::Int ? scope.SpecialInt(MemberText(m), false) : 0;
        if (m.isLocal) return scope.GetLocalInt(MemberText(m));
        return ScriptScope::GetGlobalInt(VariableId(m));
    case SEMemberType::Expression:
        return GetInt(scope, exprs_[static_cast<std::size_t>(m.expression)]);
    default:
        return 0;
    }
}

float SEStatement::MemberFloat(const ScriptScope& scope, const SEMember& m) const {
    switch (m.type) {
    case SEMemberType::Value:
        switch (m.valueType) {
        case SEValueType::Bool:
            return m.boolVal ? 1.0f : 0.0f;
        case SEValueType::Int:
            // A float holds whole numbers exactly only up to 16777216, so a larger int may be
            // rounded here: 16777217 becomes 16777216.
            return static_cast<float>(m.intVal);
        case SEValueType::Float:
            return m.floatVal;
        default:
            return 0;
        }
    case SEMemberType::Variable:
        // "$count$" * 2 counts: a special variable converts like any value of its type.
        if (m.isSpecial)
            return m.varType == DialogueVarType::Int
                       ? static_cast<float>(scope.SpecialInt(MemberText(m), false))
                       : 0;
        if (m.isLocal) return scope.GetLocalFloat(MemberText(m));
        return ScriptScope::GetGlobalFloat(VariableId(m));
    case SEMemberType::Expression:
        return GetFloat(scope, exprs_[static_cast<std::size_t>(m.expression)]);
    default:
        return 0;
    }
}

// ignoreMissingWarning reaches only a local that is read directly. A sub-expression goes through
// GetString, which passes false for its members.
std::string SEStatement::MemberString(const ScriptScope& scope, const SEMember& m,
                                      bool ignoreMissingWarning) const {
    switch (m.type) {
    case SEMemberType::Value:
        switch (m.valueType) {
        case SEValueType::Bool:
            return Text::FormatBool(m.boolVal);
        case SEValueType::Int:
            return Text::FormatInt(m.intVal);
        case SEValueType::Float:
            return Text::FormatFloat(m.floatVal);
        case SEValueType::String: {
            const std::string_view t = MemberText(m);
            // AddMember accepts a string only if it has at least two characters and ends in a
            // quote, so the length cannot go below zero and "" gives an empty text. A backslash
            // before an inner quote stays in the result.
            return std::string(t.substr(1, t.size() - 2));
        }
        default:
            return {};
        }
    case SEMemberType::Variable: {
        const std::string_view id = MemberText(m);
        if (m.isSpecial) {
            if (m.varType == DialogueVarType::Int) return Text::FormatInt(scope.SpecialInt(id, false));
            // A special variable without a value prints as empty text instead of failing the
            // evaluation.
            return scope.SpecialString(id).value_or(std::string{});
        }
        if (m.isLocal) return scope.GetLocalString(id, ignoreMissingWarning);
        return ScriptScope::GetGlobalString(VariableId(m));
    }
    case SEMemberType::Expression:
        return GetString(scope, exprs_[static_cast<std::size_t>(m.expression)]);
    default:
        return {};
    }
}

SEExpressionEvalResult SEStatement::Eval(const ScriptScope& scope, const SEExpression& e) const {
    SEExpressionEvalResult r;
    SEExpressionOutput t = e.output.type;
    // The expression's own type wins, and the context's request is used only when there is none.
    // An unset local in a place that asks for a Bool is therefore evaluated as Bool.
    if (t == SEExpressionOutput::Unset) t = e.output.requiredType;
    r.outputType = t;
    switch (t) {
    case SEExpressionOutput::Bool:
        // Only boolVal and stringVal are filled for a Bool. The numeric fields keep their zeros,
        // so a caller has to look at outputType before reading them.
        r.boolVal = GetBool(scope, e);
        r.stringVal = Text::FormatBool(r.boolVal);
        break;
    case SEExpressionOutput::Float:
        r.floatVal = GetFloat(scope, e);
        // Both numeric fields are filled from a single evaluation, so they agree: 2.75 leaves
        // floatVal at 2.75 and intVal at 2.
        r.intVal = TruncToInt(r.floatVal);
        r.stringVal = Text::FormatFloat(r.floatVal);
        break;
    case SEExpressionOutput::Int:
        r.intVal = GetInt(scope, e);
        r.floatVal = static_cast<float>(r.intVal);
        r.stringVal = Text::FormatInt(r.intVal);
        break;
    case SEExpressionOutput::String:
        r.stringVal = GetString(scope, e);
        break;
    default:
        return r; // nothing to compute yet (an unset local alone)
    }
    r.success = true;
    return r;
}

// Folds the operands strictly left to right and knows no precedence, so the tree must already
// carry it. The flat members 2 + 3 * 4 would go 2, 5, 20, whereas with 3 * 4 wrapped as a
// sub-expression the result is 14.
float SEStatement::GetFloat(const ScriptScope& scope, const SEExpression& e) const {
    float value = 0;
    SEOperatorType pending = SEOperatorType::Invalid;
    bool first = true;
    for (int idx : e.members) {
        const SEMember& m = members_[static_cast<std::size_t>(idx)];
        if (m.IsOperator()) {
            // The operator is kept until the next operand arrives. The first operand ignores it
            // and simply becomes the starting value.
            pending = m.operType;
            continue;
        }
        if (!m.IsOperand()) continue;
        const float v = MemberFloat(scope, m);
        if (first) {
            value = v;
            first = false;
            continue;
        }
        switch (pending) {
        case SEOperatorType::Add:
            value += v;
            break;
        case SEOperatorType::Subtract:
            value -= v;
            break;
        case SEOperatorType::Multiply:
            value *= v;
            break;
        case SEOperatorType::Divide:
            // This is float division even for two whole numbers: 7 / 2 gives 3.5, which GetInt
            // then cuts to 3. A zero divisor does not stop the evaluation; with IEEE floats it
            // yields an infinity or NaN.
            value /= v;
            break;
        default:
            break;
        }
    }
    return value;
}

int SEStatement::GetInt(const ScriptScope& scope, const SEExpression& e) const {
    // A product (or any expression typed Float) read as a whole number is its value truncated.
    if (e.output.type == SEExpressionOutput::Float) return TruncToInt(GetFloat(scope, e));
    // From here on only "+" and "-" have an effect, and a "*" or "/" would leave the running value
    // as it was, so a product relies on being typed Float and taking the branch above. That branch
    // also keeps fractions until the end: 1.5 + 1.5 gives 3, while truncating each operand would
    // give 2.
    int value = 0;
    SEOperatorType pending = SEOperatorType::Invalid;
    bool first = true;
    for (int idx : e.members) {
        const SEMember& m = members_[static_cast<std::size_t>(idx)];
        if (m.IsOperator()) {
            pending = m.operType;
            continue;
        }
        if (!m.IsOperand()) continue;
        if (first) {
            value = MemberInt(scope, m);
            first = false;
        } else if (pending == SEOperatorType::Add) {
            // The sum goes through a helper because plain signed addition has undefined behaviour
            // in C++ when it overflows.
            value = WrapAdd(value, MemberInt(scope, m));
        } else if (pending == SEOperatorType::Subtract) {
            value = WrapSub(value, MemberInt(scope, m));
        }
    }
    return value;
}

// Joins the texts of the operands and skips the operators without looking at which they are. The
// members 1, + and 2 would give "12", which is why Eval formats a numeric result itself instead of
// calling this.
std::string SEStatement::GetString(const ScriptScope& scope, const SEExpression& e) const {
    std::string out;
    for (int idx : e.members) {
        const SEMember& m = members_[static_cast<std::size_t>(idx)];
        if (m.IsOperand()) out += MemberString(scope, m, false);
    }
    return out;
}

namespace {

// `equal` is how the type tells equality (floats within a small tolerance).
template <class T> bool CompareNumbers(SEOperatorType op, T a, T b, bool equal) {
    // Only "==" and "!=" use the caller's notion of equality. The ordering operators compare the
    // raw values, so two floats within the tolerance can be equal and still satisfy "<".
    switch (op) {
    case SEOperatorType::Equal:
        return equal;
    case SEOperatorType::Unequal:
        return !equal;
    case SEOperatorType::Greater:
        return a > b;
    case SEOperatorType::Lesser:
        return a < b;
    case SEOperatorType::GreaterOrEqual:
        return a >= b;
    case SEOperatorType::LessOrEqual:
        return a <= b;
    default:
        return false;
    }
}

} // namespace

// The left side's type chooses the kind of comparison and the right side is converted to it, so
// swapping the sides can change the answer. With $i at 2, $i == 2.5 compares 2 with 2 and holds,
// but 2.5 == $i compares 2.5 with 2.0 and does not.
bool SEStatement::CompareSides(const ScriptScope& scope, const SEMember& left, SEOperatorType op,
                               const SEMember& right) const {
    const SEExpressionOutput lo = OutputOf(left);
    const SEExpressionOutput ro = OutputOf(right);
    auto compareFloats = [&] {
        const float a = MemberFloat(scope, left);
        const float b = MemberFloat(scope, right);
        return CompareNumbers(op, a, b, ApproximatelyEqual(a, b));
    };
    auto compareInts = [&] {
        // An Int left side reads the right side as a whole number: $i == 2.5 holds when $i is 2.
        const int a = MemberInt(scope, left);
        const int b = MemberInt(scope, right);
        return CompareNumbers(op, a, b, a == b);
    };
    auto compareTexts = [&] {
        const std::string a = MemberString(scope, left, false);
        const std::string b = MemberString(scope, right, false);
        // Texts and bools know only equality; an ordering operator between them is false.
        if (op == SEOperatorType::Equal) return a == b;
        if (op == SEOperatorType::Unequal) return a != b;
        return false;
    };
    auto compareBools = [&] {
        const bool a = MemberBool(scope, left);
        const bool b = MemberBool(scope, right);
        if (op == SEOperatorType::Equal) return a == b;
        if (op == SEOperatorType::Unequal) return a != b;
        return false;
    };
    // A numeric left side against a string, bool or unset right side is false for every operator,
    // "!=" included. The reverse is allowed: a string on the left compares with the number's
    // formatted text.
    const bool rightNumber = ro == SEExpressionOutput::Int || ro == SEExpressionOutput::Float;
    switch (lo) {
    case SEExpressionOutput::Float:
        return rightNumber ? compareFloats() : false;
    case SEExpressionOutput::Int:
        return rightNumber ? compareInts() : false;
    case SEExpressionOutput::String:
        return compareTexts();
    case SEExpressionOutput::Bool:
        return compareBools();
    default:
        return false; // an unset left side
    }
}

// The number of members tells the shape apart: none is false, one is a plain value, two is a
// negation, and three or more is a comparison or a logical chain.
bool SEStatement::GetBool(const ScriptScope& scope, const SEExpression& e) const {
    const std::size_t n = e.members.size();
    auto at = [&](std::size_t k) -> const SEMember& {
        return members_[static_cast<std::size_t>(e.members[k])];
    };
    if (n == 0) return false;
    if (n == 1) return MemberBool(scope, at(0));
    // The first member is taken to be "!" without a check, so the tree must not hold any other
    // two-member form in a Bool expression.
    if (n == 2) return !MemberBool(scope, at(1));
    bool logical = false;
    for (std::size_t k = 0; k < n; ++k)
        if (at(k).IsOperator() &&
            (at(k).operType == SEOperatorType::And || at(k).operType == SEOperatorType::Or))
            logical = true;
    // Exactly the first three members are read, which fits the grammar's single relational
    // operator per comparison.
    if (!logical) return CompareSides(scope, at(0), at(1).operType, at(2));
    // Left to right: "||" returns at once on a true value, "&&" combines; so && binds tighter.
    bool running = MemberBool(scope, at(0));
    // Operators sit at odd positions and operands at even ones. Relations inside a chain must
    // already be sub-expressions, because an operator other than "&&" or "||" is passed over here
    // together with its operand.
    for (std::size_t k = 1; k + 1 < n; k += 2) {
        const SEOperatorType op = at(k).operType;
        const SEMember& operand = at(k + 1);
        if (op == SEOperatorType::Or) {
            if (running) return true;
            running = MemberBool(scope, operand);
        } else if (op == SEOperatorType::And) {
            // A false left part skips reading the operand, but the loop goes on, since a later
            // "||" can still make the result true: false && a || b ends as b.
            running = running && MemberBool(scope, operand);
        }
    }
    return running;
}

} // namespace KX::Loquent
