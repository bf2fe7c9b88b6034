// The second pass of a statement: the members' shape checked, typed and built into an expression
// tree, and the tree validated.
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

// ---- second pass: shape, typing, validation

void SEStatement::Shape(const ScriptScope& scope, bool asCondition) {
    // top_ holds indices into members_, so position k goes through two lookups. Use the returned
    // reference only until members_ grows: the wrapper pushed further down, and WrapRange inside
    // Validate, both append to it.
    auto member = [&](std::size_t k) -> SEMember& { return members_[static_cast<std::size_t>(top_[k])]; };
    // Written as an assignment, whatever else is wrong with it.
    looksLikeAssignment_ = top_.size() >= 2 && member(1).IsOperator() &&
                           OperatorCategory(member(1).operType) == SEOperatorCategory::Assignment;
    // The flag above must be set before this return, because FailsAsCondition in the parser reads
    // it on invalid statements: a broken "$x = ..." is not to be taken for a failed condition.
    if (invalid_) return;
    if (top_.empty()) {
        type_ = SEStatementType::Ignore;
        return;
    }
    // Position in top_ where the expression begins: 0 for a plain expression, 2 once a target and
    // its assignment operator have been taken off the front.
    std::size_t first = 0;
    SEExpressionOutput required = SEExpressionOutput::Unset;
    const bool startsWithNot = member(0).IsOperator();
    if (startsWithNot && member(0).operType != SEOperatorType::Not) return MarkInvalid();
    if (!startsWithNot && top_.size() >= 2) {
        // Two operands side by side, such as "$a $b", end here. A single operand has no second
        // member and goes on to the expression part.
        if (!member(1).IsOperator()) return MarkInvalid();
        const SEOperatorType op = member(1).operType;
        if (OperatorCategory(op) == SEOperatorCategory::Assignment) {
            type_ = SEStatementType::Assignment;
            SEMember& def = member(0);
            if (def.type != SEMemberType::Variable || def.isSpecial) return MarkInvalid();
            const DialogueVarType t = def.varType;
            const bool numeric = t == DialogueVarType::Int || t == DialogueVarType::Float;
            // Which operators the target allows. A local passes for all of them, its type being
            // open. For other variables "+=" refuses Bool but takes String, which it can join, "="
            // is left to the required type below, and the rest need Int or Float.
            bool suits = true;
            switch (op) {
            case SEOperatorType::AddAndAssign:
                suits = def.isLocal || t != DialogueVarType::Bool;
                break;
            case SEOperatorType::Assign:
                break;
            default:
                suits = def.isLocal || numeric;
                break;
            }
            if (!suits) return MarkInvalid();
            definition_ = top_[0];
            assignOp_ = op;
            first = 2;
            const bool step = op == SEOperatorType::Increment || op == SEOperatorType::Decrement;
            if (top_.size() == 2) {
                // "$x =" has no right side and fails, while "$x ++" is complete with two members.
                // Clearing top_ then leaves no expression behind, and Validate is not run.
                if (!step) return MarkInvalid();
                top_.clear();
                return;
            }
            // "x++ 5" has no meaning; refuse it instead of ignoring the tail.
            if (step) return MarkInvalid();
            // The right side must yield the type of a non-local target, so a text assigned to an
            // Int variable fails in Validate. For a local the requirement stays Unset and the
            // right side keeps its own type.
            if (!def.isLocal) required = OutputForVarType(t);
        }
    }
    // Operands and operators must alternate; "!" may lead and may follow one operator.
    int operatorsInARow = 0;
    // Trace for "a && !b": "&&" makes the count 1, "!" makes it 2, and b resets it to 0. A further
    // "!" would meet the limit of 2 and fail.
    bool previousWasOperand = false;
    for (std::size_t k = first; k < top_.size(); ++k) {
        const SEMember& m = member(k);
        if (m.IsOperator()) {
            if (OperatorCategory(m.operType) == SEOperatorCategory::Assignment) return MarkInvalid();
            if (m.operType == SEOperatorType::Not) {
                // Two leading "!" and "a ! b" still get through this loop. Validate turns them
                // down, since it takes "!" solely as the first of exactly two members.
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

    // The members from first on become expression 0, and top_ shrinks to one member that stands
    // for it. The fixed index 0 relies on exprs_ being empty when the pass starts.
    SEExpression whole;
    whole.members.assign(top_.begin() + static_cast<std::ptrdiff_t>(first), top_.end());
    exprs_.push_back(std::move(whole));
    SEMember wrapper;
    wrapper.type = SEMemberType::Expression;
    wrapper.expression = 0;
    wrapper.startIndex = members_[static_cast<std::size_t>(exprs_[0].members.front())].startIndex;
    wrapper.endIndex = members_[static_cast<std::size_t>(exprs_[0].members.back())].endIndex;
    // The size before the push is the index the wrapper is about to get: with five members, top_
    // becomes {5} and the wrapper lands at 5. Swapping these two lines would point one past it.
    top_.assign(1, static_cast<int>(members_.size()));
    members_.push_back(wrapper);

    const bool ok = Validate(scope, 0, required);
    // Read after Validate, which computes the type and may replace a flexible one with the
    // required type.
    const SEExpressionOutput out = exprs_[0].output.type;
    if (!ok) {
        // "$a && 5" comes here: the operator makes the output Bool, then the Int operand fails the
        // Bool requirement. The statement stays a condition, so the text around it is hidden.
        if (type_ != SEStatementType::Assignment && out == SEExpressionOutput::Bool) {
            type_ = SEStatementType::Condition; // a failed condition is a false condition
            invalid_ = true;
        } else {
            MarkInvalid();
        }
        return;
    }
    if (type_ == SEStatementType::Assignment) return;
    // Unset means that no operand had a known type. The caller's asCondition then decides between
    // condition and returned value.
    if (out == SEExpressionOutput::Bool)
        type_ = SEStatementType::Condition;
    else if (out == SEExpressionOutput::Unset)
        type_ = asCondition ? SEStatementType::Condition : SEStatementType::Return;
    else
        type_ = SEStatementType::Return;
}

// Types a still flat expression without changing its shape. Operators outrank operands: a logical
// or relational one gives Bool, then a product or quotient gives Float, and just when neither
// occurs do the operand types count.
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
        // The loop must go on after a product, because a later comparison outranks it: "2 * 3 > 5"
        // is Bool, not Float.
        if (m.operType == SEOperatorType::Multiply || m.operType == SEOperatorType::Divide) mulDiv = true;
    }
    if (mulDiv) {
        out.type = SEExpressionOutput::Float;
        return out;
    }
    // The operands decide, for "-" as for "+": 2.5 - 1 is 1.5.
    bool anyFloat = false;
    bool anyInt = false;
    for (int idx : exprs_[static_cast<std::size_t>(expr)].members) {
        SEMember& m = members_[static_cast<std::size_t>(idx)];
        if (!m.IsValueOrVariable()) continue;
        SEExpressionOutput t = SEExpressionOutput::Unset;
        bool flexible = false;
        if (m.type == SEMemberType::Value) {
            switch (m.valueType) {
            case SEValueType::Bool:
                t = SEExpressionOutput::Bool;
                break;
            case SEValueType::String:
                t = SEExpressionOutput::String;
                break;
            case SEValueType::Int:
                t = SEExpressionOutput::Int;
                break;
            case SEValueType::Float:
                t = SEExpressionOutput::Float;
                break;
            default:
                break;
            }
        } else {
            // Stored in the member as well as used here, because Validate later reads varType to
            // refuse Bool and text operands.
            if (m.isLocal) m.varType = scope.LocalType(MemberText(m)); // the type it has right now
            t = OutputForVarType(m.varType);
            flexible = m.isLocal;
        }
        // The first Bool or String operand settles the type, whatever numbers came before it: 5 +
        // "a" is String. Whether such an output is flexible depends on that operand being a local.
        if (t == SEExpressionOutput::Bool || t == SEExpressionOutput::String) {
            out.type = t;
            out.isFlexible = flexible;
            return out;
        }
        if (t == SEExpressionOutput::Float) anyFloat = true;
        if (t == SEExpressionOutput::Int) anyInt = true;
        if (t != SEExpressionOutput::Unset && m.type == SEMemberType::Variable) out.isFlexible = flexible;
    }
    out.type = anyFloat ? SEExpressionOutput::Float
               : anyInt ? SEExpressionOutput::Int
                        : SEExpressionOutput::Unset;
    return out;
}

// Copies members from..to, both inclusive, into a new expression and returns the index of the
// member that stands for it. The parent list is left as it was, so the caller has to put the new
// member in place of the range. The range must not be empty, since front() and back() are read.
int SEStatement::WrapRange(int expr, int from, int to) {
    SEExpression sub;
    const auto& parent = exprs_[static_cast<std::size_t>(expr)].members;
    sub.members.assign(parent.begin() + from, parent.begin() + to + 1);
    SEMember wrapper;
    wrapper.type = SEMemberType::Expression;
    // Taken before the push below, so it is the index the new expression will have.
    wrapper.expression = static_cast<int>(exprs_.size());
    wrapper.startIndex = members_[static_cast<std::size_t>(sub.members.front())].startIndex;
    wrapper.endIndex = members_[static_cast<std::size_t>(sub.members.back())].endIndex;
    exprs_.push_back(std::move(sub));
    members_.push_back(wrapper);
    return static_cast<int>(members_.size()) - 1;
}

// Types the expression once, reconciles it with the required type, then splits it from the loosest
// binding to the tightest: "&&" and "||" first, then one comparison, then products inside sums.
// Each split wraps ranges as sub-expressions and validates them by recursion.
bool SEStatement::Validate(const ScriptScope& scope, int expr, SEExpressionOutput requiredOutput) {
    // Looks the expression up again on each call, because WrapRange and the recursive calls append
    // to exprs_ and a kept reference could dangle.
    auto E = [&]() -> SEExpression& { return exprs_[static_cast<std::size_t>(expr)]; };
    const bool firstTime = !E().typed;
    if (firstTime) {
        E().output = DetermineOutput(scope, expr);
        E().typed = true;
    }
    E().output.requiredType = requiredOutput;
    SEExpression::Output& o = E().output;
    // A flexible output takes on the required type. A fixed one must match it, except that Int and
    // Float may stand in for each other, and Unset on either side passes. With Float required, a
    // fixed Int output passes and stays Int.
    if (requiredOutput != SEExpressionOutput::Unset && o.isFlexible) {
        o.type = requiredOutput;
    } else if (o.type != requiredOutput && o.type != SEExpressionOutput::Unset &&
               requiredOutput != SEExpressionOutput::Unset && !IntAndFloat(o.type, requiredOutput)) {
        return false;
    }
    // A second validation (the right side of a comparison, typed by the left side) only adjusts a
    // flexible output: the shape, and with it the arithmetic, is that of the first typing.
    if (!firstTime) return true;

    // A copy, since o refers into exprs_ and must not be used once the splits below have added
    // expressions.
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
        // "&&" and "||" are split together into one flat list: "a && b || c" becomes three wrapped
        // parts with the two operators between them, and the tree itself gives neither operator
        // precedence.
        if (!logical.empty()) {
            std::vector<int> rebuilt;
            std::size_t from = 0;
            // Runs one step past the last operator to catch the final part. For [a, &&, b, ==, c]
            // the first step wraps 0..0, and the second, with to = 5 and op = -1, wraps 2..4.
            for (std::size_t k = 0; k <= logical.size(); ++k) {
                const std::size_t to = k < logical.size() ? logical[k] : E().members.size();
                if (to == from) return false;
                const int op = k < logical.size() ? E().members[logical[k]] : -1;
                const int sub = WrapRange(expr, static_cast<int>(from), static_cast<int>(to) - 1);
                if (!Validate(scope, members_[static_cast<std::size_t>(sub)].expression,
                              SEExpressionOutput::Bool))
                    return false;
                rebuilt.push_back(sub);
                if (op >= 0) rebuilt.push_back(op);
                from = to + 1;
            }
            // Replaced after the loop, not during it, because the positions in logical refer to
            // the old list.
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
            // Both sides are wrapped even when they are one operand. For [$x, +, 1, >, 3] the
            // operator is at 3, so left is 0..2 and right is 4..4.
            const int left = WrapRange(expr, 0, static_cast<int>(at) - 1);
            const int right = WrapRange(expr, static_cast<int>(at) + 1, count - 1);
            const int le = members_[static_cast<std::size_t>(left)].expression;
            const int re = members_[static_cast<std::size_t>(right)].expression;
            if (!Validate(scope, le, SEExpressionOutput::Unset)) return false;
            if (!Validate(scope, re, SEExpressionOutput::Unset)) return false;
            const SEExpressionOutput lt = exprs_[static_cast<std::size_t>(le)].output.type;
            // The right side was typed on its own just above, and this second call fits it to the
            // left. In "5 == $v" a local $v becomes Int, while 5 against a fixed text fails.
            if (!Validate(scope, re, lt)) return false;
            const SEExpressionOutput rt = exprs_[static_cast<std::size_t>(re)].output.type;
            const SEOperatorType opType = members_[static_cast<std::size_t>(op)].operType;
            // Texts and booleans can be compared for equality but have no order, so "<" and its
            // kind are refused if either side is one.
            const bool textual = lt == SEExpressionOutput::String || lt == SEExpressionOutput::Bool ||
                                 rt == SEExpressionOutput::String || rt == SEExpressionOutput::Bool;
            if (textual && opType != SEOperatorType::Equal && opType != SEOperatorType::Unequal) return false;
            E().members = {left, op, right};
            return true;
        }
    }

    const std::size_t n = E().members.size();
    if (n == 1) return true;
    // Two members can only be "!" and its operand. A Bool value or Bool variable is accepted, and
    // a local is accepted whatever type it has now; "!5" fails.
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
        // Three or more members are left as arithmetic, where a Bool has no place. Booleans in
        // comparisons do not reach this point, as those were split off above.
        const bool isBool = (m.type == SEMemberType::Value && m.valueType == SEValueType::Bool) ||
                            (m.type == SEMemberType::Variable && m.varType == DialogueVarType::Bool);
        if (isBool) return false;
        const bool isText = (m.type == SEMemberType::Value && m.valueType == SEValueType::String) ||
                            (m.type == SEMemberType::Variable && m.varType == DialogueVarType::String);
        if (isText && type != SEExpressionOutput::String && type != SEExpressionOutput::Unset) return false;
    }
    // Three members with a product are already one product, so there is nothing to regroup below
    // five. Operands sit at even positions here because "!" was refused above, which is why the
    // walk goes in steps of two.
    if (n >= 5) {
        // Products bind tighter: a + b * c - d becomes a, +, (b * c), -, d. Walk from the end.
        int k = static_cast<int>(n) - 1;
        // For a + b * c - d, k = 6 finds no product, k = 4 extends back to 2 and wraps 2..4, and k
        // = 0 ends the walk. Going backward keeps the positions still to be visited unchanged when
        // the list shrinks.
        while (k >= 0) {
            int runStart = k;
            while (runStart - 2 >= 0) {
                const SEMember& op = memberAt(static_cast<std::size_t>(runStart - 1));
                if (op.operType != SEOperatorType::Multiply && op.operType != SEOperatorType::Divide) break;
                runStart -= 2;
            }
            // A list that is one single run, such as a * b * c, is left flat. Wrapping it would
            // create the same expression again and the recursion would not end.
            if (runStart < k && !(runStart == 0 && k == static_cast<int>(E().members.size()) - 1)) {
                const int sub = WrapRange(expr, runStart, k);
                // Float agrees with DetermineOutput, which gives that type to an expression with a
                // product or quotient and no comparison or logic.
                if (!Validate(scope, members_[static_cast<std::size_t>(sub)].expression,
                              SEExpressionOutput::Float))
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

} // namespace KX::Loquent
