/*
 * Writes a stored value into a global variable, or compares that variable with a stored value or a
 * second variable. Both paths resolve the definition through Get and then switch on its declared
 * type, which picks the store accessor and the one value field that counts. When a definition
 * cannot be found, nothing is written and the comparison is false.
 */
#include "dialogue/VarReference.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dialogue/Loqlogger.h"

namespace KX::Loquent {

bool DialogueVarReference::ApproximatelyEqual(float a, float b) {
    // Near zero the relative bound shrinks to nothing. This floor keeps 0 equal to 0, since the
    // test below is a strict "less than" and 0 < 0 is false.
    const float epsilon = std::numeric_limits<float>::denorm_min() * 8;
    // The tolerance grows with the values: at 1000000 it is about 1, so 1000000 and 1000000.5
    // count as equal, while 1 and 1.5 do not.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), epsilon);
}

const DialogueVar* DialogueVarReference::Get(bool isCompareToVar) {
    // The two references let one body serve both definitions, each with its own pointer and flag.
    bool& found = isCompareToVar ? compareToFound_ : found_;
    const DialogueVar*& cached = isCompareToVar ? compareToVar_ : var_;
    if (found) return cached;
    const DialogueVar* v = LoquentVars::ByGuid(isCompareToVar ? compareToVarGuid : guid);
    if (!v) {
        Loqlogger::IntLogError("DialogueVarReference", std::string(isCompareToVar ? "CompareTo" : "Global") +
                                                           " DialogueVar could not be found");
        // Only a success is remembered, so a later call looks the variable up again and logs again
        // if it is still not there.
        return nullptr;
    }
    cached = v;
    found = true;
    return v;
}

void DialogueVarReference::AssignStoredValue() {
    const DialogueVar* v = Get();
    if (!v) return;
    switch (v->type) {
    case DialogueVarType::Bool:
        LoquentVars::SetBool(v->id, boolVal);
        break;
    case DialogueVarType::String:
        LoquentVars::SetString(v->id, stringVal);
        break;
    case DialogueVarType::Int:
        LoquentVars::SetInt(v->id, intVal);
        break;
    case DialogueVarType::Float:
        LoquentVars::SetFloat(v->id, floatVal);
        break;
    default:
        break;
    }
}

bool DialogueVarReference::EvaluateComparison() {
    const DialogueVar* v = Get();
    if (!v) return false;
    const DialogueVar* other = nullptr;
    if (compareMode == CompareMode::Variable) {
        other = Get(true);
        // A missing second variable makes the result false for every operator, Unequal included.
        if (!other) return false;
    } else if (compareMode != CompareMode::Value) {
        return false;
    }
    const OperatorType op = operatorType;
    // The equality test is passed in so that floats can use the tolerance; the four ordering
    // operators compare exactly.
    auto order = [op](auto a, auto b, auto equal) {
        switch (op) {
        case OperatorType::Equal:
            return equal(a, b);
        case OperatorType::Unequal:
            return !equal(a, b);
        case OperatorType::Greater:
            return a > b;
        case OperatorType::Lesser:
            return a < b;
        case OperatorType::GreaterOrEqual:
            return a >= b;
        case OperatorType::LessOrEqual:
            return a <= b;
        default:
            return false;
        }
    };
    // The first variable's type decides how both sides are read, whatever the second one is
    // declared as. Bools and strings know only Equal and Unequal; another operator gives false.
    switch (v->type) {
    case DialogueVarType::Bool: {
        bool a = LoquentVars::GetBool(v->id), b = other ? LoquentVars::GetBool(other->id) : boolVal;
        if (op == OperatorType::Equal) return a == b;
        if (op == OperatorType::Unequal) return a != b;
        return false;
    }
    case DialogueVarType::String: {
        std::string a = LoquentVars::GetString(v->id),
                    b = other ? LoquentVars::GetString(other->id) : stringVal;
        if (op == OperatorType::Equal) return a == b;
        if (op == OperatorType::Unequal) return a != b;
        return false;
    }
    case DialogueVarType::Int: {
        int a = LoquentVars::GetInt(v->id), b = other ? LoquentVars::GetInt(other->id) : intVal;
        return order(a, b, [](int x, int y) { return x == y; });
    }
    case DialogueVarType::Float: {
        float a = LoquentVars::GetFloat(v->id), b = other ? LoquentVars::GetFloat(other->id) : floatVal;
        return order(a, b, [](float x, float y) { return ApproximatelyEqual(x, y); });
    }
    default:
        return false;
    }
}

} // namespace KX::Loquent
