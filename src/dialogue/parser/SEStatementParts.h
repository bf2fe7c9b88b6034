// What the statement's passes share: character classes, the language's 32-bit arithmetic and the
// output types. Only the statement's own files include it (SEStatement.cpp, SEStatementMembers.cpp,
// SEStatementShape.cpp, SEStatementEval.cpp).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "dialogue/parser/SEStatement.h"

namespace KX::Loquent::SEParts {

// ---- character classes

inline bool IsIgnoreAsStarter(char c) {
    return c == ' ' || c == '\n' || c == '\r';
}
inline bool IsIgnoreAsEnder(char c) {
    return c == ' ' || c == '}' || c == '\n' || c == '\r';
}
inline bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsVarStarter(char c) {
    return IsLetter(c) || c == '_' || c == '$';
}
inline bool IsVarMember(char c) {
    return IsLetter(c) || c == '_' || IsDigit(c);
}
inline bool IsOperatorChar(char c) {
    switch (c) {
    case '!':
    case '+':
    case '-':
    case '*':
    case '/':
    case '=':
    case '<':
    case '>':
    case '&':
    case '|':
        return true;
    default:
        return false;
    }
}
inline bool IsDoubleable(char c) {
    return c == '+' || c == '-' || c == '=' || c == '&' || c == '|';
}
inline bool IsInvalidBreaker(char c) {
    switch (c) {
    case ' ':
    case '+':
    case '-':
    case '*':
    case '/':
    case '=':
    case '<':
    case '>':
    case '\n':
    case '\r':
    case '}':
        return true;
    default:
        return false;
    }
}

inline bool EqualsNoCase(std::string_view text, std::string_view lowerWord) {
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
inline int TruncToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
// 32-bit arithmetic that wraps on overflow, as the language defines it.
inline int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline int WrapMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// Whole-number division toward zero; INT_MIN / -1 wraps to INT_MIN. The caller refuses a zero divisor.
inline int WrapDiv(int a, int b) {
    return (b == -1) ? WrapSub(0, a) : a / b;
}

inline bool ApproximatelyEqual(float a, float b) {
    return std::fabs(b - a) < std::fmax(0.000001f * std::fmax(std::fabs(a), std::fabs(b)), 8 * 1.401298E-45f);
}

inline bool IntAndFloat(SEExpressionOutput a, SEExpressionOutput b) {
    return (a == SEExpressionOutput::Int && b == SEExpressionOutput::Float) ||
           (a == SEExpressionOutput::Float && b == SEExpressionOutput::Int);
}

inline SEExpressionOutput OutputForVarType(DialogueVarType t) {
    switch (t) {
    case DialogueVarType::Bool:
        return SEExpressionOutput::Bool;
    case DialogueVarType::String:
        return SEExpressionOutput::String;
    case DialogueVarType::Int:
        return SEExpressionOutput::Int;
    case DialogueVarType::Float:
        return SEExpressionOutput::Float;
    default:
        return SEExpressionOutput::Unset;
    }
}

constexpr std::string_view EvaluateSender = "SEStatement.Evaluate";

} // namespace KX::Loquent::SEParts
