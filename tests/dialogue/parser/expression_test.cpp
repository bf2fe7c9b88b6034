// The expression language: how statements are read, typed and evaluated, and what assignments write.
#include <gtest/gtest.h>

#include "dialogue/DialogueVars.h"
#include "dialogue/parser/SEStatement.h"
#include "dialogue/support/ScriptTest.h"

using namespace KX::Loquent;

namespace {

// Reads single statements and short texts against a scope with global variables and dialogue
// locals, and checks what they print, how they are classified and what they write. Eval() returns
// the shown text, Statement() a parsed statement to inspect, and Condition() whether a condition
// text holds. Names starting with "$" go to the locals, the others to LoquentVars, and values stay
// from one Eval() to the next within a test. The summary, by contrast, holds the changes of the
// latest Eval() alone.
class ExpressionTest : public Testing::ScriptTest {};

struct PrintCase {
    const char* text;
    const char* shown; // what the text shows; "" also for an invalid statement
};

// Every operator, precedence and the typing rules, printed with the "{=...}" mark.
TEST_F(ExpressionTest, PrintedValues) {
    LoquentVars::SetInt("TASK_ID", 2);
    LoquentVars::SetFloat("QUEST_PRIORITY", 2.5f);
    LoquentVars::SetString("CMD", "GO");
    LoquentVars::SetBool("QUEST_CAN_RUN", true);
    locals.SetInt("$i", 2);
    locals.SetFloat("$f", 0.5f);
    locals.SetString("$s", "abc");
    // Dividing whole numbers keeps the fraction, so 7 / 2 prints 3.5, and equal operators group
    // from the left: 8 / 2 / 2 is 2. "&&" binds tighter than "||"; taken from left to right, true
    // || false && false would be False. With TASK_ID at 2, comparing it to 2.5 cuts the right side
    // to 2 and holds. $f * 2 + 1 is 0.5 * 2 + 1 = 2, above 1.5; cutting $f to 0 would give 1 and
    // fail.
    const PrintCase cases[] = {
        {"{=1 + 2 * 3}", "7"},
        {"{=2 * 3 + 1}", "7"},
        {"{=8 / 2 / 2}", "2"},
        {"{=1 + 2 * 3 - 4 / 2}", "5"},
        {"{=7 / 2}", "3.5"},
        {"{=5 - 2}", "3"},
        {"{=2.5 - 1}", "1.5"}, // a float operand keeps the difference a float
        {"{=QUEST_PRIORITY - 0.5}", "2"},
        {"{=2.5 + 1}", "3.5"},
        {"{=3 - -1}", "4"},
        {"{=-1}", "-1"},
        {"{=1 / 3}", "0.3333333"},
        {"{=0.00001 * 1}", "1E-05"},
        {"{=3.0}", "3"},
        {"{=1 / 0}", "Infinity"},
        {"{=2147483647 + 1}", "-2147483648"}, // 32-bit wrapping
        {"{=\"a\" + 1}", "a1"},
        {"{=\"a\" + 2.5 + CMD}", "a2.5GO"},
        {"{=$s + $i}", "abc2"},
        {"{=true}", "True"},
        {"{=FALSE}", "False"},
        {"{=!true}", "False"},
        {"{=!QUEST_CAN_RUN}", "False"},
        {"{=1 < 2}", "True"},
        {"{=2 > 2}", "False"},
        {"{=3 >= 3}", "True"},
        {"{=3 <= 2}", "False"},
        {"{=2 != 2}", "False"},
        {"{=2 == 2}", "True"},
        {"{=1.1 * 3 == 3.3}", "True"}, // approximate float equality
        {"{=1.1 * 3 != 3.3}", "False"},
        {"{=TASK_ID == 2.5}", "True"}, // an Int left side reads the right side as a whole number
        {"{=QUEST_PRIORITY == 2.5}", "True"},
        {"{=$f * 2 + 1 > 1.5}", "True"}, // products keep their float arithmetic inside comparisons
        {"{=CMD == \"GO\"}", "True"},
        {"{=CMD != \"GO\"}", "False"},
        {"{=$i + 1 == 3}", "True"},
        {"{=true || false && false}", "True"},
        {"{=false && true || true}", "True"},
        {"{=false || true && false}", "False"},
        {"{=1 < $i && $i < 3}", "True"},
        {"{=QUEST_CAN_RUN == true}", "True"},
        // Invalid statements print nothing.
        {"{=1 < $i < 3}", ""},
        {"{=$i-5}", ""}, // "-5" is read as a number
        {"{=\"a\" - 1}", ""},
        {"{=\"x\" < \"y\"}", ""},
        {"{=CMD == 5}", ""},
        {"{=2147483648}", ""}, // beyond 32 bits
        {"{=1..2}", ""},
        {"{=1\t+ 1}", ""}, // a tab
        {"{=trueCount > 1}", ""},
        {"{=UNKNOWN + 1}", ""},
        {"{=TASK_ID$}", ""},
        {"{=1 2}", ""},
        {"{=1 +}", ""},
        {"{=+ 1}", ""},
        {"{=1 & 2}", ""},
        {"{=(1)}", ""},
        {"{=true + 1}", ""},
        {"{=\"open}", "{=\"open}"}, // the quote hides the "}": the text does not parse and shows as written
    };
    for (const PrintCase& c : cases)
        EXPECT_EQ(Eval(c.text), c.shown) << c.text;
    // An empty result alone does not tell an invalid statement from one with nothing to print, so
    // the warning is checked too; it quotes the statement with its braces.
    EXPECT_TRUE(LoggedWarning("Invalid statement found: {=1 < $i < 3}"));
}

TEST_F(ExpressionTest, StatementKinds) {
    struct KindCase {
        const char* text;
        SEStatementType type;
        // Checked apart from the type, because a broken comparison can keep the type Condition and
        // still be invalid.
        bool invalid;
    };
    const KindCase cases[] = {
        {"{}", SEStatementType::Ignore, false},
        {"{=}", SEStatementType::Ignore, false},
        {"{QUEST_CAN_RUN = true}", SEStatementType::Assignment, false},
        {"{QUEST_CAN_RUN += true}", SEStatementType::Invalid, true},
        {"{CMD -= \"a\"}", SEStatementType::Invalid, true},
        {"{CMD += \"a\"}", SEStatementType::Assignment, false},
        {"{TASK_ID++}", SEStatementType::Assignment, false},
        {"{QUEST_PRIORITY--}", SEStatementType::Assignment, false},
        {"{TASK_ID = -1}", SEStatementType::Assignment, false},
        {"{TASK_ID=-1}", SEStatementType::Invalid, true}, // "=-" is one operator
        {"{TASK_ID = \"a\"}", SEStatementType::Invalid, true},
        {"{QUEST_CAN_RUN = 1}", SEStatementType::Invalid, true},
        {"{TASK_ID = 7 / 2}", SEStatementType::Assignment, false},
        {"{$count$ = 1}", SEStatementType::Invalid, true},
        {"{$x++ 5}", SEStatementType::Invalid, true},
        {"{$x =}", SEStatementType::Invalid, true},
        {"{$x = 1 = 2}", SEStatementType::Invalid, true},
        {"{$ = 1}", SEStatementType::Invalid, true},
        {"{$x > 1}", SEStatementType::Condition, false},
        {"{$x}", SEStatementType::Return, false}, // an unset local has no type yet
        {"{QUEST_CAN_RUN}", SEStatementType::Condition, false},
        {"{TASK_ID}", SEStatementType::Return, false},
        {"{1 < 2 < 3}", SEStatementType::Condition, true}, // a failed condition is a false one
        {"{#00000000-0000-0000-0000-000000000011 == 1}", SEStatementType::Condition, false},
        {"{#00000000-0000-0000-0000-000000000099 == 1}", SEStatementType::Invalid, true},
        {"{#short == 1}", SEStatementType::Invalid, true},
    };
    for (const KindCase& c : cases) {
        const SEStatement s = Statement(c.text);
        EXPECT_EQ(s.type(), c.type) << c.text;
        EXPECT_EQ(s.invalid(), c.invalid) << c.text;
    }
    EXPECT_TRUE(Statement("{=$x > 1}").forceReturn());
    // Its type is Invalid, since a text cannot go into TASK_ID, but it can still be told from a
    // broken condition.
    EXPECT_TRUE(Statement("{TASK_ID = \"a\"}").looksLikeAssignment());
    // The same text without the second argument is a Return in the table above; with it, a local
    // that has no type yet is read as a condition.
    EXPECT_EQ(Statement("{$x}", true).type(), SEStatementType::Condition);
}

// Text without braces: the last character may not start a name.
TEST_F(ExpressionTest, ConditionTextWithoutBraces) {
    locals.SetInt("$x", 2);
    locals.SetString("$y", "a");
    LoquentVars::SetString("CMD", "yy");
    EXPECT_TRUE(Condition("$x > 1"));
    EXPECT_TRUE(Condition("{$x > 1}"));
    // An expression that gives a number, here 2 + 1 = 3, does not count as a true condition.
    EXPECT_FALSE(Condition("$x + 1"));
    EXPECT_FALSE(Condition("$x == y"));
    EXPECT_TRUE(Condition("CMD == \"yy\""));
    EXPECT_TRUE(Condition("$x == 2"));
    EXPECT_FALSE(Condition("$y == $yy")); // "$yy" is missing: "" differs from "a"
}

// Values are compared as text, and "3" could be an Int or a Float, so for locals the type is
// checked as well.
struct AssignCase {
    const char* setup; // run first, in Default mode
    const char* text;
    const char* id;
    const char* expected;                               // the variable's text afterwards
    DialogueVarType localType = DialogueVarType::Unset; // for locals: the type afterwards
};

// What assignments write, for each variable kind and operator.
TEST_F(ExpressionTest, Assignments) {
    // An Int global cuts the fraction toward zero: 7 / 2 stores 3, and -7 / 2 stores -3. A local
    // can change type with what is written: $i at 5 becomes a Float with += 0.5 and a String with
    // = "five". A Float does not narrow, so $f stays one after = 3. A product counts as a Float,
    // hence $t holds 8 as a Float, while *= 2 leaves $i an Int.
    const AssignCase cases[] = {
        {"", "{TASK_ID = 7 / 2}", "TASK_ID", "3"},
        {"", "{QUEST_PRIORITY = 2.5 - 1}", "QUEST_PRIORITY", "1.5"},
        {"", "{QUEST_PRIORITY = 2.5 + 1}", "QUEST_PRIORITY", "3.5"},
        {"{TASK_ID = 4}", "{TASK_ID *= 3}", "TASK_ID", "12"},
        {"{TASK_ID = 7}", "{TASK_ID /= 2}", "TASK_ID", "3"},
        {"{TASK_ID = -7}", "{TASK_ID /= 2}", "TASK_ID", "-3"},
        {"{TASK_ID = 7}", "{TASK_ID /= 0}", "TASK_ID", "7"},
        {"{TASK_ID = 7}", "{TASK_ID -= 10}", "TASK_ID", "-3"},
        {"{TASK_ID = 7}", "{TASK_ID++}", "TASK_ID", "8"},
        {"{QUEST_PRIORITY = 2.5}", "{QUEST_PRIORITY++}", "QUEST_PRIORITY", "3.5"},
        {"{QUEST_PRIORITY = 2.5}", "{QUEST_PRIORITY--}", "QUEST_PRIORITY", "1.5"},
        {"{QUEST_PRIORITY = 3}", "{QUEST_PRIORITY /= 2}", "QUEST_PRIORITY", "1.5"},
        {"{QUEST_PRIORITY = 3}", "{QUEST_PRIORITY *= 0.5}", "QUEST_PRIORITY", "1.5"},
        {"{TASK_ID = 3}", "{QUEST_PRIORITY = TASK_ID / 2}", "QUEST_PRIORITY", "1.5"},
        {"{CMD = \"GO\"}", "{CMD += \"!\"}", "CMD", "GO!"},
        {"{CMD = \"GO\"}", "{CMD = \"N\" + 1}", "CMD", "N1"},
        {"{QUEST_CAN_RUN = true}", "{QUEST_CAN_RUN = !QUEST_CAN_RUN}", "QUEST_CAN_RUN", "False"},
        {"", "{QUEST_CAN_RUN = 1 < 2}", "QUEST_CAN_RUN", "True"},
        {"", "{$v++}", "$v", "1", DialogueVarType::Int},
        {"{$f = 2.5}", "{$f += 1}", "$f", "3.5", DialogueVarType::Float},
        {"{$f = 2.5}", "{$f = 3}", "$f", "3", DialogueVarType::Float},
        {"{$f = 2.5}", "{$f++}", "$f", "3.5", DialogueVarType::Float},
        {"{$i = 5}", "{$i *= 2}", "$i", "10", DialogueVarType::Int},
        {"{$i = 5}", "{$i += 0.5}", "$i", "5.5", DialogueVarType::Float},
        {"{$i = 5}", "{$i = \"five\"}", "$i", "five", DialogueVarType::String},
        {"", "{$s = \"a\" + 1}", "$s", "a1", DialogueVarType::String},
        {"{$s = \"a\"}", "{$s += \"b\"}", "$s", "ab", DialogueVarType::String},
        {"{$s = \"a\"}", "{$s -= \"a\"}", "$s", "a", DialogueVarType::String},
        {"{$b = true}", "{$b = !$b}", "$b", "False", DialogueVarType::Bool},
        {"{TASK_ID = 4}", "{$t = TASK_ID * 2}", "$t", "8", DialogueVarType::Float},
    };
    for (const AssignCase& c : cases) {
        // The rows reuse names, and a local keeps its type between statements, so a Float $f left
        // by one row could change what a later row ends with.
        ResetVariables();
        Eval(c.setup);
        Eval(c.text);
        const std::string id = c.id;
        if (id[0] == '$') {
            EXPECT_EQ(locals.GetString(id, true), c.expected) << c.text;
            EXPECT_EQ(locals.GetType(id), c.localType) << c.text;
        } else {
            EXPECT_EQ(LoquentVars::GetString(id), c.expected) << c.text;
        }
    }
}

TEST_F(ExpressionTest, RefusedWritesSayWhyAndChangeNothing) {
    Eval("{TASK_ID = 7}{$s = \"a\"}");
    Eval("{TASK_ID /= 0}");
    EXPECT_TRUE(LoggedWarning("Division by zero"));
    // The first Eval() did change two variables; nothing is listed here because the summary covers
    // only the latest Eval(), which wrote nothing.
    EXPECT_FALSE(summary.hasChangedVars());
    Eval("{$s -= \"a\"}");
    EXPECT_TRUE(LoggedWarning("Only \"=\" and \"+=\" apply to a text"));
    EXPECT_FALSE(summary.hasChangedVars());
    EXPECT_EQ(LoquentVars::GetInt("TASK_ID"), 7);
}

TEST_F(ExpressionTest, AssignmentsAreRecordedInTheSummary) {
    Eval("{TASK_ID = 3}{$x = \"a\"}");
    // Asserted because the lines below index into the list, which follows the order of the
    // statements in the text.
    ASSERT_EQ(summary.changedVars.size(), 2u);
    EXPECT_EQ(summary.changedVars[0].id, "TASK_ID");
    EXPECT_FALSE(summary.changedVars[0].isLocal);
    EXPECT_EQ(summary.changedVars[0].prevStringValue.value_or(""), "0");
    EXPECT_EQ(summary.changedVars[0].stringValue.value_or(""), "3");
    EXPECT_TRUE(summary.changedVars[1].isLocal);
}

TEST_F(ExpressionTest, MissingLocalsReadNeutralWithAWarning) {
    // The missing local counts as 0, so the sum is 1; below, ++ starts from the same 0 and creates
    // $visits as an Int.
    EXPECT_EQ(Eval("{=$nothing + 1}"), "1");
    EXPECT_TRUE(LoggedWarning("$nothing"));
    Eval("{$visits++}");
    EXPECT_EQ(locals.GetType("$visits"), DialogueVarType::Int);
    EXPECT_EQ(locals.GetInt("$visits"), 1);
}

// A statement recorded for later keeps working after its text is gone.
TEST_F(ExpressionTest, OwnedStatementOutlivesItsText) {
    std::string text = "{TASK_ID = 41 + 1}";
    SEStatement s = Statement(text);
    // Has to come before the characters of text are overwritten, and before the copy, which must
    // carry the statement's own text with it.
    s.TakeOwnership();
    SEStatement copy = s;
    // Overwrites with the same length, so a reference left into the old characters would read only
    // x's and the assignment could not give 42.
    text.assign(text.size(), 'x');
    EXPECT_TRUE(copy.Evaluate(scope, StringParserMode::Default).success);
    EXPECT_EQ(LoquentVars::GetInt("TASK_ID"), 42);
}

} // namespace
