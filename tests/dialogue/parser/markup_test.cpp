// The markup of node texts: statements, blocks, escapes, conditions and held-back assignments.
#include <gtest/gtest.h>

#include <set>

#include "dialogue/CurrentNodeData.h"
#include "dialogue/parser/SPParser.h"
#include "dialogue/support/ScriptTest.h"

using namespace KX::Loquent;

namespace {

class MarkupTest : public Testing::ScriptTest {};

struct MarkupCase {
    const char* setup; // evaluated first, in Default mode
    const char* text;
    const char* shown;
};

// Texts whose outcome does not depend on the random source.
TEST_F(MarkupTest, ShownTexts) {
    const MarkupCase cases[] = {
        {"", "Plain text.", "Plain text."},
        {"", "  padded  ", "padded"},
        {"", "Hello {$x = 1}world", "Hello world"},
        {"{$flag = true}", "{$flag}Nice to see you again.", "Nice to see you again."},
        {"{$flag = false}", "{$flag}Nice to see you again.", ""},
        {"", "{$flag}Nice to see you again.", "Nice to see you again."}, // no type yet: not a condition
        {"{$x = 2}", "{$x > 1}Big", "Big"},
        {"{$x = 0}", "{$x > 1}Big", ""},
        {"{$x = 0}", "Big{$x > 1}", ""},    // the condition empties the whole text wherever it stands
        {"", "{UNKNOWN_VAR == 1}Text", ""}, // a misspelt variable is a false condition
        {"", "{$x\t> 1}Text", ""},
        {"", "{=UNKNOWN_VAR}Text", "Text"},         // a printed value that does not parse prints nothing
        {"", "{UNKNOWN_VAR = 1}Text", "Text"},      // nor does a broken assignment hide the text
        {"{$x = 5}", "{$x = 1}{$x == 1}Hello", ""}, // conditions see the values before the text
        {"{$x = 5}", "{=$x > 1} and {=$x < 1}", "True and False"},
        {"{$x = 5}", "x is {=$x}.", "x is 5."},
        {"{$x = 5}", "{=$x += 1}", "6"},
        {"{$flag = false}", "[$flag?shown]", "shown"}, // one alternative: a false selector still shows it
        {"{$flag = false}", "[$flag?shown|]", ""},
        {"{$flag = true}", "[$flag?yes|no]", "yes"},
        {"{$x = 4}", "[{$x > 3}?big|small]", "big"},
        {"{$x = 2}", "[{$x > 3}?big|small]", "small"},
        {"{$x = 2}", "[{$x}?none|one|two]", "two"},
        {"{$x = 7}", "[{$x}?none|one|two]", "two"},
        {"{$x = -1}", "[{$x}?none|one|two]", "none"},
        {"{$n = 1}", "[$n?zero|one|two]", "one"},
        {"{$n = \"2\"}", "[$n?zero|one|two]", "two"},
        {"", "[{UNKNOWN_VAR}?yes|no]", "no"}, // a head that does not parse is a false condition
        {"", "[$5 off|cheap]", ""},
        {"", "[$x+y|b]", ""},
        {"", "[$unknown$?a|b]", ""},
        {"", "[{$x == 1}=a|b]", ""},
        {"", "[]", ""},
        {"", "a[$x?]b", "ab"},
        {"", "\\[A\\] \\{B\\}", "[A] {B}"},
        {"", "a\\bc", "abc"},
        {"", "end\\", "end\\"},
        {"", "text {", "text {"},
        {"", "[a|b", "[a|b"},
        {"", "a | b ] c", "a | b ] c"},          // "|" and "]" mean nothing outside a block
        {"{$s = \"[x]\"}", "{=$s}", "[x]"},      // quotes protect brackets inside a statement
        {"", "[{$s == \"]\"}?y|n]", "\"}?y|n]"}, // brackets close a block even inside a statement
        {"{$a = false}{$b = false}{$c = true}", "[{$a}A|{$b}B|{$c}C]", "C"}, // retry finds the one that holds
        {"{$a = false}{$b = false}{$c = false}", "[{$a}A|{$b}B|{$c}C]", ""},
        {"", "Hi[ [ [ deep ] ] ]!", "Hi   deep   !"},
    };
    for (const MarkupCase& c : cases) {
        ResetVariables();
        Eval(c.setup);
        EXPECT_EQ(Eval(c.text), c.shown) << c.text;
    }
    EXPECT_TRUE(LoggedWarning("string \"text {\" is unparsable"));
}

TEST_F(MarkupTest, RandomBlocksShowEachAlternative) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(Eval("Hello [friend|coach]!"));
    EXPECT_EQ(seen, (std::set<std::string>{"Hello friend!", "Hello coach!"}));
    seen.clear();
    for (int i = 0; i < 200; ++i)
        seen.insert(Eval("[a[b|c]|d]"));
    EXPECT_EQ(seen, (std::set<std::string>{"ab", "ac", "d"}));
}

TEST_F(MarkupTest, PipeInsideBracesStillSplitsAnAlternative) {
    SPString sp;
    SPParser::Parse(scope, "[x{=1|2}y]", sp, false, false);
    ASSERT_EQ(sp.TotBlocks(), 1);
    const auto& block = *std::get<std::unique_ptr<SBBlock>>(sp.parseElements[0]);
    ASSERT_EQ(block.elements.size(), 2u);
    EXPECT_EQ(block.elements[0].original, "x{=1");
    EXPECT_EQ(block.elements[1].original, "2}y");
}

TEST_F(MarkupTest, BlockAssignsItsChoiceToALocal) {
    const std::string shown = Eval("[$mood=glad|sad]");
    EXPECT_TRUE(shown == "glad" || shown == "sad");
    EXPECT_EQ(locals.GetString("$mood"), shown);
    Eval("[$log+=a]");
    Eval("[$log+=b]");
    EXPECT_EQ(locals.GetString("$log"), "ab");
}

TEST_F(MarkupTest, IgnoreAssignmentsChangesNothing) {
    locals.SetInt("$n", 1);
    EXPECT_EQ(Eval("{$n = 5}[$mood=glad]{=$n += 1} Go", StringParserMode::IgnoreAssignments), "glad2 Go");
    EXPECT_EQ(locals.GetInt("$n"), 1) << "a label read never writes, not even through {=...}";
    EXPECT_FALSE(locals.Exists("$mood"));
}

TEST_F(MarkupTest, IgnoreConditionsStillEmptiesButPrintsNoConditions) {
    locals.SetInt("$x", 5);
    EXPECT_EQ(Eval("{$x < 1}Hidden", StringParserMode::IgnoreConditions), "");
    EXPECT_EQ(Eval("Shown{=$x > 1}", StringParserMode::IgnoreConditions), "Shown");
}

// A choice's assignments are recorded while the choices are listed and run when it is taken.
TEST_F(MarkupTest, RecordedAssignmentsRunWhenApplied) {
    scope.recorder = &nodeData;
    nodeData.currTxtIndex = 0;
    EXPECT_EQ(
        Eval("(!) Train hard. {$plan = \"train\"}{TASK_ID = 3}[$m=a]", StringParserMode::IgnoreAssignments),
        "(!) Train hard. a");
    nodeData.currTxtIndex = 1;
    Eval("Rest. {$plan = \"rest\"}", StringParserMode::IgnoreAssignments);
    EXPECT_FALSE(locals.Exists("$plan"));
    EXPECT_EQ(LoquentVars::GetInt("TASK_ID"), 0);
    ASSERT_EQ(nodeData.texts().size(), 2u);
    EXPECT_EQ(nodeData.texts()[0].ignoredAssignStatements.size(), 2u);
    EXPECT_EQ(nodeData.texts()[0].ignoredLocalVars, std::vector<std::string>{"$m"});

    scope.recorder = nullptr;
    nodeData.ApplyStoredStatements(0, scope);
    EXPECT_EQ(locals.GetString("$plan"), "train");
    EXPECT_EQ(LoquentVars::GetInt("TASK_ID"), 3);
    EXPECT_EQ(locals.GetString("$m"), "a");
}

TEST_F(MarkupTest, RetriedBlockRecordsOnlyTheAlternativeShown) {
    locals.SetBool("$no", false);
    scope.recorder = &nodeData;
    nodeData.currTxtIndex = 0;
    for (int i = 0; i < 20; ++i) {
        nodeData.Clear();
        nodeData.currTxtIndex = 0;
        EXPECT_EQ(Eval("[{$no}{$x = 1}A|{$x = 2}B]", StringParserMode::IgnoreAssignments), "B");
        ASSERT_EQ(nodeData.texts()[0].ignoredAssignStatements.size(), 1u);
        EXPECT_EQ(nodeData.texts()[0].ignoredAssignStatements[0].unparsedString(), "{$x = 2}");
    }
}

TEST_F(MarkupTest, CharsToRemoveIsAPlainSetOfCharacters) {
    scope.charsToRemove = "#]^";
    EXPECT_EQ(Eval("a#b]c^d"), "abcd");
    EXPECT_EQ(SPParser::AutoRemoveChars("caffè", "è"), "caff");
}

TEST_F(MarkupTest, SingleConditions) {
    locals.SetInt("$x", 2);
    EXPECT_TRUE(Condition(""));
    EXPECT_TRUE(Condition("$x > 1"));
    EXPECT_FALSE(Condition("$x > 2"));
    EXPECT_FALSE(Condition("{$x = 9}"));
    EXPECT_EQ(locals.GetInt("$x"), 2) << "assignments in a condition never run";
    EXPECT_FALSE(Condition("UNKNOWN_VAR == 1"));
    EXPECT_FALSE(Condition("{$x > 1}{$x > 0}"));
}

TEST_F(MarkupTest, ConvertResultToInt) {
    EXPECT_EQ(SBBlock::ConvertResultToInt("TRUE"), 1);
    EXPECT_EQ(SBBlock::ConvertResultToInt(" -2 "), -2);
    EXPECT_EQ(SBBlock::ConvertResultToInt("2.0"), 0);
    EXPECT_EQ(SBBlock::ConvertResultToInt("two"), 0);
}

// Deep or hostile nesting stays bounded: too deep is unparsable, never a crash.
TEST_F(MarkupTest, NestingIsBounded) {
    std::string deep(200, '[');
    deep += "x";
    deep += std::string(200, ']');
    EXPECT_NO_FATAL_FAILURE(Eval(deep));
    std::string unclosed(5000, '[');
    EXPECT_EQ(Eval(unclosed), unclosed);
}

} // namespace
