// Markup texts. Sections: scanning a text into statements and blocks; block heads and
// alternatives; composing a text; choosing an alternative; the top-level entry points.
#include "dialogue/parser/SPParser.h"

#include <algorithm>

#include "dialogue/CurrentNodeData.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/Text.h"
#include "dialogue/parser/ScriptScope.h"

namespace KX::Loquent {
namespace {

// Looks at the one character before i and does not count backslashes, so a bracket after two
// backslashes is escaped too. At index 0 nothing can be escaped.
bool EscapedAt(std::string_view s, int i) {
    return i > 0 && s[static_cast<std::size_t>(i - 1)] == '\\';
}

// "$" is included because the name of a special variable in a block head ends with one.
bool IsHeadNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// Characters, not bytes: the length rules count what a reader sees.
int CharCount(std::string_view s) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 for them
    // alone. A two-byte letter adds 1 for its first byte and 0 for its second.
    int n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Length of the UTF-8 character starting at s[i] (1 for a stray continuation byte).
std::size_t CharLength(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The leading bits give the length: 110 means 2, 1110 means 3, 11110 means 4. A character cut
    // off by the end of the text, or followed by a wrong byte, falls back to 1, so callers that
    // step by this length keep moving forward.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > s.size()) return 1;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return len;
}

// Changes ASCII letters alone; bytes of multi-byte characters pass through untouched.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A statement that does not parse counts as a false condition when it stands where a condition
// would (not an assignment, not printed with "{="): a misspelt variable must not let a text
// through that its author meant to hide.
bool FailsAsCondition(const SEStatement& s) {
    // Tested first, so a "{=" statement is not held back as a condition even if its type is
    // Condition.
    if (s.forceReturn()) return false;
    if (s.type() == SEStatementType::Condition) return true;
    return s.invalid() && !s.looksLikeAssignment();
}

} // namespace

// ---- SPString

void SPString::Reset(std::string_view str) {
    original = str;
    unparsable = false;
    parseElements.clear();
}

int SPString::TotStatements() const {
    int n = 0;
    for (const Element& e : parseElements)
        n += std::holds_alternative<SEStatement>(e) ? 1 : 0;
    return n;
}

int SPString::TotBlocks() const {
    // An element is either a statement or a block, so the rest are blocks.
    return static_cast<int>(parseElements.size()) - TotStatements();
}

bool SPString::IsConditional() const {
    // Looks at this level only. A condition inside an alternative, as in "[{$a}x|y]", does not
    // make the outer text conditional.
    for (const Element& e : parseElements)
        if (const auto* s = std::get_if<SEStatement>(&e); s && s->type() == SEStatementType::Condition)
            return true;
    return false;
}

const SEStatement* SPString::GetFirstStatement() const {
    for (const Element& e : parseElements)
        if (const auto* s = std::get_if<SEStatement>(&e)) return s;
    return nullptr;
}

bool SPString::Validate(bool asSingleCondition, bool forceReturnAllowed) const {
    // The text must hold exactly one element, a statement at index 0. A statement whose type is
    // still Unset is accepted besides a Condition.
    if (asSingleCondition) {
        if (parseElements.size() != 1 || TotStatements() != 1) return false;
        const SEStatement& s = std::get<SEStatement>(parseElements[0]);
        if (s.startIndex() != 0) return false;
        if (s.type() != SEStatementType::Condition && s.type() != SEStatementType::Unset) return false;
        return forceReturnAllowed || !s.forceReturn();
    }
    for (const Element& e : parseElements) {
        if (const auto* s = std::get_if<SEStatement>(&e)) {
            if (s->invalid() || (!forceReturnAllowed && s->forceReturn())) return false;
        } else if (std::get<std::unique_ptr<SBBlock>>(e)->invalid) {
            return false;
        }
    }
    return true;
}

// Runs in two passes: conditions first, then composition. The flag in the result tells a block
// that the text is empty because of a false condition and that another alternative may be tried.
SPStringEvalResult SPString::Evaluate(ScriptScope& scope, StringParserMode parseMode) {
    if (unparsable) {
        Loqlogger::IntLogWarning("Evaluate", "string \"" + Text::Excerpt(original) + "\" is unparsable");
        return {std::string(original), false};
    }
    if (parseElements.empty()) return {std::string(original), false};

    // Every condition first: nothing composed below may change their outcome.
    for (Element& e : parseElements) {
        auto* s = std::get_if<SEStatement>(&e);
        if (!s || !FailsAsCondition(*s)) continue;
        // One false condition empties the whole text, wherever it stands, and returns before any
        // assignment of this text has run or been recorded.
        if (!s->Evaluate(scope, StringParserMode::IgnoreAssignments).success) return {std::string(), true};
    }

    std::string out;
    out.reserve(original.size());
    // First index not yet copied. For "Hi {=$n}!" the statement covers 3..7: copyUpTo(2) adds "Hi
    // ", continueFrom becomes 8, and the last call adds "!". When an element starts where the
    // previous one ended, toIndex is below continueFrom and nothing is added.
    int continueFrom = 0;
    auto copyUpTo = [&](int toIndex) {
        if (continueFrom <= toIndex)
            out.append(original.substr(static_cast<std::size_t>(continueFrom),
                                       static_cast<std::size_t>(toIndex - continueFrom + 1)));
    };
    for (Element& e : parseElements) {
        if (auto* blockPtr = std::get_if<std::unique_ptr<SBBlock>>(&e)) {
            SBBlock& block = **blockPtr;
            copyUpTo(block.startIndex - 1);
            out += block.Evaluate(scope, parseMode);
            continueFrom = block.endIndex + 1;
            continue;
        }
        SEStatement& s = std::get<SEStatement>(e);
        copyUpTo(s.startIndex() - 1);
        continueFrom = s.endIndex() + 1;
        if (FailsAsCondition(s)) continue; // checked above
        if (s.type() == SEStatementType::Assignment) {
            if (parseMode == StringParserMode::IgnoreAssignments) {
                // Held back for whoever records (a choice runs it when taken). "{=...}" still
                // prints the value it will produce, without writing it.
                if (s.forceReturn()) {
                    SEStatementEvalResult r = s.PreviewAssignment(scope);
                    if (r.success && r.returnValue) out += *r.returnValue;
                }
                // Recorded whether or not a preview was printed, so taking the choice later still
                // performs the write.
                if (scope.recording()) scope.recorder->TryAddStatement(s);
            } else {
                SEStatementEvalResult r = s.Evaluate(scope, parseMode);
                if (s.forceReturn() && r.success && r.returnValue) out += *r.returnValue;
            }
            continue;
        }
        SEStatementEvalResult r = s.Evaluate(scope, parseMode);
        // Conditions without "{=" were skipped above. success is not tested here, because it is
        // false for a false condition whose value still has to be printed.
        if (s.type() == SEStatementType::Condition) {
            if (r.returnValue) out += *r.returnValue; // "{=cond}" prints True or False
        } else if (r.success && r.returnValue) {
            out += *r.returnValue;
        }
    }
    // Adds the plain text after the last element.
    copyUpTo(length() - 1);
    return {std::move(out), false};
}

bool SPString::EvaluateAsSingleCondition(ScriptScope& scope) {
    if (unparsable) {
        Loqlogger::IntLogWarning("EvaluateAsSingleCondition",
                                 "string \"" + Text::Excerpt(original) + "\" is unparsable");
        return false;
    }
    // Without elements there is nothing to test, and the answer is false. Blank input does not get
    // here from the top-level entry point, which answers true for it.
    if (parseElements.empty()) return false;
    for (Element& e : parseElements) {
        auto* s = std::get_if<SEStatement>(&e);
        if (!s || s->type() != SEStatementType::Condition) return false;
        if (!s->Evaluate(scope, StringParserMode::IgnoreAssignments).success) return false;
    }
    return true;
}

// ---- SBBlock

SBBlock::SBBlock(ScriptScope& scope, std::string_view full, int start, int end, int depth)
    : fullOriginal(full), startIndex(start), endIndex(end) {
    // start and end are the positions of "[" and "]" in full, and the indices kept for the block
    // and its head count from the start of full as well.
    auto at = [&](int i) { return full[static_cast<std::size_t>(i)]; };
    // First character of the alternatives. It stays right after "[" unless a head is found and
    // moves it.
    int altStart = start + 1;
    define.startIndex = start + 1;
    // One before startIndex, which makes the head range empty until a head is recognised.
    define.endIndex = start;
    if (start + 1 < end && at(start + 1) == '$') {
        int j = start + 2;
        while (j < end && IsHeadNameChar(at(j)))
            ++j;
        int opEnd = -1;
        if (j < end) {
            if (at(j) == '?') {
                define.operatorType = SBDefineOperatorType::Conditional;
                opEnd = j;
            } else if (at(j) == '=') {
                define.operatorType = SBDefineOperatorType::RandomAssign;
                opEnd = j;
            } else if (at(j) == '+' && j + 1 < end && at(j + 1) == '=') {
                define.operatorType = SBDefineOperatorType::RandomAddAndAssign;
                opEnd = j + 1;
            }
        }
        if (opEnd < 0) {
            invalid = true; // "[$5 off|cheap]": a "$" head must name a variable and an operator
            return;
        }
        // The name keeps its leading "$". For "[$v+=a|b]" at 0, j stops at 3 and the name is "$v";
        // opEnd is 4, so the alternatives begin at 5. back() below is valid because the "$" is in
        // it at least.
        define.localVarId =
            full.substr(static_cast<std::size_t>(start + 1), static_cast<std::size_t>(j - start - 1));
        define.type = SBDefineType::LocalVar;
        if (define.localVarId.back() == '$') {
            define.type = SBDefineType::SpecialVar;
            define.isInvalid = ScriptScope::SpecialType(define.localVarId, false) == DialogueVarType::Unset;
            if (define.isInvalid) {
                invalid = true;
                return;
            }
        }
        define.endIndex = opEnd;
        altStart = opEnd + 1;
    } else if (start + 1 < end && at(start + 1) == '{') {
        int close = -1;
        for (int k = start + 2; k < end; ++k) {
            // Ends at the first unescaped "}", even one between quotes.
            if (at(k) == '}' && !EscapedAt(full, k)) {
                close = k;
                break;
            }
        }
        if (close < 0) {
            invalid = true;
            return;
        }
        // close is below end, so this reads at most the "]" itself.
        const char next = at(close + 1);
        if (next == '=') {
            invalid = true;
            return;
        }
        if (next == '?') {
            define.type = SBDefineType::Statement;
            define.operatorType = SBDefineOperatorType::Conditional;
            define.statement.emplace(
                full.substr(static_cast<std::size_t>(start + 1), static_cast<std::size_t>(close - start)),
                start + 1, false);
            define.statement->Parse(scope, false);
            define.endIndex = close + 1;
            // Steps over both "}" and "?", so that the first alternative starts after the head.
            altStart = close + 2;
        }
        // Anything else: no head; the statement belongs to the first alternative.
    }

    if (altStart > end - 1) return; // nothing between the head and "]": shows ""
    // Bars split only outside inner blocks: "[a|[b|c]]" has the two alternatives "a" and "[b|c]".
    // Braces and quotes are not tracked, so a bar inside them splits too unless it is escaped.
    int nesting = 0;
    int from = altStart;
    auto addAlternative = [&](int a, int b) { // [a, b)
        // Each alternative is parsed here, at construction, as a text of its own, whose element
        // positions count from its own start. startIndex records where it lies in full. The depth
        // is passed on as it is; ParseBlock adds one for an inner block.
        SPString& alt = elements.emplace_back();
        SPParser::Parse(scope, full.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)), alt,
                        false, false, depth);
        alt.startIndex = a;
    };
    for (int k = altStart; k < end; ++k) {
        const char c = at(k);
        if (EscapedAt(full, k)) continue;
        if (c == '[')
            ++nesting;
        else if (c == ']')
            --nesting;
        else if (c == '|' && nesting == 0) {
            addAlternative(from, k);
            from = k + 1;
        }
    }
    // The last alternative has no bar after it. "[a|b|]" therefore has three, the third being
    // empty.
    addAlternative(from, end);
}

// "true" in any case gives 1, a whole number gives itself, and text that ParseInt turns down gives
// 0.
int SBBlock::ConvertResultToInt(std::string_view result) {
    if (Lower(result) == "true") return 1;
    return Text::ParseInt(result).value_or(0);
}

// The head picks an index, which is then limited to the range and handed to
// ParseAndGetElementValue. Random assignment is the exception: it evaluates its alternative itself
// and returns from inside the switch.
std::string SBBlock::Evaluate(ScriptScope& scope, StringParserMode parseMode) {
    const int n = static_cast<int>(elements.size());
    if (invalid || n == 0) return {};
    int index = 0;
    switch (define.type) {
    case SBDefineType::Empty:
        index = scope.RandomRange(0, n);
        break;
    case SBDefineType::Statement: {
        SEStatement& s = *define.statement;
        SEStatementEvalResult r = s.Evaluate(scope, StringParserMode::IgnoreAssignments);
        if (s.invalid()) {
            index = 1; // a head that does not parse is a false condition (its warning is written)
        } else if (!r.returnValue) {
            Loqlogger::IntLogWarning(
                "SBBlock.Evaluate",
                "Result couldn't be evaluated (and result.returnValue is NULL): setting evalIndex to 0");
            index = 0;
        } else {
            // True selects the first alternative and false the second, while a number is an index:
            // "[{$n}?a|b|c]" with $n = 2 shows "c". "true" needs its own test because
            // ConvertResultToInt would make it 1.
            const std::string value = Lower(*r.returnValue);
            if (r.success)
                index = value == "true" ? 0 : ConvertResultToInt(*r.returnValue);
            else
                index = value == "false" ? 1 : 0;
        }
        break;
    }
    case SBDefineType::LocalVar: {
        const std::string_view id = define.localVarId;
        if (define.operatorType == SBDefineOperatorType::Conditional) {
            // A Bool local reads like a condition, true for the first alternative and false for
            // the second. For other types the local's text is converted to an index.
            if (scope.LocalType(id) == DialogueVarType::Bool)
                index = scope.GetLocalBool(id) ? 0 : 1;
            else
                index = ConvertResultToInt(scope.GetLocalString(id));
            break;
        }
        // [$v=a|b] and [$v+=a|b]: a random alternative, whose text is stored in the local.
        ChangedVarsSummary::VarData change(std::string(id), true, scope.GetLocalString(id, true));
        std::string shown = ParseAndGetElementValue(scope, scope.RandomRange(0, n), parseMode);
        // With "+=" the stored value is longer than the shown one: if the local holds "ab" and "c"
        // is picked, "abc" is stored and "c" is printed. The alternative has already run, so an
        // assignment inside it counts in the old part.
        std::string value = define.operatorType == SBDefineOperatorType::RandomAssign
                                ? shown
                                : scope.GetLocalString(id, true) + shown;
        if (parseMode == StringParserMode::IgnoreAssignments) {
            if (scope.recording()) scope.recorder->TryAddLocalVar(id, value);
        } else {
            scope.SetLocalString(id, value);
        }
        change.SetStringValue(scope.GetLocalString(id, true));
        scope.AddChange(std::move(change));
        return shown;
    }
    case SBDefineType::SpecialVar:
        // An operator other than "?" or a type other than Int leaves the index at 0, which shows
        // the first alternative.
        if (define.operatorType != SBDefineOperatorType::Conditional) break;
        if (ScriptScope::SpecialType(define.localVarId, true) == DialogueVarType::Int)
            index = scope.SpecialInt(define.localVarId, true);
        break;
    }
    // A negative index means the first alternative and one that is too high means the last: with
    // two alternatives, 7 becomes 1.
    index = index > 0 ? std::min(index, n - 1) : 0;
    return ParseAndGetElementValue(scope, index, parseMode);
}

// Evaluates the chosen alternative and, if a false condition emptied it, looks for another that is
// not emptied.
std::string SBBlock::ParseAndGetElementValue(ScriptScope& scope, int index, StringParserMode parseMode) {
    const int n = static_cast<int>(elements.size());
    if (n == 0) return {};
    index = std::clamp(index, 0, n - 1);
    const bool recording = scope.recording();
    // Taken before the first attempt, so that later attempts can return to the state in which
    // nothing from this block was recorded. The recorder is touched just when recording is on.
    const CurrentNodeData::TextDataSnapshot snapshot =
        recording ? scope.recorder->TryTakeSnapshot() : CurrentNodeData::TextDataSnapshot{};
    SPStringEvalResult r = elements[static_cast<std::size_t>(index)].Evaluate(scope, parseMode);
    // No search follows when conditions are to be ignored, when there is no other alternative, or
    // when the text was not emptied by a condition. A text that is merely empty is a valid result.
    if (parseMode == StringParserMode::IgnoreConditions || n == 1 || !r.emptyDueToFalseCondition)
        return std::move(r.output);
    // Forward from the chosen one, then backward; an emptied attempt leaves no recordings.
    auto attempt = [&](int i) {
        // Without this, recordings from a rejected alternative would remain beside those of the
        // one shown.
        if (recording) scope.recorder->TryRevertToSnapshot(snapshot);
        r = elements[static_cast<std::size_t>(i)].Evaluate(scope, parseMode);
        return !r.emptyDueToFalseCondition;
    };
    // With four alternatives and index 2 the order is 3, then 1, then 0. The chosen one is not
    // evaluated again.
    for (int i = index + 1; i < n; ++i)
        if (attempt(i)) return std::move(r.output);
    for (int i = index - 1; i >= 0; --i)
        if (attempt(i)) return std::move(r.output);
    // All alternatives were emptied by their conditions, so this output is "".
    return std::move(r.output);
}

// ---- SPParser

void SPParser::Parse(ScriptScope& scope, std::string_view str, SPString& spString, bool asSingleStatement,
                     bool asCondition, int depth) {
    spString.Reset(str);
    if (str.empty()) return;
    if (asSingleStatement) {
        // The whole text is one statement, and braces and blocks are not searched for.
        SEStatement s(str, 0, false);
        s.Parse(scope, asCondition);
        spString.parseElements.emplace_back(std::move(s));
        return;
    }
    // Constructing a block parses its alternatives, which may hold further blocks, so this limit
    // bounds the recursion. A text that is too deep is shown as written, since Evaluate returns
    // the original of an unparsable text.
    if (depth > MaxBlockDepth) {
        spString.unparsable = true;
        return;
    }
    const int n = static_cast<int>(str.size());
    bool inBraces = false;
    bool inQuotes = false;
    bool nested = false;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const char c = str[static_cast<std::size_t>(i)];
        const bool escaped = EscapedAt(str, i);
        if (inBraces) {
            // A "}" between quotes does not close the statement, so a text value may contain one.
            if (inQuotes) {
                if (c == '"' && !escaped) inQuotes = false;
                continue;
            }
            if (c == '"' && !escaped) {
                inQuotes = true;
            } else if (c == '{' && !escaped) {
                // start stays at the outer "{", and the flag is handed to the statement's
                // constructor.
                nested = true; // "{a{b}" cannot be a statement
            } else if (c == '}' && !escaped) {
                SEStatement s(
                    str.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start + 1)),
                    start, nested);
                s.Parse(scope, asCondition);
                spString.parseElements.emplace_back(std::move(s));
                inBraces = false;
            }
            // Inside braces a "[" is not a block, because the check below is skipped.
            continue;
        }
        if (c == '[' && !escaped) {
            const int len = ParseBlock(scope, str, &spString, i, depth);
            if (len < 0) {
                spString.unparsable = true;
                return;
            }
            // len counts both brackets and the loop adds one more: for "[a|b]x" at 0, len is 5, i
            // becomes 4, and the next round reads "x".
            i += len - 1;
        } else if (c == '{' && !escaped) {
            inBraces = true;
            inQuotes = false;
            nested = false;
            start = i;
        }
    }
    // An open brace spoils the whole text. Statements already added remain in the list, but
    // Evaluate tests this flag first and does not use them.
    if (inBraces) spString.unparsable = true;
}

int SPParser::ParseBlock(ScriptScope& scope, std::string_view str, SPString* spString, int startIndex,
                         int depth) {
    // Braces and quotes do not protect inside a block: only unescaped brackets count.
    const int n = static_cast<int>(str.size());
    // Counts open brackets up to the matching one: in "[a[b]c]" the count goes 1, 2, 1, 0 and the
    // result is 7. The result is -1 if the text ends first. With a null spString the block is
    // measured but not built.
    int nesting = 0;
    for (int i = startIndex; i < n; ++i) {
        const char c = str[static_cast<std::size_t>(i)];
        // The opening bracket is exempt, as the caller has already decided that it starts a block.
        if (i > startIndex && EscapedAt(str, i)) continue;
        if (c == '[') {
            ++nesting;
        } else if (c == ']' && --nesting == 0) {
            if (spString)
                spString->parseElements.emplace_back(
                    std::make_unique<SBBlock>(scope, str, startIndex, i, depth + 1));
            return i - startIndex + 1;
        }
    }
    return -1;
}

std::string SPParser::AutoRemoveChars(std::string_view s, std::string_view charsToRemove) {
    // A set made of blanks alone removes nothing, so it cannot be used to strip spaces.
    if (Text::IsBlank(charsToRemove)) return std::string(s);
    // Compares whole UTF-8 characters. Comparing bytes would damage other characters that share a
    // byte with one in the set.
    auto removable = [&](std::string_view ch) {
        for (std::size_t k = 0; k < charsToRemove.size();) {
            const std::size_t len = CharLength(charsToRemove, k);
            if (charsToRemove.substr(k, len) == ch) return true;
            k += len;
        }
        return false;
    };
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = CharLength(s, i);
        const std::string_view ch = s.substr(i, len);
        if (!removable(ch)) out.append(ch);
        i += len;
    }
    return out;
}

std::string SPParser::Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 == s.size()) {
            out += c; // a backslash at the very end stays
            break;
        }
        const char next = s[i + 1];
        // The bracket is taken together with its backslash, so the loop skips it. An escaped "["
        // becomes "[", and a backslash before "n" leaves just "n".
        if (next == '[' || next == ']' || next == '{' || next == '}') {
            out += next;
            ++i;
        }
        // Any other character: the backslash goes, the character is handled normally.
    }
    return out;
}

std::string SPParser::Evaluate(ScriptScope& scope, std::string_view str, StringParserMode parseMode) {
    // Emptied before parsing and evaluation, so the changes finalised at the end belong to this
    // text. Setup mode leaves the summary alone.
    if (!scope.setupMode && scope.summary) scope.summary->Clear();
    std::string removed;
    std::string_view text = str;
    // Runs before parsing, so markup characters in the set are gone before they can act as markup.
    // removed is declared outside the branch because text keeps pointing into it.
    if (!Text::IsBlank(scope.charsToRemove)) {
        removed = AutoRemoveChars(str, scope.charsToRemove);
        text = removed;
    }
    SPString sp;
    Parse(scope, text, sp, false, false, 0);
    std::string output = sp.Evaluate(scope, parseMode).output;
    if (!Text::IsBlank(output)) {
        // Unescaping waits until the text is composed; done earlier, escaped brackets and braces
        // would be parsed as markup.
        output = std::string(Text::Trim(Unescape(output)));
    } else if (Text::IsBlank(text) || CharCount(text) < 3) {
        return output;
    }
    if (!scope.setupMode) scope.FinalizeChanges(true);
    return output;
}

bool SPParser::EvaluateAsSingleCondition(ScriptScope& scope, std::string_view str) {
    // An empty condition holds, as a condition node without texts does.
    if (Text::IsBlank(str)) return true;
    SPString sp;
    // The condition is passed without braces, as a single statement. asCondition makes an
    // expression of unknown type count as a condition instead of a returned value.
    Parse(scope, str, sp, true, true, 0);
    return sp.EvaluateAsSingleCondition(scope);
}

} // namespace KX::Loquent
