// The first pass of a statement: the text cut into members by character class.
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

// ---- first pass: cutting the text into members

void SEStatement::ReadMembers(const ScriptScope& scope) {
    // Walks the text once with at most one member open, whose kind is held in `open`. A refused
    // member does not stop the walk, so the remaining text is still cut and recorded.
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
                // A second "$" belongs to the name and closes it, which separates "$count$" from
                // the local "$count".
                if (c == '$')
                    endsHere = true;
                else
                    continues = IsVarMember(c);
                break;
            case KGuid:
                // Any character is taken until the fixed length is reached. A GUID that is too
                // short therefore swallows the rest of the text, closing brace included, and
                // AddMember refuses it by its length.
                continues = true;
                endsHere = i - start + 1 == GuidMemberLength;
                break;
            case KOperator:
                // Neighbouring operator characters form one member, so "+-" is not split into a
                // plus and a sign but refused as a whole. "1 + -2" needs its space.
                continues = IsOperatorChar(c);
                break;
            case KNumber:
                if (c == '.') {
                    // The kind changes while the member stays open, so "12.5" remains one member
                    // that began as a whole number. In "1.2.3" the second point turns the entire
                    // run invalid.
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
                // Looking back one character is in range because the opening quote lies before i.
                endsHere = c == '"' && s[static_cast<std::size_t>(i - 1)] != '\\';
                break;
            case KInvalid:
                continues = !IsInvalidBreaker(c);
                break;
            default:
                break;
            }
            // A member still running at the last character has to be closed now, as no later
            // character will do it. This matters for condition texts, which need not end in a
            // brace.
            if (endsHere || (continues && last)) {
                AddMember(scope, open, start, i);
                open = KNone;
                continue;
            }
            if (continues) continue;
            // The current character is not part of the member and must not be lost, so control
            // falls through instead of continuing. In "12+3" the "+" closes 12 at index 1 and then
            // opens an operator at index 2.
            AddMember(scope, open, start, i - 1);
            open = KNone;
            // This character now starts something of its own, below.
        }
        // Below this branch i is never the last index, which is what allows the test for a
        // negative number to read s[i + 1].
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
        // Only a "=" directly after the brace forces a return: "{=$x}" does, while in "{ =$x}" the
        // sign is at index 2 and is not taken this way.
        if (c == '=' && i == 1 && s[0] == '{') {
            forceReturn_ = true;
            continue;
        }
        if (IsIgnoreAsStarter(c)) continue;
        // The words are matched as prefixes, so "trueCount" reads as true followed by Count.
        if (n - i >= 4 && EqualsNoCase(s.substr(static_cast<std::size_t>(i), 4), "true")) {
            AddMember(scope, KBool, i, i + 3);
            // Moves to the word's last letter; the loop's own increment then steps past it.
            i += 3;
            continue;
        }
        if (n - i >= 5 && EqualsNoCase(s.substr(static_cast<std::size_t>(i), 5), "false")) {
            AddMember(scope, KBool, i, i + 4);
            i += 4;
            continue;
        }
        // A "-" directly before a digit is taken as a sign whatever precedes it. "3 - 5" is cut
        // into three members, but "3 -5" into just 3 and -5.
        start = i;
        if (c == '#')
            open = KGuid;
        else if (IsVarStarter(c))
            open = KVariable;
        else if (IsOperatorChar(c))
            open = (c == '-' && IsDigit(s[static_cast<std::size_t>(i + 1)])) ? KNumber : KOperator;
        else if (IsDigit(c))
            open = KNumber;
        else if (c == '"')
            open = KString;
        else
            open = KInvalid;
    }
}

// Turns one piece of text into a typed member. Refused pieces are stored too, so the members keep
// their source order and positions.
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
        // The caller has already matched the word, so its length is enough to tell "true" from
        // "false".
        m.boolVal = t.size() == 4;
        break;
    case KNumber: {
        m.type = SEMemberType::Value;
        m.valueType = SEValueType::Int;
        // A literal outside the 32-bit range is refused rather than clamped or wrapped.
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), m.intVal);
        // Conversion stops at the first character it cannot use, so reaching the end is checked as
        // well as the error code. 2147483648 fails by range, while -2147483648 still fits.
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
        // An unclosed string runs to the end of the text and usually ends in something other than
        // a quote. MemberString relies on the minimum of two when it strips the quotes.
        valid = t.size() >= 2 && t.back() == '"';
        break;
    case KOperator:
        m.type = SEMemberType::Operator;
        if (t.size() == 2) {
            // "&=" and "|=" are ruled out although they end in "=", and a doubled character counts
            // only if it is doubleable. Runs of three or more match neither branch and keep the
            // Invalid operator.
            const bool pairOk =
                (t[1] == '=' && t[0] != '&' && t[0] != '|') || (t[0] == t[1] && IsDoubleable(t[0]));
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
            // The id is copied into the member, so later reads can go by id without repeating the
            // GUID lookup.
            m.guidId = v->id;
            m.varType = v->type;
        } else {
            valid = false;
        }
        break;
    case KVariable:
        m.type = SEMemberType::Variable;
        if (t[0] == '$') {
            // A lone "$" fails the size test here and is refused as a local without a name; "$$"
            // passes it and is refused as a special variable without one.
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
    default:
        valid = false;
        break;
    }
    if (!valid) {
        // A refused variable keeps its Variable type, so the statement's invalid flag, not the
        // member's type, tells that it was refused.
        if (m.type == SEMemberType::Unset || m.type == SEMemberType::Operator ||
            m.type == SEMemberType::Value)
            m.type = SEMemberType::Invalid;
        MarkInvalid();
    }
    // The index is taken before the member is appended, when the size equals the position it will
    // get. Swapping the two lines would make each index one too high.
    top_.push_back(static_cast<int>(members_.size()));
    members_.push_back(std::move(m));
}

} // namespace KX::Loquent
