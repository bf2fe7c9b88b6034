// The dialogue engine's save file: what it holds and in which form, save and restore, damaged
// files that must change nothing, refusals, atomic and paired writes, and the file operations.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "DialogueFixture.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/FileManager.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/Loqlogger.h"
#include "dialogue/LoquentData.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/save/LoquentSaveManager.h"
#include "dialogue/save/SaveData.h"
#include "engine/Files.h"

using namespace KX::Loquent;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Save = LoquentSaveManager;
using Nodes = LocalDataStore::NodeLocalData;

namespace {

// Guids of demo dialogues and of a node inside kChoices. They have to match the data that LoadDemo
// reads, because the helpers below dereference GetLoadedDialogueByGuid without testing for null.
constexpr std::string_view kLabels = "db82bd78-7ea3-5a9e-9fa4-066b6a926e20";
constexpr std::string_view kChoices = "8f3c26c3-32b8-5c45-9f9e-94bb32525c1d";
constexpr std::string_view kChoiceNode = "2a21065e-71f8-58cb-abfb-dab97cd34993";

// Gives a test its own save folder and two contrasting states. The usual course is MakeStateA,
// save, MakeStateB, load, then a comparison of State() with the text taken before the save.
// MakeStateA and MakeStateB need LoadDemo to have succeeded first.
class SaveTest : public Testing::DialogueTest {
  protected:
    void SetUp() override {
        DialogueTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name plus process id keeps tests that run in parallel processes out of each other's
        // folder. A parameterized test has a slash in its name, so for those the path is nested
        // and has to be made with create_directories.
        folder_ = fs::temp_directory_path() /
                  (std::string("skatefable-saves-") + info->name() + "-" + std::to_string(::getpid()));
        // Clears what a crashed run with the same process id may have left. The folder is not
        // created here, so tests that write files directly must create it, while those that go
        // through Save::Save rely on the engine to do it.
        fs::remove_all(folder_);
        Engine::Files::SetPersistentDataPath(folder_);
    }
    void TearDown() override {
        // The persistent path is process-wide state, so it is reset before the folder disappears
        // and before the base fixture tears down.
        Engine::Files::SetPersistentDataPath({});
        fs::remove_all(folder_);
        DialogueTest::TearDown();
    }

    // A state that touches every part of the file.
    static void MakeStateA() {
        // The quotes check JSON escaping, and the values 0.1f, one third and 1e-7f below have no
        // exact binary form, so a careless float format would change them on the way through the
        // file.
        LoquentVars::SetString("MATCH_TITLE", "Final \"bout\"");
        LoquentVars::SetInt("MATCH_NUMBER", -7);
        LoquentVars::SetBool("DEBUG_FOLLOW_SHORTCUTS", true);
        LoquentVars::SetFloat("BARK_DELAY", 0.1f);
        LoquentVars::SetFloat("QUEST_PRIORITY", 1.0f / 3.0f);
        LoquentLocalVars& locals = FileManager::GetLoadedDialogueByGuid(kLabels)->localVars();
        locals.SetString("$mood", "calm");
        locals.SetFloat("$ratio", 1e-7f);
        locals.SetBool("$seen", true);
        locals.SetInt("$times", 4);
        Nodes::SetCount(kChoices, kChoiceNode, 2);
        // Index 2 is selected before index 0, so the last selected one is 0 although it is not the
        // highest. A restore that sorted the selections by index would report 2 instead.
        Nodes::SetSelectedState(kChoices, kChoiceNode, 2, true);
        Nodes::SetSelectedState(kChoices, kChoiceNode, 0, true);
        Nodes::SetSelectedState(kLabels, "497ab82c-fc23-5457-bb24-61b5faaec5ba", 1,
                                true); // selection without a count
    }
    // Moves away from state A so that a later match with A must come from the load. Locals of
    // kLabels are emptied, kChoices gains a variable A lacks, and the node count goes from 2 to 5.
    // QUEST_PRIORITY and the selection on the kLabels node are left as they were.
    static void MakeStateB() {
        LoquentVars::SetString("MATCH_TITLE", "");
        LoquentVars::SetInt("MATCH_NUMBER", 1);
        LoquentVars::SetBool("DEBUG_FOLLOW_SHORTCUTS", false);
        LoquentVars::SetFloat("BARK_DELAY", 9.0f);
        FileManager::GetLoadedDialogueByGuid(kLabels)->localVars().Clear();
        FileManager::GetLoadedDialogueByGuid(kChoices)->localVars().SetInt("$other", 1);
        Nodes::SetCount(kChoices, kChoiceNode, 5);
        Nodes::ResetAllSelectedStatesForNode(kChoices, kChoiceNode);
    }
    // The whole engine state as one text, so a single string comparison covers globals, locals and
    // node data. It rests on the writer giving equal text for equal state. Without a project it
    // yields a fixed marker, which would compare equal to itself, hence the ASSERT on LoadDemo in
    // the tests that use it.
    static std::string State() { return Save::SaveToString().value_or("<no project>"); }
    // Builds the file name by hand instead of asking GetDataFilePath, so a change of the naming
    // scheme shows up as a failure rather than being followed silently.
    fs::path FileOf(std::string_view id) const { return folder_ / ("loquent_" + std::string(id) + ".sav"); }

    fs::path folder_;
};

TEST_F(SaveTest, SaveChangeRestoreGivesTheSavedState) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    MakeStateA();
    const std::string a = State();
    ASSERT_TRUE(Save::Save("Skatefable.Loquent"));
    EXPECT_TRUE(Save::HasSaveData("Skatefable.Loquent"));
    EXPECT_TRUE(Save::HasAnySaveData());
    const std::string bytes = ReadText(FileOf("Skatefable.Loquent"));
    // The file is the UTF-8 byte order mark, three bytes, followed by exactly the text
    // SaveToString gives. Other tests skip the mark with substr(3).
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.substr(3), a);

    MakeStateB();
    // Guards the test itself: if B happened to equal A, the comparison after the load would pass
    // without anything being restored.
    ASSERT_NE(State(), a);
    LoquentLoadResult r = Save::Load("Skatefable.Loquent");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(State(), a);
    EXPECT_EQ(LoquentVars::GetString("MATCH_TITLE"), "Final \"bout\"");
    EXPECT_EQ(LoquentVars::GetInt("MATCH_NUMBER"), -7);
    EXPECT_TRUE(LoquentVars::GetBool("DEBUG_FOLLOW_SHORTCUTS"));
    EXPECT_EQ(LoquentVars::GetFloat("BARK_DELAY"), 0.1f);
    EXPECT_EQ(LoquentVars::GetFloat("QUEST_PRIORITY"), 1.0f / 3.0f);
    const LoquentLocalVars& locals = FileManager::GetLoadedDialogueByGuid(kLabels)->localVars();
    EXPECT_EQ(locals.GetFloat("$ratio"), 1e-7f);
    EXPECT_EQ(locals.GetInt("$times"), 4);
    // Loading replaces a dialogue's locals and does not merge them. "$other" was set after the
    // save and is absent from the file, so it must be gone.
    EXPECT_FALSE(FileManager::GetLoadedDialogueByGuid(kChoices)->localVars().Exists("$other"));
    EXPECT_EQ(Nodes::GetCount(kChoices, kChoiceNode), 2);
    EXPECT_EQ(Nodes::GetLastSelectedState(kChoices, kChoiceNode), 0);
    // Save was called without a position, and that comes back as two empty guids rather than as an
    // error.
    EXPECT_TRUE(r.dialogueGuid.empty());
    EXPECT_TRUE(r.nodeGuid.empty());
    EXPECT_FALSE(LoggedWarning(""));
    EXPECT_FALSE(LoggedError(""));
}

TEST_F(SaveTest, APositionIsHandedBack) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    // The position is stored as given and returned in the result for the caller to act on; the
    // test expects nothing else of it.
    ASSERT_TRUE(Save::Save("pos", kChoices, kChoiceNode));
    LoquentLoadResult r = Save::Load("pos");
    ASSERT_TRUE(r);
    EXPECT_EQ(r.dialogueGuid, kChoices);
    EXPECT_EQ(r.nodeGuid, kChoiceNode);
}

TEST_F(SaveTest, ASaveRightAfterTheLoadHoldsEveryVariableAndOneEmptyRecordPerDialogue) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    // Json is the ordered variant, so items() walks the keys in file order and the comparison
    // below checks their order as well as their names.
    const Json root = Json::parse(*Save::SaveToString());
    std::vector<std::string> keys;
    for (auto& [k, v] : root.items())
        keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"dialogueGuid", "nodeGuid", "globalVars", "dialoguesLocalData"}));
    EXPECT_EQ(root["dialogueGuid"], "");
    EXPECT_EQ(root["globalVars"]["ids"].size(), LoquentManager::currVars()->globalVars.size());
    // A dialogue with no locals and no visited nodes still gets a record, so the count equals that
    // of the loaded dialogues. ASSERT stops the test before the loop would check the wrong set.
    ASSERT_EQ(root["dialoguesLocalData"].size(), FileManager::LoadedDialogues().size());
    for (const auto& d : root["dialoguesLocalData"]) {
        EXPECT_TRUE(d["vars"]["ids"].empty());
        EXPECT_TRUE(d["nodesData"]["nodesGuids"].empty());
    }
}

// The form of the file, on a record built by hand: key order, empty lists for absent parts,
// floats in their shortest form.
TEST(SaveFileForm, Golden) {
    SaveData data;
    data.globalVars.ids = {"S", "I", "B", "F"};
    // The type codes 2, 3, 4 and 5 stand for bool, string, int and float. A variable's value is
    // found by its position k: types[k] picks the list and indexInTypeList[k] the place in it.
    // With one value per list, the four indexes here are all 0.
    data.globalVars.types = {3, 4, 2, 5};
    data.globalVars.indexInTypeList = {0, 0, 0, 0};
    data.globalVars.stringVals = {"x"};
    data.globalVars.intVals = {3};
    data.globalVars.boolVals = {false};
    data.globalVars.floatVals = {0.1f};
    SDDialogueLocalData d;
    d.dialogueGuid = "d";
    d.nodesData.emplace();
    d.nodesData->nodesGuids = {"a", "b"};
    // nodesGuids and nodeData are parallel as well, so "a" has count 2 and no selection list,
    // while "b" has count 0 and text 1 selected. The missing list of "a" must be written as an
    // empty one.
    d.nodesData->nodeData = {{2, std::nullopt}, {0, std::vector<TextSelectedState>{{1, true}}}};
    data.dialoguesLocalData.push_back(d);
    data.dialoguesLocalData.push_back({}); // a record with nothing in it
    // Neither record has vars set, so this same run of seven empty lists is expected twice in the
    // text below.
    const std::string vars0 =
        R"("ids":[],"types":[],"indexInTypeList":[],"boolVals":[],"stringVals":[],"intVals":[],"floatVals":[])";
    EXPECT_EQ(
        SaveFile::Write(data, false),
        R"({"dialogueGuid":"","nodeGuid":"","globalVars":{"ids":["S","I","B","F"],"types":[3,4,2,5],)"
        R"("indexInTypeList":[0,0,0,0],"boolVals":[false],"stringVals":["x"],"intVals":[3],"floatVals":[0.1]},)"
        R"("dialoguesLocalData":[{"dialogueGuid":"d","vars":{)" +
            vars0 +
            R"(},"nodesData":{"nodesGuids":["a","b"],"nodeData":[{"count":2,"textsSelectedStates":[]},)"
            R"({"count":0,"textsSelectedStates":[{"txtIndex":1,"selected":true}]}]}},)"
            R"({"dialogueGuid":"","vars":{)" +
            vars0 + R"(},"nodesData":{"nodesGuids":[],"nodeData":[]}}]})");
    const std::string pretty = SaveFile::Write(data, true);
    EXPECT_NE(pretty.find("\n  \"globalVars\": {\n    \"ids\": ["), std::string::npos) << pretty;
    std::string error;
    auto a = SaveFile::Read(SaveFile::Write(data, false), error);
    // White space around the document is accepted, as it is between the tokens of the indented
    // form.
    auto b = SaveFile::Read("\n  " + pretty + "\n", error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_EQ(SaveFile::Write(*a, false), SaveFile::Write(*b, false));
    // Reading turns absent parts into empty ones, so the records themselves may differ from data.
    // The written text is what has to stay the same after a round trip.
    EXPECT_EQ(SaveFile::Write(*a, false), SaveFile::Write(data, false));
}

TEST(SaveFileForm, FloatsReadBackExactlyAndNonFiniteOnesAreClamped) {
    // Picks the edges of float: the largest values of both signs, the smallest denormal, negative
    // zero, and 16777217, which is 2^24 + 1 and already rounds to 16777216 as a float.
    const float values[] = {0.1f,    1.0f / 3.0f, 1e-7f,
                            FLT_MAX, -FLT_MAX,    std::numeric_limits<float>::denorm_min(),
                            -0.0f,   16777217.0f, 123456.789f};
    SaveData data;
    for (float f : values) {
        data.globalVars.ids.push_back("F" + std::to_string(data.globalVars.ids.size()));
        data.globalVars.types.push_back(5);
        // Taken before the push_back below, so the size is the index the new value will get: 0 for
        // the first, 8 for the ninth.
        data.globalVars.indexInTypeList.push_back(static_cast<int>(data.globalVars.floatVals.size()));
        data.globalVars.floatVals.push_back(f);
    }
    std::string error;
    auto back = SaveFile::Read(SaveFile::Write(data, false), error);
    ASSERT_TRUE(back) << error;
    for (std::size_t k = 0; k < std::size(values); ++k) {
        // Compares bits because -0.0f == 0.0f holds, and a lost sign would pass an ordinary
        // comparison.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->globalVars.floatVals[k]),
                  std::bit_cast<std::uint32_t>(values[k]))
            << k;
    }
    // The shortest text that reads back to the same float is written, so 0.1f appears as 0.1 and
    // not as the longer decimal of its double value.
    EXPECT_NE(SaveFile::Write(data, false).find("[0.1,"), std::string::npos);

    SaveData odd;
    odd.globalVars.ids = {"INF", "NAN"};
    odd.globalVars.types = {5, 5};
    odd.globalVars.indexInTypeList = {0, 1};
    // JSON has no notation for infinity or NaN, so the writer substitutes finite values: minus
    // infinity becomes -FLT_MAX and NaN becomes 0. The optional third argument collects the names
    // of the variables changed this way, in order.
    odd.globalVars.floatVals = {-std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN()};
    std::vector<std::string> clamped;
    auto oddBack = SaveFile::Read(SaveFile::Write(odd, false, &clamped), error);
    ASSERT_TRUE(oddBack) << error;
    EXPECT_EQ(oddBack->globalVars.floatVals, (std::vector<float>{-FLT_MAX, 0.0f}));
    EXPECT_EQ(clamped, (std::vector<std::string>{"INF", "NAN"}));
}

TEST_F(SaveTest, PrettyAndMinifiedFilesLoadAlike) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    MakeStateA();
    const std::string a = State();
    LoquentData::I()->options.saveFileMode = SaveFileMode::PrettyPrint;
    ASSERT_TRUE(Save::Save("pretty"));
    // Switched back before the final State(), so that its text is comparable with the one taken
    // before the option changed. Load is not told which form the file has.
    LoquentData::I()->options.saveFileMode = SaveFileMode::Minified;
    const std::string pretty = ReadText(FileOf("pretty"));
    // The minified form has no line breaks between tokens, so a high count shows that the option
    // really reached the writer.
    EXPECT_GT(std::count(pretty.begin(), pretty.end(), '\n'), 100);
    MakeStateB();
    ASSERT_TRUE(Save::Load("pretty"));
    EXPECT_EQ(State(), a);
}

TEST_F(SaveTest, WithoutLocalDataTheGlobalsStillGoBothWays) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    MakeStateA();
    // The last argument leaves out local data. The key dialoguesLocalData stays in the file with
    // an empty list, since a missing key would make the file malformed.
    ASSERT_TRUE(Save::Save("globals", {}, {}, false));
    const Json root = Json::parse(ReadText(FileOf("globals")).substr(3));
    EXPECT_FALSE(root["globalVars"]["ids"].empty()) << "a save without local data keeps the story variables";
    EXPECT_TRUE(root["dialoguesLocalData"].empty());

    ASSERT_TRUE(Save::Save("all"));
    MakeStateB();
    // The file does hold local data this time, but the load is told to ignore it. Locals are then
    // reset, not kept: the node count ends at 0, neither the 2 from the file nor the 5 from state
    // B, and both "$other" and "$mood" are gone.
    ASSERT_TRUE(Save::Load("all", false));
    EXPECT_EQ(LoquentVars::GetString("MATCH_TITLE"), "Final \"bout\"");
    EXPECT_EQ(Nodes::GetCount(kChoices, kChoiceNode), 0);
    EXPECT_FALSE(FileManager::GetLoadedDialogueByGuid(kChoices)->localVars().Exists("$other"));
    EXPECT_FALSE(FileManager::GetLoadedDialogueByGuid(kLabels)->localVars().Exists("$mood"));
}

TEST_F(SaveTest, OnlyVariablesTheProjectDefinesComeBackWithTheirDeclaredType) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    MakeStateA();
    Json root = Json::parse(*Save::SaveToString());
    auto& g = root["globalVars"];
    // A variable removed from the project since the save, one whose type changed, and a local
    // record of a dialogue the project no longer has.
    g["ids"].push_back("NOT_IN_THE_PROJECT");
    g["types"].push_back(3);
    // Index 0 is valid because MATCH_TITLE already put a string in stringVals. The entry therefore
    // passes the range check and is rejected for its unknown name, not as damage.
    g["indexInTypeList"].push_back(0);
    for (std::size_t k = 0; k < g["ids"].size(); ++k)
        if (g["ids"][k] == "MATCH_NUMBER") {
            // Turns the saved int into a string entry with a valid index, so the file stays well
            // formed and just the type disagrees with the declaration.
            g["types"][k] = 3;
            g["indexInTypeList"][k] = 0;
        }
    // A variable added to the project after the save is not in the file at all.
    for (std::size_t k = 0; k < g["ids"].size(); ++k)
        if (g["ids"][k] == "BARK_DELAY") g["ids"][k] = "BARK_DELAY_OLD_NAME";
    Json stranger = root["dialoguesLocalData"][0];
    stranger["dialogueGuid"] = "00000000-0000-4000-8000-000000000000";
    root["dialoguesLocalData"].push_back(stranger);
    MakeStateB();
    ASSERT_TRUE(Save::LoadFromString(root.dump()));
    EXPECT_EQ(LoquentVars::GetType("NOT_IN_THE_PROJECT"), DialogueVarType::Unset);
    // Variables that could not be restored keep the value they had before the load, here 1 and 9.0
    // from state B, and are not set to a default. The load as a whole still succeeds and
    // MATCH_TITLE comes back.
    EXPECT_EQ(LoquentVars::GetInt("MATCH_NUMBER"), 1);
    EXPECT_EQ(LoquentVars::GetFloat("BARK_DELAY"), 9.0f);
    EXPECT_EQ(LoquentVars::GetString("MATCH_TITLE"), "Final \"bout\"");
    EXPECT_FALSE(LocalDataStore::LocalVars::Find("00000000-0000-4000-8000-000000000000"));
    EXPECT_TRUE(LoggedWarning("NOT_IN_THE_PROJECT"));
    EXPECT_TRUE(LoggedWarning("MATCH_NUMBER"));
    EXPECT_TRUE(LoggedWarning("00000000-0000-4000-8000-000000000000"));
}

// A hand-edited or foreign save with entries the project does not know by the hundred thousand: a
// few warnings and a count, and what the project knows still comes back.
TEST_F(SaveTest, ManyUnknownEntriesGiveAFewWarningsAndACount) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    MakeStateA();
    Json root = Json::parse(*Save::SaveToString());
    Json stranger = root["dialoguesLocalData"][0];
    for (int k = 0; k < 1000; ++k) {
        stranger["dialogueGuid"] = "unknown-dialogue-" + std::to_string(k);
        root["dialoguesLocalData"].push_back(stranger);
    }
    std::string text = root.dump();
    // The unknown variables go in as text: the first "ids" list is the globals'.
    constexpr int kUnknown = 100000;
    std::string ids, types, indexes;
    for (int k = 0; k < kUnknown; ++k) {
        ids += "\"UNKNOWN_" + std::to_string(k) + "\",";
        types += "3,";
        indexes += "0,";
    }
    // The text goes in right after the opening bracket, with a trailing comma that is valid
    // because the real entries follow. All three lists get the same number of items at the front,
    // so the real entries shift together and remain aligned.
    for (auto [key, items] :
         {std::pair{"\"ids\":[", &ids}, {"\"types\":[", &types}, {"\"indexInTypeList\":[", &indexes}}) {
        const auto at = text.find(key) + std::strlen(key);
        text.insert(at, *items);
    }
    MakeStateB();
    // Drops messages from the setup so that the limit below counts the load alone. Two groups of
    // five warnings, each with a summary line, make 12, which is under 20.
    logs.clear();
    ASSERT_TRUE(Save::LoadFromString(text));
    EXPECT_EQ(LoquentVars::GetInt("MATCH_NUMBER"), -7);
    EXPECT_LT(logs.size(), 20u);
    EXPECT_EQ(CountLogged("saved variable UNKNOWN_"), 5);
    EXPECT_TRUE(LoggedWarning(
        fmt::format("{} more warnings like these were not shown ({} in all)", kUnknown - 5, kUnknown)));
    // The limit applies to each kind of warning separately: dialogues get their own five, and
    // their summary counts 1000 - 5 = 995, even though the variables have used up theirs.
    EXPECT_EQ(CountLogged("local data of dialogue unknown-dialogue-"), 5);
    EXPECT_TRUE(LoggedWarning("995 more warnings like these were not shown (1000 in all)"));
}

// ---- damaged files

struct Damage {
    const char* name;
    std::function<void(Json&)> edit; // on a good file; or
    std::function<std::string(const std::string&)> text;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name on failure instead
// of the raw bytes of the struct. It has to stay in the same namespace as Damage.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// Returns a reference into root, so edits through it change the document. If no record has nodes
// it falls back to the first one, and the edit then touches a record with empty lists.
Json& FirstRecordWithNodes(Json& root) {
    for (auto& d : root["dialoguesLocalData"])
        if (!d["nodesData"]["nodeData"].empty()) return d;
    return root["dialoguesLocalData"][0];
}
// In state A just the kLabels dialogue has locals, so the search ends at its record.
Json& FirstRecordWithVars(Json& root) {
    for (auto& d : root["dialoguesLocalData"])
        if (!d["vars"]["ids"].empty()) return d;
    return root["dialoguesLocalData"][0];
}
// Position of the first variable with the given type code, or 0 if there is none, which callers
// cannot tell from a match at 0.
std::size_t FirstOfType(const Json& vars, int type) {
    for (std::size_t k = 0; k < vars["types"].size(); ++k)
        if (vars["types"][k] == type) return k;
    return 0;
}

class DamagedSaveTest : public SaveTest, public ::testing::WithParamInterface<Damage> {};

// The file is made from state A while state B is in memory, so even a partly applied restore would
// show as a difference from before. A load must therefore check the entire text before it changes
// the first variable.
TEST_P(DamagedSaveTest, IsReportedAndChangesNothing) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    MakeStateA();
    std::string text = *Save::SaveToString();
    const Damage& damage = GetParam();
    if (damage.edit) {
        Json root = Json::parse(text);
        damage.edit(root);
        text = root.dump();
    } else {
        text = damage.text(text);
    }
    // Nothing has been saved through the engine in this test, so the folder does not exist yet.
    fs::create_directories(folder_);
    WriteText(FileOf("broken"), text);
    MakeStateB();
    const std::string before = State();
    LoquentLoadResult r = Save::Load("broken");
    EXPECT_EQ(r.status, LoquentLoadStatus::Malformed) << LoquentLoadStatusName(r.status) << " " << r.error;
    EXPECT_FALSE(r);
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(LoggedError("loquent_broken.sav is not a usable save"));
    // The same text through the other entry point.
    EXPECT_EQ(Save::LoadFromString(text).status, LoquentLoadStatus::Malformed);
    EXPECT_EQ(State(), before);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits. The number cases sit just past a limit: 10000000000 is above the largest 32-bit int,
// 2147483647, and 1e39 fits a double but exceeds FLT_MAX, about 3.4e38, so the range has to be
// checked before narrowing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSaveTest,
    ::testing::Values(
        Damage{"NotJson", nullptr, [](const std::string&) { return std::string("not a save"); }},
        Damage{"Empty", nullptr, [](const std::string&) { return std::string(); }},
        Damage{"CutShort", nullptr, [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        Damage{"CutAtTheLastBrace", nullptr,
               [](const std::string& good) { return good.substr(0, good.size() - 1); }},
        Damage{"NotUtf8", nullptr,
               [](const std::string& good) {
                   std::string s = good;
                   // "calm" is the value of "$mood" in state A. The bytes FF and FE never occur in
                   // UTF-8, and the replacement has the same length, so the JSON structure around
                   // it is intact and the encoding alone is wrong.
                   s.replace(s.find("calm"), 4, "c\xFF\xFEm");
                   return s;
               }},
        Damage{"ARootList", [](Json& j) { j = Json::array({j}); }},
        Damage{"MissingKey", [](Json& j) { j.erase("nodeGuid"); }},
        Damage{"MissingList", [](Json& j) { j["globalVars"].erase("floatVals"); }},
        Damage{"IndexOutsideItsList", [](Json& j) { j["globalVars"]["indexInTypeList"][0] = 100000; }},
        Damage{"NegativeIndex",
               [](Json& j) { j["globalVars"]["indexInTypeList"][FirstOfType(j["globalVars"], 4)] = -1; }},
        Damage{"ParallelListsDiffer",
               [](Json& j) { j["globalVars"]["types"].erase(j["globalVars"]["types"].size() - 1); }},
        Damage{"NodeListsDiffer",
               [](Json& j) { FirstRecordWithNodes(j)["nodesData"]["nodesGuids"].push_back("x"); }},
        // Damage late in the file: the globals before it are not restored either.
        Damage{"LocalIndexOutsideItsList",
               [](Json& j) { FirstRecordWithVars(j)["vars"]["indexInTypeList"][0] = 9; }},
        Damage{"TextForANumber", [](Json& j) { j["globalVars"]["types"][0] = "3"; }},
        Damage{"NumberTooBigForAnInt", [](Json& j) { j["globalVars"]["intVals"][0] = 10000000000LL; }},
        Damage{"FractionForAnInt", [](Json& j) { j["globalVars"]["intVals"][0] = 2.5; }},
        Damage{"NumberTooBigForAFloat", [](Json& j) { j["globalVars"]["floatVals"][0] = 1e39; }},
        Damage{"NumberForABool", [](Json& j) { j["globalVars"]["boolVals"][0] = 1; }},
        Damage{"NegativeCount",
               [](Json& j) { FirstRecordWithNodes(j)["nodesData"]["nodeData"][0]["count"] = -2; }},
        Damage{"NegativeTextIndex",
               [](Json& j) {
                   // Replaces the whole list with one entry that is correct except for its index
                   // of -1, so no other check can be the one that fails.
                   FirstRecordWithNodes(j)["nodesData"]["nodeData"][0]["textsSelectedStates"] =
                       Json::parse(R"([{"txtIndex":-1,"selected":true}])");
               }},
        Damage{"RecordForAList", [](Json& j) { j["dialoguesLocalData"] = Json::object(); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SaveFileForm, ErrorsSayWhere) {
    std::string error;
    EXPECT_FALSE(SaveFile::Read(
        R"({"dialogueGuid":"","nodeGuid":"","globalVars":{"ids":["A"],"types":[4],"indexInTypeList":[3],)"
        R"("boolVals":[],"stringVals":[],"intVals":[1,2],"floatVals":[]},"dialoguesLocalData":[]})",
        error));
    // The message gives the path to the entry, the bad value, the variable it belongs to and the
    // list with its size. Index 3 is outside because intVals holds two values and ends at index 1.
    EXPECT_EQ(error, "globalVars.indexInTypeList[0]: 3 (of A) is outside intVals (size 2)");
    // A type outside 2 to 5 holds no value: its index is not checked, and the entry is skipped later.
    EXPECT_TRUE(SaveFile::Read(
        R"({"dialogueGuid":"","nodeGuid":"","globalVars":{"ids":["A"],"types":[6],"indexInTypeList":[3],)"
        R"("boolVals":[],"stringVals":[],"intVals":[],"floatVals":[]},"dialoguesLocalData":[]})",
        error));
}

// ---- refusals

TEST_F(SaveTest, NothingIsSavedOrRestoredWithoutAProject) {
    // LoadDemo is deliberately not called in this test, so the engine has no project.
    EXPECT_FALSE(Save::Save("x"));
    EXPECT_TRUE(LoggedWarning("No project is open, save/load methods won't work"));
    EXPECT_FALSE(Save::SaveToBytes());
    // The project is checked before anything else: "x" has no file and "{}" lacks the required
    // keys, yet both report NoProject rather than NoSaveData or Malformed.
    EXPECT_EQ(Save::Load("x").status, LoquentLoadStatus::NoProject);
    EXPECT_EQ(Save::LoadFromString("{}").status, LoquentLoadStatus::NoProject);
    EXPECT_FALSE(fs::exists(FileOf("x")));
}

TEST_F(SaveTest, AMissingFileIsToldApartFromARestore) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    MakeStateA();
    const std::string a = State();
    LoquentLoadResult r = Save::Load("nope");
    EXPECT_EQ(r.status, LoquentLoadStatus::NoSaveData);
    // The result converts to false for a missing file too, so a caller that wants to treat a first
    // start differently from a damaged save has to look at status.
    EXPECT_FALSE(r);
    EXPECT_TRUE(LoggedWarning("No save data found for the given id: \"nope\""));
    EXPECT_EQ(State(), a);
}

TEST_F(SaveTest, IdsThatCannotNameAFileAreRefused) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    // Covers path separators of both kinds, a drive prefix, a control character and wildcards. The
    // names are refused on every platform, so a save id that works on one works on the others.
    for (std::string_view id : {"../escape", "a/b", "a\\b", "C:x", "line\nbreak", "*", "a?"}) {
        EXPECT_FALSE(Save::GetDataFilePath(id)) << id;
        EXPECT_FALSE(Save::Save(id)) << id;
        // Load has a status of its own for this, while the other operations answer with false or
        // an empty path.
        EXPECT_EQ(Save::Load(id).status, LoquentLoadStatus::InvalidId) << id;
        EXPECT_FALSE(Save::DeleteSaveData(id)) << id;
        EXPECT_FALSE(Save::HasSaveData(id)) << id;
    }
    // The folder may not exist at all, since a refused save need not create it; is_empty would
    // throw on a missing folder, so exists is asked first.
    EXPECT_TRUE(!fs::exists(folder_) || fs::is_empty(folder_));
    // The game's ids, and the empty one.
    EXPECT_EQ(Save::GetDataFilePath("Skatefable3.Loquent")->filename(), "loquent_Skatefable3.Loquent.sav");
    EXPECT_EQ(Save::GetDataFilePath("")->filename(), "loquent_.sav");
    EXPECT_EQ(Save::GetDataDirectoryPath(true), folder_.generic_string() + "/");
}

// A project whose load failed is named nowhere, so a save then cannot replace a good file with
// one that has no variables in it.
TEST_F(SaveTest, AFailedProjectLoadCannotOverwriteAGoodSave) {
    // Works on a copy because vars.txt is overwritten below, and the shared assets must stay
    // usable for other tests.
    const fs::path root = CopyAssets();
    ASSERT_TRUE(LoadDemo().Succeeded());
    MakeStateA();
    ASSERT_TRUE(Save::Save("main"));
    const std::string good = ReadText(FileOf("main"));
    // The first project has to be closed, otherwise the refusals below could not be put down to
    // the failed load.
    LoquentManager::UnloadProject();
    WriteText(root / "dialogue/vars.txt", "{ broken");
    EXPECT_FALSE(LoadDemo().Succeeded());
    EXPECT_FALSE(Save::Save("main"));
    // The file for "main" exists and is intact, so NoProject shows that the refusal comes from the
    // missing project.
    EXPECT_EQ(Save::Load("main").status, LoquentLoadStatus::NoProject);
    EXPECT_EQ(ReadText(FileOf("main")), good);
}

// ---- writes

TEST_F(SaveTest, AnInterruptedWriteKeepsTheEarlierFile) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    MakeStateA();
    const std::string a = State();
    ASSERT_TRUE(Save::Save("main"));
    MakeStateB();
    // Makes the write fail once the temporary file is there but before it takes the place of the
    // real one. State B is in memory by now, so finding A after the load proves the old file was
    // kept.
    Engine::Files::SetWriteFaultForTests(Engine::Files::WriteStage::TempWritten);
    EXPECT_FALSE(Save::Save("main"));
    EXPECT_TRUE(LoggedError("was not written"));
    ASSERT_TRUE(Save::Load("main"));
    EXPECT_EQ(State(), a);
}

TEST_F(SaveTest, TheBytesCanBeCommittedTogetherWithTheGamesFile) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    MakeStateA();
    const std::string a = State();
    // SaveToBytes hands over the file content without writing it, which lets the caller commit it
    // together with another file. Like SaveToString it is empty when no project is open.
    const std::optional<Engine::Files::Bytes> bytes = Save::SaveToBytes();
    ASSERT_TRUE(bytes);
    const std::string game = R"({"format":1,"keys":{}})";
    const Engine::Files::Bytes gameBytes(game.begin(), game.end());
    fs::create_directories(folder_ / "SAVES");
    ASSERT_TRUE(Engine::Files::WritePairAtomically({folder_ / "SAVES" / "Sfable.es3", gameBytes},
                                                   {*Save::GetDataFilePath("Skatefable.Loquent"), *bytes}));
    MakeStateB();
    ASSERT_TRUE(Save::Load("Skatefable.Loquent"));
    EXPECT_EQ(State(), a);

    // A pair write that stopped after its first rename is completed by the next reader.
    MakeStateB();
    const std::string b = State();
    const auto bBytes = *Save::SaveToBytes();
    Engine::Files::SetWriteFaultForTests(Engine::Files::WriteStage::FirstRenamed);
    // False here does not mean that the old pair stands. Once the first rename is done the write
    // counts as decided, and the load below must give b, not the a that was committed earlier.
    EXPECT_FALSE(Engine::Files::WritePairAtomically({folder_ / "SAVES" / "Sfable.es3", gameBytes},
                                                    {*Save::GetDataFilePath("Skatefable.Loquent"), bBytes}));
    // Moves memory away from B, so that finding b afterwards must come from the completed file.
    MakeStateA();
    ASSERT_TRUE(Save::Load("Skatefable.Loquent"));
    EXPECT_EQ(State(), b);
}

TEST_F(SaveTest, StreamsCarryTheSameBytes) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    MakeStateA();
    const std::string a = State();
    std::stringstream stream;
    ASSERT_TRUE(Save::SaveToStream(stream));
    // The stream starts with the same three-byte mark as the file. str() copies the content
    // without moving the read position, so LoadFromStream below still begins at the first byte.
    EXPECT_EQ(stream.str().substr(3), a);
    MakeStateB();
    ASSERT_TRUE(Save::LoadFromStream(stream));
    EXPECT_EQ(State(), a);
}

// ---- file operations

TEST_F(SaveTest, DeletingRemovesOnlyEngineSaveFilesOfTheFolderItself) {
    // Initialised without a project: unlike saving and loading, looking for save files and
    // deleting them works without one.
    LoquentManager::Init();
    // The deletion count is logged as information, so the level is lowered to let it through.
    Loqlogger::logLevel = LogLevel::Verbose;
    // The folder does not exist yet, which counts as nothing to delete and is not an error; no
    // message is logged for zero files.
    EXPECT_EQ(Save::DeleteAllSaveData(), 0);
    EXPECT_FALSE(Logged("save files deleted", Engine::LogType::Info));
    fs::create_directories(folder_ / "sub");
    for (const char* name :
         {"loquent_a.sav", "loquent_b.sav", "other.sav", "loquent_c.txt", "sub/loquent_d.sav"})
        WriteText(folder_ / name, "{}");
    EXPECT_TRUE(Save::HasSaveData("a"));
    EXPECT_FALSE(Save::HasSaveData("d"));
    EXPECT_TRUE(Save::DeleteSaveData("a"));
    EXPECT_TRUE(Save::DeleteSaveData("a")) << "a missing file counts as deleted";
    EXPECT_FALSE(Save::HasSaveData("a"));
    // Put back after the single deletion, so that "a" and "b" give the count of 2 below. The other
    // three names differ in prefix, extension or folder and have to survive.
    WriteText(folder_ / "loquent_a.sav", "{}");
    EXPECT_EQ(Save::DeleteAllSaveData(), 2);
    EXPECT_TRUE(Logged("2 save files deleted", Engine::LogType::Info));
    EXPECT_FALSE(Save::HasAnySaveData());
    for (const char* name : {"other.sav", "loquent_c.txt", "sub/loquent_d.sav"})
        EXPECT_TRUE(fs::exists(folder_ / name)) << name;
}

TEST_F(SaveTest, ResetAllLocalDataKeepsTheGlobals) {
    ASSERT_TRUE(LoadDemo().Succeeded());
    MakeStateA();
    // Clears local variables and node records of the loaded dialogues in memory, and leaves
    // globals such as MATCH_NUMBER with their current values.
    Save::ResetAllLocalData();
    EXPECT_EQ(Nodes::GetCount(kChoices, kChoiceNode), 0);
    EXPECT_FALSE(FileManager::GetLoadedDialogueByGuid(kLabels)->localVars().Exists("$mood"));
    EXPECT_EQ(LoquentVars::GetInt("MATCH_NUMBER"), -7);
}

} // namespace
