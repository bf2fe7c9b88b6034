// Statements of the expression language. Sections: character classes; first pass (members);
// second pass (shape, typing, validation); evaluation of members and expressions; statements.
#include "dialogue/parser/SEStatement.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "dialogue/Loqlogger.h"
#include "dialogue/Text.h"
#include "dialogue/parser/ScriptScope.h"

namespace KX::Loquent {
namespace {

// ---- character classes

bool IsIgnoreAsStarter(char c) { return c == ' ' || c == '\n' || c == '\r'; }
bool IsIgnoreAsEnder(char c) { return c == ' ' || c == '}' || c == '\n' || c == '\r'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsVarStarter(char c) { return IsLetter(c) || c == '_' || c == '$'; }
bool IsVarMember(char c) { return IsLetter(c) || c == '_' || IsDigit(c); }
bool IsOperatorChar(char c) {
    switch (c) {
    case '!': case '+': case '-': case '*': case '/': case '=': case '<': case '>': case '&': case '|': return true;
    default: return false;
    }
}
bool IsDoubleable(char c) { return c == '+' || c == '-' || c == '=' || c == '&' || c == '|'; }
bool IsInvalidBreaker(char c) {
    switch (c) {
    case ' ': case '+': case '-': case '*': case '/': case '=': case '<': case '>': case '\n': case '\r': case '}':
        return true;
    default: return false;
    }
}

bool EqualsNoCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i]) return false;
    }
    return true;
}

// Kinds of an open member during the first pass.
enum Kind : int { KNone, KVariable, KGuid, KOperator, KNumber, KDecimal, KString, KInvalid, KBool };

constexpr int GuidMemberLength = 37; // "#" and 36 characters

// Float to int, toward zero. NaN and out-of-range values are clamped instead of being undefined.
int TruncToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
// 32-bit arithmetic that wraps on overflow, as the language defines it.
int WrapAdd(int a, int b) { return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)); }
int WrapSub(int a, int b) { return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)); }
int WrapMul(int a, int b) { return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b)); }
// Whole-number division toward zero; INT_MIN / -1 wraps to INT_MIN. The caller refuses a zero divisor.
int WrapDiv(int a, int b) { return (b == -1) ? WrapSub(0, a) : a / b; }

bool ApproximatelyEqual(float a, float b) {
    return std::fabs(b - a) < std::fmax(0.000001f * std::fmax(std::fabs(a), std::fabs(b)), 8 * 1.401298E-45f);
}

bool IntAndFloat(SEExpressionOutput a, SEExpressionOutput b) {
    return (a == SEExpressionOutput::Int && b == SEExpressionOutput::Float) ||
           (a == SEExpressionOutput::Float && b == SEExpressionOutput::Int);
}

SEExpressionOutput OutputForVarType(DialogueVarType t) {
    switch (t) {
    case DialogueVarType::Bool: return SEExpressionOutput::Bool;
    case DialogueVarType::String: return SEExpressionOutput::String;
    case DialogueVarType::Int: return SEExpressionOutput::Int;
    case DialogueVarType::Float: return SEExpressionOutput::Float;
    default: return SEExpressionOutput::Unset;
    }
}

constexpr std::string_view EvaluateSender = "SEStatement.Evaluate";

} // namespace

SEOperatorCategory OperatorCategory(SEOperatorType type) {
    const int t = static_cast<int>(type);
    if (t <= 0) return SEOperatorCategory::Invalid;
    if (t < 8) return SEOperatorCategory::Assignment;
    if (t <= 10) return SEOperatorCategory::Logical;
    if (t <= 16) return SEOperatorCategory::Relational;
    return SEOperatorCategory::Arithmetic;
}

SEOperatorType OperatorFromSpelling(std::string_view s) {
    using T = SEOperatorType;
    if (s.size() == 1) {
        switch (s[0]) {
        case '=': return T::Assign;
        case '!': return T::Not;
        case '>': return T::Greater;
        case '<': return T::Lesser;
        case '+': return T::Add;
        case '-': return T::Subtract;
        case '*': return T::Multiply;
        case '/': return T::Divide;
        default: return T::Invalid;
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

SEStatement::SEStatement(std::string_view unparsedString, int startIndex, bool markAsInvalid)
    : view_(unparsedString), startIndex_(startIndex) {
    if (markAsInvalid) MarkInvalid();
}

void SEStatement::TakeOwnership() {
    if (owns_) return;
    owned_.assign(view_);
    owns_ = true;
    view_ = {};
}

std::string_view SEStatement::MemberText(const SEMember& m) const {
    return text().substr(static_cast<std::size_t>(m.startIndex), static_cast<std::size_t>(m.length()));
}

std::string_view SEStatement::VariableId(const SEMember& m) const {
    if (m.isGuid) return m.guidId;
    return MemberText(m);
}

std::string_view SEStatement::definitionId() const {
    return definition_ >= 0 ? VariableId(members_[static_cast<std::size_t>(definition_)]) : std::string_view{};
}

const SEExpression* SEStatement::expression() const {
    if (top_.size() != 1) return nullptr;
    const SEMember& m = members_[static_cast<std::size_t>(top_[0])];
    return m.type == SEMemberType::Expression ? &exprs_[static_cast<std::size_t>(m.expression)] : nullptr;
}

void SEStatement::Parse(const ScriptScope& scope, bool asCondition) {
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

// ---- first pass: cutting the text into members

void SEStatement::ReadMembers(const ScriptScope& scope) {
    const std::string_view s = text();
    const int n = static_cast<int>(s.size());
    int open = KNone;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[static_cast<std::size_t>(i)];
        const bool last = i == n - 1;
        if (open != KNone) {
            bool continues = false;
            bool endsHere = false; // the member ends including this character
            switch (open) {
            case KVariable:
                if (c == '$') endsHere = true;
                else continues = IsVarMember(c);
                break;
            case KGuid:
                continues = true;
                endsHere = i - start + 1 == GuidMemberLength;
                break;
            case KOperator: continues = IsOperatorChar(c); break;
            case KNumber:
                if (c == '.') {
                    open = KDecimal;
                    continues = true;
                } else {
                    continues = IsDigit(c);
                }
                break;
            case KDecimal:
                if (c == '.') {
                    open = KInvalid; // a second point
                    continues = true;
                } else {
                    continues = IsDigit(c);
                }
                break;
            case KString:
                continues = true;
                endsHere = c == '"' && s[static_cast<std::size_t>(i - 1)] != '\\';
                break;
            case KInvalid: continues = !IsInvalidBreaker(c); break;
            default: break;
            }
            if (endsHere || (continues && last)) {
                AddMember(scope, open, start, i);
                open = KNone;
                continue;
            }
            if (continues) continue;
            AddMember(scope, open, start, i - 1);
            open = KNone;
            // This character now starts something of its own, below.
        }
        if (last) {
            if (IsIgnoreAsEnder(c)) continue;
            // A member that would start on the last character is one character long: only a digit
            // makes sense there ("$x == y" is invalid, "$x == yy" is not).
            AddMember(scope, IsDigit(c) ? KNumber : KInvalid, i, i);
            continue;
        }
        if (c == '{' && i == 0) {
            isWithinBraces_ = true;
            continue;
        }
        if (c == '=' && i == 1 && s[0] == '{') {
            forceReturn_ = true;
            continue;
        }
        if (IsIgnoreAsStarter(c)) continue;
        // The words are matched as prefixes, so "trueCount" reads as true followed by Count.
        if (n - i >= 4 && EqualsNoCase(s.substr(static_cast<std::size_t>(i), 4), "true")) {
            AddMember(scope, KBool, i, i + 3);
            i += 3;
            continue;
        }
        if (n - i >= 5 && EqualsNoCase(s.substr(static_cast<std::size_t>(i), 5), "false")) {
            AddMember(scope, KBool, i, i + 4);
            i += 4;
            continue;
        }
        start = i;
        if (c == '#') open = KGuid;
        else if (IsVarStarter(c)) open = KVariable;
        else if (IsOperatorChar(c)) open = (c == '-' && IsDigit(s[static_cast<std::size_t>(i + 1)])) ? KNumber : KOperator;
        else if (IsDigit(c)) open = KNumber;
        else if (c == '"') open = KString;
        else open = KInvalid;
    }
}

void SEStatement::AddMember(const ScriptScope& scope, int kind, int start, int end) {
    SEMember m;
    m.startIndex = start;
    m.endIndex = end;
    const std::string_view t = MemberText(m);
    bool valid = true;
    switch (kind) {
    case KBool:
        m.type = SEMemberType::Value;
        m.valueType = SEValueType::Bool;
        m.boolVal = t.size() == 4;
        break;
    case KNumber: {
        m.type = SEMemberType::Value;
        m.valueType = SEValueType::Int;
        // A literal outside the 32-bit range is refused rather than clamped or wrapped.
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), m.intVal);
        valid = ec == std::errc() && p == t.data() + t.size();
        break;
    }
    case KDecimal: {
        m.type = SEMemberType::Value;
        m.valueType = SEValueType::Float;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), m.floatVal, std::chars_format::fixed);
        valid = ec == std::errc() && p == t.data() + t.size() && std::isfinite(m.floatVal);
        break;
    }
    case KString:
        m.type = SEMemberType::Value;
        m.valueType = SEValueType::String;
        valid = t.size() >= 2 && t.back() == '"';
        break;
    case KOperator:
        m.type = SEMemberType::Operator;
        if (t.size() == 2) {
            const bool pairOk = (t[1] == '=' && t[0] != '&' && t[0] != '|') || (t[0] == t[1] && IsDoubleable(t[0]));
            if (pairOk) m.operType = OperatorFromSpelling(t);
        } else if (t.size() == 1) {
            m.operType = OperatorFromSpelling(t);
        }
        valid = m.operType != SEOperatorType::Invalid;
        break;
    case KGuid:
        m.type = SEMemberType::Variable;
        m.isGuid = true;
        if (t.size() != GuidMemberLength) {
            valid = false;
        } else if (const DialogueVar* v = scope.GlobalByGuid(t.substr(1))) {
            m.guidId = v->id;
            m.varType = v->type;
        } else {
            valid = false;
        }
        break;
    case KVariable:
        m.type = SEMemberType::Variable;
        if (t[0] == '$') {
            if (t.size() > 1 && t.back() == '$') {
                m.isSpecial = true;
                m.varType = ScriptScope::SpecialType(t, false);
                valid = t.size() >= 3 && m.varType != DialogueVarType::Unset;
            } else {
                m.isLocal = true;
                valid = t.size() >= 2; // local types are read when needed
            }
        } else if (t.back() == '$') {
            valid = false; // "NAME$" names no special variable
        } else if (const DialogueVarType declared = scope.GlobalType(t); declared != DialogueVarType::Unset) {
            m.varType = declared;
        } else {
            valid = false; // the project does not define it
        }
        break;
    default: valid = false; break;
    }
    if (!valid) {
        if (m.type == SEMemberType::Unset || m.type == SEMemberType::Operator || m.type == SEMemberType::Value)
            m.type = SEMemberType::Invalid;
        MarkInvalid();
    }
    top_.push_back(static_cast<int>(members_.size()));
    members_.push_back(std::move(m));
}

// ---- second pass: shape, typing, validation

void SEStatement::Shape(const ScriptScope& scope, bool asCondition) {
    auto member = [&](std::size_t k) -> SEMember& { return members_[static_cast<std::size_t>(top_[k])]; };
    // Written as an assignment, whatever else is wrong with it.
    looksLikeAssignment_ = top_.size() >= 2 && member(1).IsOperator() &&
                           OperatorCategory(member(1).operType) == SEOperatorCategory::Assignment;
    if (invalid_) return;
    if (top_.empty()) {
        type_ = SEStatementType::Ignore;
        return;
    }
    std::size_t first = 0;
    SEExpressionOutput required = SEExpressionOutput::Unset;
    const bool startsWithNot = member(0).IsOperator();
    if (startsWithNot && member(0).operType != SEOperatorType::Not) return MarkInvalid();
    if (!startsWithNot && top_.size() >= 2) {
        if (!member(1).IsOperator()) return MarkInvalid();
        const SEOperatorType op = member(1).operType;
        if (OperatorCategory(op) == SEOperatorCategory::Assignment) {
            type_ = SEStatementType::Assignment;
            SEMember& def = member(0);
            if (def.type != SEMemberType::Variable || def.isSpecial) return MarkInvalid();
            const DialogueVarType t = def.varType;
            const bool numeric = t == DialogueVarType::Int || t == DialogueVarType::Float;
            bool suits = true;
            switch (op) {
            case SEOperatorType::AddAndAssign: suits = def.isLocal || t != DialogueVarType::Bool; break;
            case SEOperatorType::Assign: break;
            default: suits = def.isLocal || numeric; break;
            }
            if (!suits) return MarkInvalid();
            definition_ = top_[0];
            assignOp_ = op;
            first = 2;
            const bool step = op == SEOperatorType::Increment || op == SEOperatorType::Decrement;
            if (top_.size() == 2) {
                if (!step) return MarkInvalid();
                top_.clear();
                return;
            }
            // "x++ 5" has no meaning; refuse it instead of ignoring the tail.
            if (step) return MarkInvalid();
            if (!def.isLocal) required = OutputForVarType(t);
        }
    }
    // Operands and operators must alternate; "!" may lead and may follow one operator.
    int operatorsInARow = 0;
    bool previousWasOperand = false;
    for (std::size_t k = first; k < top_.size(); ++k) {
        const SEMember& m = member(k);
        if (m.IsOperator()) {
            if (OperatorCategory(m.operType) == SEOperatorCategory::Assignment) return MarkInvalid();
            if (m.operType == SEOperatorType::Not) {
                if (operatorsInARow >= 2) return MarkInvalid();
            } else if (operatorsInARow >= 1 || k == first) {
                return MarkInvalid();
            }
            ++operatorsInARow;
            previousWasOperand = false;
        } else {
            if (previousWasOperand) return MarkInvalid();
            operatorsInARow = 0;
            previousWasOperand = true;
        }
    }
    if (!previousWasOperand) return MarkInvalid(); // an operator may not come last

    SEExpression whole;
    whole.members.assign(top_.begin() + static_cast<std::ptrdiff_t>(first), top_.end());
    exprs_.push_back(std::move(whole));
    SEMember wrapper;
    wrapper.type = SEMemberType::Expression;
    wrapper.expression = 0;
    wrapper.startIndex = members_[static_cast<std::size_t>(exprs_[0].members.front())].startIndex;
    wrapper.endIndex = members_[static_cast<std::size_t>(exprs_[0].members.back())].endIndex;
    top_.assign(1, static_cast<int>(members_.size()));
    members_.push_back(wrapper);

    const bool ok = Validate(scope, 0, required);
    const SEExpressionOutput out = exprs_[0].output.type;
    if (!ok) {
        if (type_ != SEStatementType::Assignment && out == SEExpressionOutput::Bool) {
            type_ = SEStatementType::Condition; // a failed condition is a false condition
            invalid_ = true;
        } else {
            MarkInvalid();
        }
        return;
    }
    if (type_ == SEStatementType::Assignment) return;
    if (out == SEExpressionOutput::Bool) type_ = SEStatementType::Condition;
    else if (out == SEExpressionOutput::Unset) type_ = asCondition ? SEStatementType::Condition : SEStatementType::Return;
    else type_ = SEStatementType::Return;
}

SEExpression::Output SEStatement::DetermineOutput(const ScriptScope& scope, int expr) {
    SEExpression::Output out;
    bool mulDiv = false;
    for (int idx : exprs_[static_cast<std::size_t>(expr)].members) {
        const SEMember& m = members_[static_cast<std::size_t>(idx)];
        if (!m.IsOperator()) continue;
        const SEOperatorCategory cat = OperatorCategory(m.operType);
        if (cat == SEOperatorCategory::Logical || cat == SEOperatorCategory::Relational) {
            out.type = SEExpressionOutput::Bool;
            return out;
        }
        if (m.operType == SEOperatorType::Multiply || m.operType == SEOperatorType::Divide) mulDiv = true;
    }
    if (mulDiv) {
        out.type = SEExpressionOutput::Float;
        return out;
    }
    // The operands decide. A "-" no longer forces whole numbers: 2.5 - 1 is 1.5.
    bool anyFloat = false;
    bool anyInt = false;
    for (int idx : exprs_[static_cast<std::size_t>(expr)].members) {
        SEMember& m = members_[static_cast<std::size_t>(idx)];
        if (!m.IsValueOrVariable()) continue;
        SEExpressionOutput t = SEExpressionOutput::Unset;
        bool flexible = false;
        if (m.type == SEMemberType::Value) {
            switch (m.valueType) {
            case SEValueType::Bool: t = SEExpressionOutput::Bool; break;
            case SEValueType::String: t = SEExpressionOutput::String; break;
            case SEValueType::Int: t = SEExpressionOutput::Int; break;
            case SEValueType::Float: t = SEExpressionOutput::Float; break;
            default: break;
            }
        } else {
            if (m.isLocal) m.varType = scope.LocalType(MemberText(m)); // the type it has right now
            t = OutputForVarType(m.varType);
            flexible = m.isLocal;
        }
        if (t == SEExpressionOutput::Bool || t == SEExpressionOutput::String) {
            out.type = t;
            out.isFlexible = flexible;
            return out;
        }
        if (t == SEExpressionOutput::Float) anyFloat = true;
        if (t == SEExpressionOutput::Int) anyInt = true;
        if (t != SEExpressionOutput::Unset && m.type == SEMemberType::Variable) out.isFlexible = flexible;
    }
    out.type = anyFloat ? SEExpressionOutput::Float : anyInt ? SEExpressionOutput::Int : SEExpressionOutput::Unset;
    return out;
}

int SEStatement::WrapRange(int expr, int from, int to) {
    SEExpression sub;
    const auto& parent = exprs_[static_cast<std::size_t>(expr)].members;
    sub.members.assign(parent.begin() + from, parent.begin() + to + 1);
    SEMember wrapper;
    wrapper.type = SEMemberType::Expression;
    wrapper.expression = static_cast<int>(exprs_.size());
    wrapper.startIndex = members_[static_cast<std::size_t>(sub.members.front())].startIndex;
    wrapper.endIndex = members_[static_cast<std::size_t>(sub.members.back())].endIndex;
    exprs_.push_back(std::move(sub));
    members_.push_back(wrapper);
    return static_cast<int>(members_.size()) - 1;
}

bool SEStatement::Validate(const ScriptScope& scope, int expr, SEExpressionOutput requiredOutput) {
    auto E = [&]() -> SEExpression& { return exprs_[static_cast<std::size_t>(expr)]; };
    const bool firstTime = !E().typed;
    if (firstTime) {
        E().output = DetermineOutput(scope, expr);
        E().typed = true;
    }
    E().output.requiredType = requiredOutput;
    SEExpression::Output& o = E().output;
    if (requiredOutput != SEExpressionOutput::Unset && o.isFlexible) {
        o.type = requiredOutput;
    } else if (o.type != requiredOutput && o.type != SEExpressionOutput::Unset &&
               requiredOutput != SEExpressionOutput::Unset && !IntAndFloat(o.type, requiredOutput)) {
        return false;
    }
    // A second validation (the right side of a comparison, typed by the left side) only adjusts a
    // flexible output: the shape, and with it the arithmetic, is that of the first typing.
    if (!firstTime) return true;

    const SEExpressionOutput type = o.type;
    auto memberAt = [&](std::size_t k) -> const SEMember& {
        return members_[static_cast<std::size_t>(E().members[k])];
    };
    auto countIf = [&](auto pred) {
        std::vector<std::size_t> at;
        for (std::size_t k = 0; k < E().members.size(); ++k)
            if (pred(memberAt(k))) at.push_back(k);
        return at;
    };

    if (type == SEExpressionOutput::Bool) {
        const auto logical = countIf([](const SEMember& m) {
            return m.IsOperator() && (m.operType == SEOperatorType::And || m.operType == SEOperatorType::Or);
        });
        if (!logical.empty()) {
            std::vector<int> rebuilt;
            std::size_t from = 0;
            for (std::size_t k = 0; k <= logical.size(); ++k) {
                const std::size_t to = k < logical.size() ? logical[k] : E().members.size();
                if (to == from) return false;
                const int op = k < logical.size() ? E().members[logical[k]] : -1;
                const int sub = WrapRange(expr, static_cast<int>(from), static_cast<int>(to) - 1);
                if (!Validate(scope, members_[static_cast<std::size_t>(sub)].expression, SEExpressionOutput::Bool))
                    return false;
                rebuilt.push_back(sub);
                if (op >= 0) rebuilt.push_back(op);
                from = to + 1;
            }
            E().members = std::move(rebuilt);
            return true;
        }
        const auto relational = countIf([](const SEMember& m) {
            return m.IsOperator() && OperatorCategory(m.operType) == SEOperatorCategory::Relational;
        });
        if (!relational.empty()) {
            if (relational.size() != 1) return false; // 1 < $x < 3
            const std::size_t at = relational[0];
            if (at == 0 || at + 1 >= E().members.size()) return false;
            const int op = E().members[at];
            const int count = static_cast<int>(E().members.size());
            const int left = WrapRange(expr, 0, static_cast<int>(at) - 1);
            const int right = WrapRange(expr, static_cast<int>(at) + 1, count - 1);
            const int le = members_[static_cast<std::size_t>(left)].expression;
            const int re = members_[static_cast<std::size_t>(right)].expression;
            if (!Validate(scope, le, SEExpressionOutput::Unset)) return false;
            if (!Validate(scope, re, SEExpressionOutput::Unset)) return false;
            const SEExpressionOutput lt = exprs_[static_cast<std::size_t>(le)].output.type;
            if (!Validate(scope, re, lt)) return false;
            const SEExpressionOutput rt = exprs_[static_cast<std::size_t>(re)].output.type;
            const SEOperatorType opType = members_[static_cast<std::size_t>(op)].operType;
            const bool textual = lt == SEExpressionOutput::String || lt == SEExpressionOutput::Bool ||
                                 rt == SEExpressionOutput::String || rt == SEExpressionOutput::Bool;
            if (textual && opType != SEOperatorType::Equal && opType != SEOperatorType::Unequal) return false;
            E().members = {left, op, right};
            return true;
        }
    }

    const std::size_t n = E().members.size();
    if (n == 1) return true;
    if (n == 2) {
        const SEMember& a = memberAt(0);
        const SEMember& b = memberAt(1);
        if (!a.IsOperator() || a.operType != SEOperatorType::Not) return false;
        if (b.type == SEMemberType::Value) return b.valueType == SEValueType::Bool;
        if (b.type == SEMemberType::Variable) return b.isLocal || b.varType == DialogueVarType::Bool;
        return false;
    }
    for (std::size_t k = 0; k < n; ++k) {
        const SEMember& m = memberAt(k);
        if (m.IsOperator()) {
            if (m.operType == SEOperatorType::Not) return false;
            // Text only joins: "a" - 1 has no meaning.
            if (type == SEExpressionOutput::String && m.operType != SEOperatorType::Add) return false;
            continue;
        }
        const bool isBool = (m.type == SEMemberType::Value && m.valueType == SEValueType::Bool) ||
                            (m.type == SEMemberType::Variable && m.varType == DialogueVarType::Bool);
        if (isBool) return false;
        const bool isText = (m.type == SEMemberType::Value && m.valueType == SEValueType::String) ||
                            (m.type == SEMemberType::Variable && m.varType == DialogueVarType::String);
        if (isText && type != SEExpressionOutput::String && type != SEExpressionOutput::Unset) return false;
    }
    if (n >= 5) {
        // Products bind tighter: a + b * c - d becomes a, +, (b * c), -, d. Walk from the end.
        int k = static_cast<int>(n) - 1;
        while (k >= 0) {
            int runStart = k;
            while (runStart - 2 >= 0) {
                const SEMember& op = memberAt(static_cast<std::size_t>(runStart - 1));
                if (op.operType != SEOperatorType::Multiply && op.operType != SEOperatorType::Divide) break;
                runStart -= 2;
            }
            if (runStart < k && !(runStart == 0 && k == static_cast<int>(E().members.size()) - 1)) {
                const int sub = WrapRange(expr, runStart, k);
                if (!Validate(scope, members_[static_cast<std::size_t>(sub)].expression, SEExpressionOutput::Float))
                    return false;
                auto& list = E().members;
                list.erase(list.begin() + runStart, list.begin() + k + 1);
                list.insert(list.begin() + runStart, sub);
            }
            k = runStart - 2;
        }
    }
    return true;
}

// ---- evaluation

SEExpressionOutput SEStatement::OutputOf(const SEMember& m) const {
    if (m.type == SEMemberType::Expression) return exprs_[static_cast<std::size_t>(m.expression)].output.type;
    if (m.type == SEMemberType::Variable) return OutputForVarType(m.varType);
    switch (m.valueType) {
    case SEValueType::Bool: return SEExpressionOutput::Bool;
    case SEValueType::String: return SEExpressionOutput::String;
    case SEValueType::Int: return SEExpressionOutput::Int;
    case SEValueType::Float: return SEExpressionOutput::Float;
    default: return SEExpressionOutput::Unset;
    }
}

bool SEStatement::MemberBool(const ScriptScope& scope, const SEMember& m) const {
    switch (m.type) {
    case SEMemberType::Value:
        switch (m.valueType) {
        case SEValueType::Bool: return m.boolVal;
        case SEValueType::Int: return m.intVal == 1;
        case SEValueType::Float: return TruncToInt(m.floatVal) == 1;
        default: return false;
        }
    case SEMemberType::Variable:
        if (m.isSpecial) return m.varType == DialogueVarType::Int && scope.SpecialInt(MemberText(m), false) == 1;
        if (m.isLocal) return scope.GetLocalBool(MemberText(m));
        return ScriptScope::GetGlobalBool(VariableId(m));
    case SEMemberType::Expression: return GetBool(scope, exprs_[static_cast<std::size_t>(m.expression)]);
    default: return false;
    }
}

int SEStatement::MemberInt(const ScriptScope& scope, const SEMember& m) const {
    switch (m.type) {
    case SEMemberType::Value:
        switch (m.valueType) {
        case SEValueType::Bool: return m.boolVal ? 1 : 0;
        case SEValueType::Int: return m.intVal;
        case SEValueType::Float: return TruncToInt(m.floatVal);
        default: return 0;
        }
    case SEMemberType::Variable:
        if (m.isSpecial) return m.varType == DialogueVarType::Int ? scope.SpecialInt(MemberText(m), false) : 0;
        if (m.isLocal) return scope.GetLocalInt(MemberText(m));
        return ScriptScope::GetGlobalInt(VariableId(m));
    case SEMemberType::Expression: return GetInt(scope, exprs_[static_cast<std::size_t>(m.expression)]);
    default: return 0;
    }
}

float SEStatement::MemberFloat(const ScriptScope& scope, const SEMember& m) const {
    switch (m.type) {
    case SEMemberType::Value:
        switch (m.valueType) {
        case SEValueType::Bool: return m.boolVal ? 1.0f : 0.0f;
        case SEValueType::Int: return static_cast<float>(m.intVal);
        case SEValueType::Float: return m.floatVal;
        default: return 0;
        }
    case SEMemberType::Variable:
        // "$count$" * 2 counts: a special variable converts like any value of its type.
        if (m.isSpecial)
            return m.varType == DialogueVarType::Int ? static_cast<float>(scope.SpecialInt(MemberText(m), false)) : 0;
        if (m.isLocal) return scope.GetLocalFloat(MemberText(m));
        return ScriptScope::GetGlobalFloat(VariableId(m));
    case SEMemberType::Expression: return GetFloat(scope, exprs_[static_cast<std::size_t>(m.expression)]);
    default: return 0;
    }
}

std::string SEStatement::MemberString(const ScriptScope& scope, const SEMember& m, bool ignoreMissingWarning) const {
    switch (m.type) {
    case SEMemberType::Value:
        switch (m.valueType) {
        case SEValueType::Bool: return Text::FormatBool(m.boolVal);
        case SEValueType::Int: return Text::FormatInt(m.intVal);
        case SEValueType::Float: return Text::FormatFloat(m.floatVal);
        case SEValueType::String: {
            const std::string_view t = MemberText(m);
            return std::string(t.substr(1, t.size() - 2));
        }
        default: return {};
        }
    case SEMemberType::Variable: {
        const std::string_view id = MemberText(m);
        if (m.isSpecial) {
            if (m.varType == DialogueVarType::Int) return Text::FormatInt(scope.SpecialInt(id, false));
            return scope.SpecialString(id).value_or(std::string{});
        }
        if (m.isLocal) return scope.GetLocalString(id, ignoreMissingWarning);
        return ScriptScope::GetGlobalString(VariableId(m));
    }
    case SEMemberType::Expression: return GetString(scope, exprs_[static_cast<std::size_t>(m.expression)]);
    default: return {};
    }
}

SEExpressionEvalResult SEStatement::Eval(const ScriptScope& scope, const SEExpression& e) const {
    SEExpressionEvalResult r;
    SEExpressionOutput t = e.output.type;
    if (t == SEExpressionOutput::Unset) t = e.output.requiredType;
    r.outputType = t;
    switch (t) {
    case SEExpressionOutput::Bool:
        r.boolVal = GetBool(scope, e);
        r.stringVal = Text::FormatBool(r.boolVal);
        break;
    case SEExpressionOutput::Float:
        r.floatVal = GetFloat(scope, e);
        r.intVal = TruncToInt(r.floatVal);
        r.stringVal = Text::FormatFloat(r.floatVal);
        break;
    case SEExpressionOutput::Int:
        r.intVal = GetInt(scope, e);
        r.floatVal = static_cast<float>(r.intVal);
        r.stringVal = Text::FormatInt(r.intVal);
        break;
    case SEExpressionOutput::String: r.stringVal = GetString(scope, e); break;
    default: return r; // nothing to compute yet (an unset local alone)
    }
    r.success = true;
    return r;
}

float SEStatement::GetFloat(const ScriptScope& scope, const SEExpression& e) const {
    float value = 0;
    SEOperatorType pending = SEOperatorType::Invalid;
    bool first = true;
    for (int idx : e.members) {
        const SEMember& m = members_[static_cast<std::size_t>(idx)];
        if (m.IsOperator()) {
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
        case SEOperatorType::Add: value += v; break;
        case SEOperatorType::Subtract: value -= v; break;
        case SEOperatorType::Multiply: value *= v; break;
        case SEOperatorType::Divide: value /= v; break;
        default: break;
        }
    }
    return value;
}

int SEStatement::GetInt(const ScriptScope& scope, const SEExpression& e) const {
    // A product (or any expression typed Float) read as a whole number is its value truncated.
    if (e.output.type == SEExpressionOutput::Float) return TruncToInt(GetFloat(scope, e));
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
            value = WrapAdd(value, MemberInt(scope, m));
        } else if (pending == SEOperatorType::Subtract) {
            value = WrapSub(value, MemberInt(scope, m));
        }
    }
    return value;
}

std::string SEStatement::GetString(const ScriptScope& scope, const SEExpression& e) const {
    std::string out;
    for (int idx : e.members) {
        const SEMember& m = members_[static_cast<std::size_t>(idx)];
        if (m.IsOperand()) out += MemberString(scope, m, false);
    }
    return out;
}

bool SEStatement::CompareSides(const ScriptScope& scope, const SEMember& left, SEOperatorType op,
                               const SEMember& right) const {
    const SEExpressionOutput lo = OutputOf(left);
    const SEExpressionOutput ro = OutputOf(right);
    auto compareFloats = [&] {
        const float a = MemberFloat(scope, left);
        const float b = MemberFloat(scope, right);
        switch (op) {
        case SEOperatorType::Equal: return ApproximatelyEqual(a, b);
        case SEOperatorType::Unequal: return !ApproximatelyEqual(a, b);
        case SEOperatorType::Greater: return a > b;
        case SEOperatorType::Lesser: return a < b;
        case SEOperatorType::GreaterOrEqual: return a >= b;
        case SEOperatorType::LessOrEqual: return a <= b;
        default: return false;
        }
    };
    auto compareInts = [&] {
        // An Int left side reads the right side as a whole number: $i == 2.5 holds when $i is 2.
        const int a = MemberInt(scope, left);
        const int b = MemberInt(scope, right);
        switch (op) {
        case SEOperatorType::Equal: return a == b;
        case SEOperatorType::Unequal: return a != b;
        case SEOperatorType::Greater: return a > b;
        case SEOperatorType::Lesser: return a < b;
        case SEOperatorType::GreaterOrEqual: return a >= b;
        case SEOperatorType::LessOrEqual: return a <= b;
        default: return false;
        }
    };
    auto compareTexts = [&] {
        const std::string a = MemberString(scope, left, false);
        const std::string b = MemberString(scope, right, false);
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
    const bool rightNumber = ro == SEExpressionOutput::Int || ro == SEExpressionOutput::Float;
    switch (lo) {
    case SEExpressionOutput::Float: return rightNumber ? compareFloats() : false;
    case SEExpressionOutput::Int: return rightNumber ? compareInts() : false;
    case SEExpressionOutput::String: return compareTexts();
    case SEExpressionOutput::Bool: return compareBools();
    default: return false; // an unset left side
    }
}

bool SEStatement::GetBool(const ScriptScope& scope, const SEExpression& e) const {
    const std::size_t n = e.members.size();
    auto at = [&](std::size_t k) -> const SEMember& { return members_[static_cast<std::size_t>(e.members[k])]; };
    if (n == 0) return false;
    if (n == 1) return MemberBool(scope, at(0));
    if (n == 2) return !MemberBool(scope, at(1));
    bool logical = false;
    for (std::size_t k = 0; k < n; ++k)
        if (at(k).IsOperator() && (at(k).operType == SEOperatorType::And || at(k).operType == SEOperatorType::Or))
            logical = true;
    if (!logical) return CompareSides(scope, at(0), at(1).operType, at(2));
    // Left to right: "||" returns at once on a true value, "&&" combines; so && binds tighter.
    bool running = MemberBool(scope, at(0));
    for (std::size_t k = 1; k + 1 < n; k += 2) {
        const SEOperatorType op = at(k).operType;
        const SEMember& operand = at(k + 1);
        if (op == SEOperatorType::Or) {
            if (running) return true;
            running = MemberBool(scope, operand);
        } else if (op == SEOperatorType::And) {
            running = running && MemberBool(scope, operand);
        }
    }
    return running;
}

// ---- statements

SEStatementEvalResult SEStatement::Evaluate(ScriptScope& scope, StringParserMode parseMode) {
    if (invalid_ || type_ == SEStatementType::Unset) {
        Loqlogger::IntLogWarning(EvaluateSender, "Invalid statement found: " + std::string(text()));
        return {};
    }
    if (parseMode == StringParserMode::IgnoreConditions && type_ == SEStatementType::Condition) return {true, {}};
    if (parseMode == StringParserMode::IgnoreAssignments && type_ == SEStatementType::Assignment) return {true, {}};
    if (type_ == SEStatementType::Ignore) return {true, {}};
    if (type_ == SEStatementType::Assignment) return EvaluateAssignment(scope, true);
    const SEExpression* e = expression();
    if (!e) return {};
    SEExpressionEvalResult r = Eval(scope, *e);
    if (!r.success) return {};
    const bool success = !(r.outputType == SEExpressionOutput::Bool && !r.boolVal);
    return {success, std::move(r.stringVal)};
}

SEStatementEvalResult SEStatement::PreviewAssignment(ScriptScope& scope) {
    if (invalid_ || type_ != SEStatementType::Assignment) return Evaluate(scope, StringParserMode::IgnoreAssignments);
    return EvaluateAssignment(scope, false);
}

SEStatementEvalResult SEStatement::EvaluateAssignment(ScriptScope& scope, bool write) {
    const SEMember& def = members_[static_cast<std::size_t>(definition_)];
    const std::string_view id = VariableId(def);
    const bool local = def.isLocal;
    const DialogueVarType currentType = local ? scope.LocalType(id) : def.varType;

    struct NewValue {
        DialogueVarType type = DialogueVarType::Unset;
        bool b = false;
        int i = 0;
        float f = 0;
        std::string s;
    } nv;
    auto currentInt = [&] { return local ? scope.GetLocalInt(id) : ScriptScope::GetGlobalInt(id); };
    auto currentFloat = [&] { return local ? scope.GetLocalFloat(id) : ScriptScope::GetGlobalFloat(id); };
    auto currentText = [&] { return local ? scope.GetLocalString(id) : ScriptScope::GetGlobalString(id); };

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
                nv.s = currentText() + r.stringVal;
            } else {
                Loqlogger::IntLogWarning(EvaluateSender, "Only \"=\" and \"+=\" apply to a text; nothing was written: " +
                                                             std::string(text()));
                return {};
            }
            break;
        case SEExpressionOutput::Int: {
            nv.type = DialogueVarType::Int;
            const int v = r.intVal;
            switch (assignOp_) {
            case SEOperatorType::Assign: nv.i = v; break;
            case SEOperatorType::AddAndAssign: nv.i = WrapAdd(currentInt(), v); break;
            case SEOperatorType::SubtractAndAssign: nv.i = WrapSub(currentInt(), v); break;
            case SEOperatorType::MultiplyAndAssign: nv.i = WrapMul(currentInt(), v); break;
            case SEOperatorType::DivideAndAssign:
                if (v == 0) {
                    Loqlogger::IntLogWarning(EvaluateSender,
                                             "Division by zero; nothing was written: " + std::string(text()));
                    return {};
                }
                nv.i = WrapDiv(currentInt(), v);
                break;
            default: return {};
            }
            break;
        }
        case SEExpressionOutput::Float: {
            nv.type = DialogueVarType::Float;
            const float v = r.floatVal;
            switch (assignOp_) {
            case SEOperatorType::Assign: nv.f = v; break;
            case SEOperatorType::AddAndAssign: nv.f = currentFloat() + v; break;
            case SEOperatorType::SubtractAndAssign: nv.f = currentFloat() - v; break;
            case SEOperatorType::MultiplyAndAssign: nv.f = v * currentFloat(); break;
            case SEOperatorType::DivideAndAssign: nv.f = currentFloat() / v; break;
            default: return {};
            }
            break;
        }
        default: return {};
        }
    }

    if (!write) {
        // What the assignment would print, without writing it. An Int written to a Float local
        // stays a Float there.
        if (nv.type == DialogueVarType::Int && local && currentType == DialogueVarType::Float)
            return {true, Text::FormatFloat(static_cast<float>(nv.i))};
        switch (nv.type) {
        case DialogueVarType::Bool: return {true, std::string(Text::FormatBool(nv.b))};
        case DialogueVarType::Int: return {true, Text::FormatInt(nv.i)};
        case DialogueVarType::Float: return {true, Text::FormatFloat(nv.f)};
        default: return {true, nv.s};
        }
    }

    ChangedVarsSummary::VarData change(std::string(id), local,
                                       local ? scope.GetLocalString(id, true) : ScriptScope::GetGlobalString(id));
    if (local) {
        switch (nv.type) {
        case DialogueVarType::Bool: scope.SetLocalBool(id, nv.b); break;
        case DialogueVarType::Int: scope.SetLocalInt(id, nv.i); break;
        case DialogueVarType::Float: scope.SetLocalFloat(id, nv.f); break;
        default: scope.SetLocalString(id, nv.s); break;
        }
    } else {
        switch (nv.type) {
        case DialogueVarType::Bool: ScriptScope::SetGlobalBool(id, nv.b); break;
        case DialogueVarType::Int: ScriptScope::SetGlobalInt(id, nv.i); break;
        case DialogueVarType::Float: ScriptScope::SetGlobalFloat(id, nv.f); break;
        default: ScriptScope::SetGlobalString(id, nv.s); break;
        }
    }
    std::string after = local ? scope.GetLocalString(id, true) : ScriptScope::GetGlobalString(id);
    change.SetStringValue(after);
    scope.AddChange(std::move(change));
    return {true, std::move(after)};
}

} // namespace KX::Loquent
