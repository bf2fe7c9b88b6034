// Global, local and special variables; the changed-variables summary; variable references.
#include <gtest/gtest.h>

#include "DialogueFixture.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/FileManager.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/LoqVar.h"
#include "dialogue/LoquentData.h"
#include "dialogue/SpecialVars.h"
#include "dialogue/Text.h"
#include "dialogue/VarReference.h"

using namespace KX::Loquent;

namespace {

// A store with one variable of each type (and list decoration that Init drops).
class VarsTest : public Testing::DialogueTest {
  protected:
    void SetUp() override {
        DialogueTest::SetUp();
        // All indexes are 0 because each value list below holds exactly one value and each type
        // counts from zero on its own. The group, separator and group end have no value.
        record.globalVars = {
            {DialogueVarType::Group, false, "g0", "+GROUP", 0, "", ""},
            {DialogueVarType::Bool, false, "g1", "FLAG", 0, "", ""},
            {DialogueVarType::String, false, "g2", "PHASE", 0, "", ""},
            {DialogueVarType::Int, false, "g3", "COUNT", 0, "", ""},
            {DialogueVarType::Float, false, "g4", "RATE", 0, "", ""},
            {DialogueVarType::Separator, false, "g5", "", 0, "", ""},
            {DialogueVarType::GroupEnd, false, "g6", "", 0, "", ""},
        };
        record.boolVals = {true};
        record.stringVals = {"INTRO"};
        record.intVals = {2};
        record.floatVals = {1.7f};
    }
    // SetUp fills the record but does not call Init, so a test can read the store unloaded or
    // spoil the definitions first.
    LoquentVars record;
};

TEST_F(VarsTest, BeforeInitReadsAreNeutralAndWritesAreDropped) {
    // TASK_ID is not in this record, which does not matter here: before Init the warning is about
    // the project not being loaded, not about an unknown name.
    EXPECT_EQ(LoquentVars::GetInt("TASK_ID"), 0);
    EXPECT_TRUE(LoggedWarning("You can't get a variable (\"TASK_ID\") before loading its project"));
    LoquentVars::SetInt("TASK_ID", 3);
    EXPECT_TRUE(LoggedWarning("You can't set a variable (\"TASK_ID\") before loading its project"));
    record.Init();
    EXPECT_EQ(LoquentVars::GetInt("COUNT"), 2);
}

TEST_F(VarsTest, InitDropsDecorationAndReadsConvertByStoredType) {
    record.Init();
    // Seven entries went in; the group, the separator and the group end are removed from the
    // record itself.
    EXPECT_EQ(record.globalVars.size(), 4u);
    struct Case {
        const char* id;
        bool b;
        int i;
        float f;
        const char* s;
    };
    // Int 2 reads false; Float 1.7 reads true and truncates to 1.
    for (const Case& c : {Case{"FLAG", true, 1, 1.0f, "True"}, Case{"COUNT", false, 2, 2.0f, "2"},
                          Case{"RATE", true, 1, 1.7f, "1.7"}}) {
        // Every variable is read through all four getters, so each row fixes one stored type's
        // conversions to bool, int, float and string.
        EXPECT_EQ(LoquentVars::GetBool(c.id), c.b) << c.id;
        EXPECT_EQ(LoquentVars::GetInt(c.id), c.i) << c.id;
        EXPECT_FLOAT_EQ(LoquentVars::GetFloat(c.id), c.f) << c.id;
        EXPECT_EQ(LoquentVars::GetString(c.id), c.s) << c.id;
    }
    // Conversion to int cuts towards zero; rounding down would give -3.
    LoquentVars::SetFloat("RATE", -2.9f);
    EXPECT_EQ(LoquentVars::GetInt("RATE"), -2);
    // Not zero, yet it reads false, while 1.7 above reads true. Reading a float as a bool is
    // therefore not a plain test for non-zero.
    LoquentVars::SetFloat("RATE", 0.9f);
    EXPECT_FALSE(LoquentVars::GetBool("RATE"));
    LoquentVars::SetFloat("RATE", 2.5f);
    EXPECT_EQ(LoquentVars::GetString("RATE"), "2.5"); // invariant culture, whatever the machine's locale

    // A string is never converted; the warning says what it is and what was asked.
    LoquentVars::SetString("PHASE", "true");
    // Even the text "true" reads false from a global string. Local variables behave differently
    // and do parse their strings.
    EXPECT_FALSE(LoquentVars::GetBool("PHASE"));
    EXPECT_TRUE(LoggedWarning("Var PHASE is of the incorrect type (is string, requested as bool)"));
    EXPECT_EQ(LoquentVars::GetInt("MISSING"), 0);
    EXPECT_TRUE(LoggedWarning("Dialogue doesn't contain a int variable named \"MISSING\""));
}

TEST_F(VarsTest, WritesGoToTheDeclaredType) {
    record.Init();
    LoquentVars::SetInt("RATE", 3); // "++" on a float global must change it
    EXPECT_FLOAT_EQ(LoquentVars::GetFloat("RATE"), 3.0f);
    // The fraction is cut off and not rounded, so 4.9 is stored as 4.
    LoquentVars::SetFloat("COUNT", 4.9f);
    EXPECT_EQ(LoquentVars::GetInt("COUNT"), 4);
    LoquentVars::SetInt("FLAG", 0);
    EXPECT_FALSE(LoquentVars::GetBool("FLAG"));
    LoquentVars::SetBool("COUNT", true);
    EXPECT_EQ(LoquentVars::GetInt("COUNT"), 1);

    // Clears the earlier log lines, so that the warnings expected below can come only from the
    // writes that follow.
    logs.clear();
    LoquentVars::SetString("COUNT", "7");
    // Still the 1 stored by SetBool above: a refused write leaves the old value and does not reset
    // it.
    EXPECT_EQ(LoquentVars::GetInt("COUNT"), 1);
    EXPECT_TRUE(
        LoggedWarning("Var COUNT is of type int and can't be set as string; the value is not stored"));
    LoquentVars::SetInt("PHASE", 1);
    EXPECT_EQ(LoquentVars::GetString("PHASE"), "INTRO");
    LoquentVars::SetInt("NOT_DEFINED", 1);
    EXPECT_TRUE(LoggedWarning(
        "Dialogue doesn't contain a int variable named \"NOT_DEFINED\"; the value is not stored"));
    // A write to an unknown global does not create it, whereas a local variable comes into being
    // on its first write.
    EXPECT_FALSE(LoquentVars::Exists("NOT_DEFINED"));
}

TEST_F(VarsTest, BrokenDefinitionsAreReportedAndSkipped) {
    // The three entries cover a repeated name, an index past the end and a negative index. Each
    // value list has size 1, so 0 is the only index inside it.
    record.globalVars.push_back({DialogueVarType::Int, false, "g7", "COUNT", 0, "", ""});
    record.globalVars.push_back({DialogueVarType::String, false, "g8", "FAR", 12, "", ""});
    record.globalVars.push_back({DialogueVarType::Int, false, "g9", "NEGATIVE", -1, "", ""});
    record.Init();
    EXPECT_TRUE(LoggedError(
        "vars.txt: COUNT is defined twice (the second as Int); the first definition (Int) is kept"));
    EXPECT_TRUE(LoggedError("vars.txt: index 12 of FAR is outside stringVals (size 1)"));
    EXPECT_TRUE(LoggedError("vars.txt: index -1 of NEGATIVE is outside intVals (size 1)"));
    // A definition with a bad index reads as the neutral value of its type, and nothing is read
    // outside the lists.
    EXPECT_EQ(LoquentVars::GetString("FAR"), "");
    EXPECT_EQ(LoquentVars::GetInt("NEGATIVE"), 0);
}

TEST_F(VarsTest, UnloadKeepsTheStoreMarkedLoaded) {
    record.Init();
    // After Unload the definitions are gone but the store still counts as loaded. A read therefore
    // reports an unknown variable and not a missing project, and the last check rules out the
    // other warning.
    LoquentVars::Unload();
    EXPECT_EQ(LoquentVars::GetInt("COUNT"), 0);
    EXPECT_TRUE(LoggedWarning("Dialogue doesn't contain a int variable named \"COUNT\""));
    EXPECT_FALSE(LoggedWarning("before loading its project"));
}

TEST_F(VarsTest, GlobalsSurviveASaveRoundTripAndCorruptRecordsAreRejected) {
    record.Init();
    // Both values differ from the initial 2 and "INTRO", so the checks after loading can tell a
    // restored value from a fresh one.
    LoquentVars::SetInt("COUNT", 9);
    LoquentVars::SetString("PHASE", "CRISIS");
    SDGlobalVars saved;
    record.SaveInto(saved);
    // Saving follows the order of the definitions without the decoration. Positions 1 and 2 are
    // thus PHASE and COUNT, which the damaged copy below relies on.
    EXPECT_EQ(saved.ids, (std::vector<std::string>{"FLAG", "PHASE", "COUNT", "RATE"}));
    EXPECT_EQ(saved.indexInTypeList, (std::vector<int>{0, 0, 0, 0}));

    // Without this the live values would still be 9 and "CRISIS", and the checks would pass even
    // if LoadFrom did nothing.
    record.Init(); // back to the initial values
    record.LoadFrom(saved);
    EXPECT_EQ(LoquentVars::GetInt("COUNT"), 9);
    EXPECT_EQ(LoquentVars::GetString("PHASE"), "CRISIS");

    record.Init();
    // Each change damages the copy in one way. At the end there are six ids and six types but five
    // indexes, so only the first five entries are considered. INJECTED is the fifth and is turned
    // down by name; the second RATE is sixth and never reached.
    SDGlobalVars bad = saved;
    bad.indexInTypeList[2] = 40;   // COUNT points outside intVals
    bad.types[1] = 4;              // PHASE saved as an int: not the declared type
    bad.ids.push_back("INJECTED"); // a variable the project does not define
    bad.types.push_back(3);
    bad.indexInTypeList.push_back(0);
    bad.ids.push_back("RATE"); // lists of unequal length: only the common part
    bad.types.push_back(5);
    record.LoadFrom(bad);
    // These are the initial values from the Init above, not the saved 9 and "CRISIS": a rejected
    // entry leaves the variable as it was.
    EXPECT_EQ(LoquentVars::GetInt("COUNT"), 2);
    EXPECT_EQ(LoquentVars::GetString("PHASE"), "INTRO");
    EXPECT_FALSE(LoquentVars::Exists("INJECTED"));
    EXPECT_TRUE(LoggedWarning("saved variable COUNT: index 40 is outside intVals (size 1); not restored"));
    EXPECT_TRUE(LoggedWarning("saved variable INJECTED is not in the project"));
    EXPECT_TRUE(LoggedWarning("differ in length"));
    EXPECT_TRUE(LoquentVars::GetBool("FLAG")); // the sound entries are restored
}

TEST(LocalVars, TypeChangesMoveTheIdToTheEnd) {
    // The writers return the type the variable has afterwards. $a is created as a string before
    // $b, then becomes an int: it leaves its old place and is added again at the end, which gives
    // $b, $a.
    LoquentLocalVars v;
    EXPECT_EQ(v.SetString("$a", "x"), DialogueVarType::String);
    v.SetBool("$b", true);
    EXPECT_EQ(v.SetInt("$a", 4), DialogueVarType::Int);
    EXPECT_EQ(v.ids(), (std::vector<std::string>{"$b", "$a"}));
    v.SetFloat("$f", 1.5f);
    // Unlike the string $a, a float is not turned into an int by an int write. The value is
    // converted instead, so 3 reads back as 3.0 and prints as "3".
    EXPECT_EQ(v.SetInt("$f", 3), DialogueVarType::Float); // an int written to a float stays a float
    EXPECT_FLOAT_EQ(v.GetFloat("$f"), 3.0f);
    EXPECT_EQ(v.GetString("$f"), "3");

    // Declaring a type again, or creating over it, never lists an id twice.
    v.StoreVarAs("$b", DialogueVarType::String, true);
    v.CreateVar("$b", DialogueVarType::Int, true);
    // $b goes from bool to string to int in the two calls above; an id left behind by either
    // change would be counted twice here.
    EXPECT_EQ(std::count(v.ids().begin(), v.ids().end(), "$b"), 1);
    SDLocalVars saved;
    v.SaveInto(saved);
    // The saved list must have one entry for each id, so that loading cannot bring back a
    // duplicate.
    EXPECT_EQ(saved.ids.size(), v.ids().size());
}

TEST(LocalVars, StringsAreReadAsNumbersInTheInvariantCulture) {
    LoquentLocalVars v;
    // The inputs try surrounding spaces, letter case, a sign and an exponent (2.5e1 is 25). The
    // comma in "2,5" is neither a decimal point nor skipped, so that text gives 0 and not 2.5 or
    // 25.
    v.SetString("$t", "  TRUE ");
    v.SetString("$n", " -12 ");
    v.SetString("$x", "2.5e1");
    v.SetString("$bad", "2,5");
    EXPECT_TRUE(v.GetBool("$t"));
    EXPECT_EQ(v.GetInt("$n"), -12);
    EXPECT_FLOAT_EQ(v.GetFloat("$x"), 25.0f);
    EXPECT_FLOAT_EQ(v.GetFloat("$bad"), 0.0f);
    EXPECT_EQ(v.GetValue("$missing"), "");
    // An instance built with true stores nothing: a write returns Unset and the id does not exist
    // afterwards.
    LoquentLocalVars editor(true);
    EXPECT_EQ(editor.SetInt("$a", 1), DialogueVarType::Unset);
    EXPECT_FALSE(editor.Exists("$a"));
}

TEST_F(VarsTest, LocalWarningsNameTheVariable) {
    // Uses the fixture for its log capture; the project record is not initialised, since local
    // variables do not need it.
    LoquentLocalVars v;
    v.SetString("$bad", "2,5");
    EXPECT_EQ(v.GetInt("$bad"), 0);
    EXPECT_TRUE(LoggedWarning("Var $bad is of the incorrect type (is string but is requested as int)"));
    EXPECT_FALSE(v.GetBool("$none"));
    EXPECT_TRUE(LoggedWarning(
        "Dialogue has not yet encountered a bool variable named \"$none\" :: Returning \"False\""));
    v.SetInt("$n", 1);
    // The last argument is false here, so the existing int is kept and a warning is logged. The
    // earlier test passes true and replaces the variable.
    v.CreateVar("$n", DialogueVarType::Bool, false);
    EXPECT_TRUE(LoggedWarning("Variable already exists as Int and won't be overwritten"));
}

TEST_F(VarsTest, LocalVariablesRestoreInSavedOrderAndSkipBadEntries) {
    LoquentLocalVars v;
    v.SetString("$alternative", "FIRST");
    v.SetInt("$n", 3);
    SDLocalVars saved;
    v.SaveInto(saved);
    LoquentLocalVars back;
    // A variable present only before loading. It must be gone afterwards, because LoadFrom
    // replaces the contents and does not merge.
    back.SetBool("$old", true);
    back.LoadFrom(saved);
    EXPECT_EQ(back.ids(), v.ids());
    EXPECT_EQ(back.GetValue("$alternative"), "FIRST");
    // Entry 1 is $n, and intVals holds one value, so 7 lies outside it. Only that entry is
    // skipped, and the $n from the previous load does not survive either.
    saved.indexInTypeList[1] = 7;
    back.LoadFrom(saved);
    EXPECT_EQ(back.ids(), (std::vector<std::string>{"$alternative"}));
    EXPECT_TRUE(LoggedWarning("saved variable $n: index 7 is outside intVals (size 1)"));
}

TEST(Summary, SanitizeMergesAndKeepsAChangeAndItsUndo) {
    ChangedVarsSummary s;
    // Global A goes from 1 to 2 and back to 1. The two records merge into one with the first
    // previous value and the last current value, 1 and 1, and it is kept although they are equal.
    // B never changed in its single record and is dropped.
    s.changedVars.push_back(ChangedVarsSummary::VarData("A", false, "1").SetStringValue("2"));
    s.changedVars.push_back(ChangedVarsSummary::VarData("B", true, "x").SetStringValue("x")); // unchanged
    s.changedVars.push_back(ChangedVarsSummary::VarData("A", false, "2").SetStringValue("1"));
    // The same name in local scope is a separate variable and must not merge with the global A. A
    // missing previous value is printed as [UNSET].
    s.changedVars.push_back(ChangedVarsSummary::VarData("A", true, std::nullopt).SetStringValue("5"));
    s.Sanitize();
    ASSERT_EQ(s.changedVars.size(), 2u);
    EXPECT_EQ(s.changedVars[0].prevStringValue, "1");
    EXPECT_EQ(s.changedVars[0].stringValue, "1");
    EXPECT_TRUE(s.hasChangedGlobalVars());
    EXPECT_EQ(s.ToString(),
              "   ● <color=#bbbbbb>A</color> [GLOBAL] prev/current value: 1 / <color=#999999>1</color>\n"
              "   ● <color=#bbbbbb>A</color> [LOCAL] prev/current value: [UNSET] / <color=#999999>5</color>");
}

TEST_F(VarsTest, SpecialVariablesReadTheNodeAndItsSpeaker) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    auto talk =
        FileManager::GetLoadedDialogueByGuid(*FileManager::DialogueNameToDialogueGuid("Morning Talk"));
    const DialogueNode* hi = talk->GetNodeByCustomId("GREETING");
    // The count can be set through a const node: it is visit state, not part of the dialogue's
    // contents.
    hi->SetCount(3);
    EXPECT_EQ(LoquentSpecialVars::GetInt(hi, "$count$", false), 3);
    // With the last argument true the count reads one lower, 2 for a stored 3.
    EXPECT_EQ(LoquentSpecialVars::GetInt(hi, "$count$", true), 2);
    EXPECT_EQ(LoquentSpecialVars::GetString(hi, "$gender$", false), "Female");
    EXPECT_EQ(LoquentSpecialVars::GetInt(hi, "$gender$", true), 1);
    EXPECT_EQ(LoquentSpecialVars::GetType("$gender$", true), DialogueVarType::Int);
    EXPECT_EQ(LoquentSpecialVars::GetString(hi, "$name$", false), "DERA");
    const DialogueNode* item = talk->GetNodeByCustomId("WHEELS"); // no speaker
    // The two empty cases differ: a node without a speaker gives an empty name, while no node at
    // all gives no value. Neither logs a warning about a missing actor.
    EXPECT_EQ(LoquentSpecialVars::GetString(item, "$name$", false), "");
    EXPECT_EQ(LoquentSpecialVars::GetString(nullptr, "$name$", false), std::nullopt);
    EXPECT_EQ(LoquentSpecialVars::GetInt(nullptr, "$count$", false), 0);
    EXPECT_FALSE(LoggedWarning("No actor exists"));
}

TEST_F(VarsTest, VariableReferencesSetAndCompare) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    // The GUID is looked up from the loaded project by id, so the test does not depend on how the
    // assets number their variables. The assignment is then read back through LoqVar to show that
    // both reach the same global.
    DialogueVarReference set(DialogueVarReference::VarMode::Set);
    set.guid = LoquentVars::ById("VIDO_HAS_CAT")->guid;
    set.boolVal = true;
    set.AssignStoredValue();
    EXPECT_TRUE(LoqVar::VIDO_HAS_CAT);
    DialogueVarReference cmp(DialogueVarReference::VarMode::Compare);
    cmp.guid = set.guid;
    cmp.operatorType = DialogueVarReference::OperatorType::Unequal;
    // The comparison reads the live value, true from the assignment above, against this stored
    // one: true is unequal to false, so it holds.
    cmp.boolVal = false;
    EXPECT_TRUE(cmp.EvaluateComparison());
    cmp.operatorType = DialogueVarReference::OperatorType::Greater;
    EXPECT_FALSE(cmp.EvaluateComparison()); // bools compare only for (in)equality
    // The GUID matches no variable, so the comparison gives false and logs an error.
    DialogueVarReference lost;
    lost.guid = "nope";
    EXPECT_FALSE(lost.EvaluateComparison());
    EXPECT_TRUE(LoggedError("Global DialogueVar could not be found"));
}

TEST(Text, FloatsUseTheGeneralFormatWithSevenDigits) {
    // One third shows the limit of seven digits, and 12345678 has eight, so it is rounded and
    // written with an exponent. Exponents have at least two digits, as in 1E-05, and negative zero
    // loses its sign.
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c :
         {Case{1.0f / 3, "0.3333333"}, Case{1e-5f, "1E-05"}, Case{2.5f, "2.5"}, Case{3.0f, "3"},
          Case{-3.4028235e38f, "-3.402823E+38"}, Case{12345678.0f, "1.234568E+07"}, Case{-0.0f, "0"}})
        EXPECT_EQ(Text::FormatFloat(c.value), c.text) << c.text;
    // The bytes are UTF-8 for a no-break space and an ideographic space, so trimming has to
    // recognise whole characters and not only ASCII blanks.
    EXPECT_EQ(Text::Trim("\xC2\xA0 x \xE3\x80\x80"), "x");
    // Too large for a 32-bit int: the result is no value, not a clamped or wrapped number.
    EXPECT_FALSE(Text::ParseInt("99999999999"));
    EXPECT_EQ(Text::ParseInt(" +7 "), 7);
}

} // namespace
