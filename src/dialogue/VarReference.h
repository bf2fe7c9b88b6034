// A configuration asset's reference to one global variable: it can write a stored value into the
// variable or compare the variable with a value or with another variable.
#pragma once

#include <string>

#include "dialogue/DialogueVars.h"
#include "dialogue/References.h"

namespace KX::Loquent {

class DialogueVarReference : public LoquentReference {
  public:
    enum class VarMode { Simple = 0, Set = 1, Compare = 2 };
    enum class CompareMode { Value = 0, Variable = 1 };
    enum class OperatorType {
        Unset = 0,
        Assign,
        AddAndAssign,
        SubtractAndAssign,
        MultiplyAndAssign,
        DivideAndAssign,
        Increment,
        Decrement,
        Not,
        And,
        Or,
        Equal,
        Unequal,
        Greater,
        Lesser,
        GreaterOrEqual,
        LessOrEqual,
        Add,
        Subtract,
        Multiply,
        Divide,
    };

    explicit DialogueVarReference(VarMode m = VarMode::Simple) : varMode(m) {}

    VarMode varMode;
    CompareMode compareMode = CompareMode::Value;
    std::string compareToVarGuid;
    bool boolVal = false;
    float floatVal = 0;
    int intVal = 0;
    std::string stringVal;
    OperatorType operatorType = OperatorType::Equal;

    // The definition by GUID (of compareToVarGuid when asked); found ones are kept.
    const DialogueVar* Get(bool isCompareToVar = false);
    void AssignStoredValue();
    bool EvaluateComparison();

    // |b - a| < max(1e-6 * max(|a|, |b|), 8 * the smallest float): the scripts' float equality.
    static bool ApproximatelyEqual(float a, float b);

  private:
    const DialogueVar* var_ = nullptr;
    const DialogueVar* compareToVar_ = nullptr;
    bool found_ = false;
    bool compareToFound_ = false;
};

} // namespace KX::Loquent
