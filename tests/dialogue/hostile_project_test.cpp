// Projects that damaged or hostile data can make: index entries of the wrong shape, broken escapes
// in one text, texts that are not JSON, GUIDs and ids given twice, a null actor name, and a
// language whose folder would leave the project.
#include <gtest/gtest.h>

#include "DialogueFixture.h"
#include "dialogue/DialogueDraft.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/FileManager.h"
#include "dialogue/LoquentManager.h"
#include "dialogue/LoquentNotifier.h"
#include "dialogue/ProjectReader.h"

using namespace KX::Loquent;
using Strings = std::vector<std::string>;

namespace {

// Lets a test pass JSON held in memory to the reader, with no file on disk; the file name given to
// the reader then serves only for its messages.
ProjectFiles::FileBuffer Buffer(std::string_view text) {
    ProjectFiles::FileBuffer b;
    b.Assign(text);
    return b;
}

// Looks for a part of a message, so the tests pin the words that matter and not the whole line.
bool Has(const Strings& list, std::string_view part) {
    for (const std::string& s : list)
        if (s.find(part) != std::string::npos) return true;
    return false;
}

// Puts a line break after each message, the last included; the test of the null actor name
// compares against that form.
std::string Joined(const Strings& list) {
    std::string out;
    for (const std::string& s : list)
        out += s + "\n";
    return out;
}

// ---- index entries

struct EntryCase {
    const char* name;
    std::string entry; // the second entry of the collection's dialogue list
    std::string error; // part of the error naming it
};

// An entry whose GUID or name is not a string never becomes an entry with an empty one, which
// the loader would have turned into "<collection>/.txt".
TEST(HostileIndex, EntriesWithoutAUsableGuidAndNameAreLeftOutNamingTheEntry) {
    // The entry under test is number 1, counted from 0. The expected message quotes the entry's
    // name when that is a usable string, and otherwise has only the number to go by.
    const EntryCase cases[] = {
        {"a number for the GUID", R"({"guid": 7, "name": "Seven"})",
         "dialogue 1 (\"Seven\"): its \"guid\" is a number"},
        {"an object for the name", R"({"guid": "g2", "name": {"x": 1}})",
         "dialogue 1: its \"name\" is an object"},
        {"null for the GUID", R"({"guid": null, "name": "Void"})",
         "dialogue 1 (\"Void\"): its \"guid\" is null"},
        {"a bare string", R"("g2")", "dialogue 1: the entry is a string (\"g2\"), not an object"},
        {"no name", R"({"guid": "g2"})", "dialogue 1: it has no name"},
        {"a blank GUID", R"({"guid": "  ", "name": "Blank"})", "dialogue 1 (\"Blank\"): it has no GUID"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectReader::Problems problems;
        // The bad entry sits between two good ones, so the test also shows that reading goes on
        // after it.
        const std::string text = R"({"collections": [{"guid": "c1", "name": "Tests", "dialogues": [
            {"guid": "g1", "name": "First"}, )" +
                                 c.entry + R"(, {"guid": "g3", "name": "Third"}]}]})";
        ProjectIndex index;
        // A refused entry does not fail the index: it is listed in problems.errors while ReadIndex
        // still returns true. The separate problems.error carries the reason when a read fails as
        // a whole.
        ASSERT_TRUE(ProjectReader::ReadIndex(Buffer(text), "index.txt", index, problems)) << problems.error;
        ASSERT_EQ(index.collections.size(), 1u);
        Strings names;
        // Name and GUID are joined so that one comparison checks the order, the count and that
        // each name kept its own GUID.
        for (const DialogueIndex& d : index.collections[0].dialogues)
            names.push_back(d.name + "/" + d.guid);
        EXPECT_EQ(names, (Strings{"First/g1", "Third/g3"}));
        EXPECT_TRUE(Has(problems.errors, "index.txt: collection 0 (\"Tests\"), " + c.error))
            << Joined(problems.errors);
        EXPECT_TRUE(Has(problems.errors, "the entry is left out"));
    }
    // A collection of the wrong shape takes its entries with it.
    ProjectReader::Problems problems;
    ProjectIndex index;
    ASSERT_TRUE(ProjectReader::ReadIndex(
        Buffer(
            R"({"collections": ["c1", {"guid": 3, "name": "N", "dialogues": [{"guid": "g", "name": "n"}]}]})"),
        "index.txt", index, problems));
    // Collection 1 holds a sound entry, but with no usable GUID for the collection that entry goes
    // too, and the message says how many were lost with it.
    EXPECT_TRUE(index.collections.empty());
    EXPECT_TRUE(Has(problems.errors, "collection 0: the entry is a string (\"c1\"), not an object"));
    EXPECT_TRUE(Has(problems.errors, "collection 1 (\"N\"): its \"guid\" is a number; the collection is left "
                                     "out, and its 1 dialogue entries with it"));
}

class HostileProjectTest : public Testing::DialogueTest {};

// The copy is changed before LoadDemo, since the load is what reads it. The planted ".txt" holds a
// valid dialogue, so if the entry slipped through with an empty name it would load and be caught
// by the loop, not just fail to open.
TEST_F(HostileProjectTest, ARefusedEntryNeverReachesTheFileSystem) {
    auto root = CopyAssets();
    // A file the entry's empty name would have named, which must not be loaded.
    std::filesystem::copy_file(root / "dialogue/03_Theatre/Morning Talk.txt",
                               root / "dialogue/03_Theatre/.txt");
    Edit(root / "dialogue/index.txt", "\"guid\": \"c03cc4dd-bad9-57e8-9ffc-1e45992bd689\"", "\"guid\": 12");
    // One bad entry costs its own dialogue and not the project.
    EXPECT_TRUE(LoadDemo().Succeeded());
    EXPECT_TRUE(LoggedError("(\"Morning Talk\"): its \"guid\" is a number; the entry is left out"));
    for (const auto& d : FileManager::LoadedDialogues()) {
        EXPECT_NE(d->title(), "Morning Talk");
        EXPECT_FALSE(d->guid().empty());
    }
    // The name must be unknown to the look-up as well, or a jump by name could still reach the
    // refused entry.
    EXPECT_FALSE(FileManager::DialogueNameToDialogueGuid("Morning Talk"));
}

// ---- texts in one dialogue file

struct EscapeCase {
    const char* name;
    std::string written; // the JSON text of node n1's second text
    std::string read;
    // Whether the text should bring a warning. The sound cases set it to false and check that none
    // is given.
    bool warned;
};

TEST(HostileDialogueFile, ALoneSurrogateIsReadAsAReplacementAndTheRestIsKept) {
    // U+FFFD in UTF-8, the character that stands in for each half that has no partner.
    const std::string fffd = "\xEF\xBF\xBD";
    const EscapeCase cases[] = {
        {"a high half alone", R"(ok \ud83d end)", "ok " + fffd + " end", true},
        {"a low half alone", R"(\uDE00)", fffd, true},
        {"a high half before a letter escape", R"(\ud83d\u0041)", fffd + "A", true},
        {"two high halves", R"(\ud83d\ud83d\ude00)", fffd + "\xF0\x9F\x98\x80", true},
        {"a whole pair", R"(\ud83d\ude00)", "\xF0\x9F\x98\x80", false},
        {"an escaped backslash before u", R"(\\ud83d)", "\\ud83d", false},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectReader::Problems problems;
        const std::string text = R"({"guid": "d1", "title": "Small",
  "entryNode": {"type": 1, "guid": "e", "nodeConnectionsGuids": ["n1"]},
  "nodes": [{"type": 2, "guid": "n0", "texts": ["Before"]},
            {"type": 2, "guid": "n1", "texts": ["One", ")" +
                                 c.written + R"("]},
            {"type": 2, "guid": "n2", "texts": ["After"]}]})";
        DialogueDraft draft;
        ASSERT_TRUE(ProjectReader::ReadDialogue(Buffer(text), "Small.txt", draft, problems))
            << problems.error;
        Dialogue d;
        // The draft is moved into the dialogue and must not be read after this, so the checks go
        // through the dialogue, as the game's code would.
        d.CopyValuesFromDraft(std::move(draft));
        ASSERT_EQ(d.nodes().size(), 3u);
        EXPECT_EQ(d.GetNodeByGuid("n1")->texts()[1], c.read);
        EXPECT_EQ(d.GetNodeByGuid("n0")->texts()[0], "Before");
        EXPECT_EQ(d.GetNodeByGuid("n2")->texts()[0], "After");
        EXPECT_EQ(d.title(), "Small");
        // Compares two booleans, so a warning about a whole pair fails the test just as a missing
        // one does.
        EXPECT_EQ(Has(problems.warnings, "Small.txt: node 1 (n1), nodes[1].texts[1] (line 4, column"),
                  c.warned)
            << Joined(problems.warnings);
        EXPECT_EQ(Has(problems.warnings, "it is read as U+FFFD"), c.warned);
    }
    // In the entry node too.
    ProjectReader::Problems problems;
    DialogueDraft draft;
    // Column 52 is the backslash itself, counted from 1: the opening quote of the comment is the
    // 51st character of the line.
    ASSERT_TRUE(ProjectReader::ReadDialogue(
        Buffer(R"({"entryNode": {"type": 1, "guid": "e", "comment": "\udfff"}, "nodes": []})"), "E.txt",
        draft, problems));
    EXPECT_TRUE(
        Has(problems.warnings, "E.txt: entryNode, entryNode.comment (line 1, column 52): \\udfff is half"))
        << Joined(problems.warnings);
}

struct BrokenCase {
    const char* name;
    std::string text;
    std::string where;
};

// A text that is not JSON still fails the file, saying where a modder should look (the end of the
// token the reader could not take; a text is trimmed, so an unclosed one ends at its last byte).
TEST(HostileDialogueFile, TextThatIsNotJsonIsRefusedWithItsLineAndColumn) {
    // The unclosed list ends in a line break that is trimmed off, so its error points just past
    // the brace, at column 19 of an 18-character line. In the third case the lone surrogate could
    // be replaced, but \q is no JSON escape and still fails the file; byte 34 counts the text as
    // it was written.
    const BrokenCase cases[] = {
        {"an unclosed list", "{\n  \"nodes\": [\n    {\"guid\": \"n1\"}\n", "at line 3, column 19 (byte 33)"},
        {"a missing comma", "{\"guid\": \"d1\"\n \"title\": \"x\"}", "at line 2, column 8 (byte 21)"},
        {"a bad escape beside a lone surrogate", "{\"title\": \"\\ud800\",\n \"comment\": \"\\q\"}",
         "at line 2, column 15 (byte 34)"},
        {"a control character in a string", "{\"title\": \"a\tb\"}", "at line 1, column 13"},
        {"bad UTF-8", "{\"title\": \"\xFF\"}", "at line 1, column 12"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectReader::Problems problems;
        DialogueDraft draft;
        // The opposite of the lone surrogate: nothing is repaired, the read returns false and the
        // reason is in problems.error.
        EXPECT_FALSE(ProjectReader::ReadDialogue(Buffer(c.text), "Broken.txt", draft, problems));
        EXPECT_NE(problems.error.find("Broken.txt: not valid JSON " + c.where), std::string::npos)
            << problems.error;
    }
}

// ---- GUIDs and ids given twice

TEST_F(HostileProjectTest, ANodeWithTheEntryNodesGuidIsReported) {
    auto root = CopyAssets();
    const auto file = root / "dialogue/09_Tests/Test Choices.txt";
    std::string text = ReadText(file);
    // Returns where the next GUID's value starts and a copy of it; the 9 is the length of the key
    // with its colon, space and opening quote. It depends on the exact spacing of the shipped
    // files.
    auto guidAfter = [&](std::size_t from) {
        const auto at = text.find("\"guid\": \"", from) + 9;
        return std::pair{at, text.substr(at, text.find('"', at) - at)};
    };
    const auto entry = guidAfter(text.find("\"entryNode\""));
    // Starting the second search at the value of node 0's GUID skips that one and finds node 1's.
    const auto second = guidAfter(guidAfter(text.find("\"nodes\"")).first);
    // Both positions were taken before this edit, and it is the only one made, so they are still
    // right.
    text.replace(second.first, second.second.size(), entry.second);
    WriteText(file, text);
    EXPECT_TRUE(LoadDemo().Succeeded());
    EXPECT_TRUE(LoggedWarning("Test Choices.txt: node 1 has the GUID " + entry.second.substr(0, 36)));
    EXPECT_TRUE(
        LoggedWarning("of the entry node; look-ups of it find the node, and the two share one visit count"));
}

TEST(HostileIndex, ADialogueGuidListedTwiceKeepsOnlyItsFirstEntry) {
    ProjectReader::Problems problems;
    ProjectIndex index;
    ASSERT_TRUE(ProjectReader::ReadIndex(Buffer(R"({"collections": [
        {"guid": "ca", "name": "A", "dialogues": [{"guid": "x", "name": "X"}, {"guid": "y", "name": "Y"}]},
        {"guid": "cb", "name": "B", "dialogues": [{"guid": "z", "name": "Z"}, {"guid": "x", "name": "X again"}]}]})"),
                                         "index.txt", index, problems));
    // Building the look-ups also removes the repeated entry from its collection and returns what
    // it found. The checks on the index below hold only after this call.
    const Strings found = index.BuildLookups();
    ASSERT_EQ(index.collections[1].dialogues.size(), 1u);
    EXPECT_EQ(index.collections[1].dialogues[0].guid, "z");
    EXPECT_TRUE(Has(found,
                    "dialogue x (\"X again\", collection \"B\") has the GUID of \"X\" (collection \"A\"); "
                    "only the first entry is kept"))
        << Joined(found);
    // A NEXT jump from the end of B does not land in A's dialogue.
    EXPECT_FALSE(index.GetNextDialogueGuid("z", true));
    // "x" has to mean the entry in A, where "y" follows it. In B, "z" is now the last entry, so it
    // has no next dialogue; had the second "x" stayed, the jump would have led from "z" into A.
    EXPECT_EQ(index.GetNextDialogueGuid("x", true), "y");
    EXPECT_EQ(index.GetCollectionAndDialogueIndexes("x").collection, 0);
}

class HostileVarsTest : public Testing::DialogueTest {
  protected:
    // The index is the variable's place in intVals, separate from its place in the list of
    // definitions.
    static DialogueVar Int(std::string guid, std::string id, int index) {
        return {DialogueVarType::Int, false, std::move(guid), std::move(id), index, "", ""};
    }
};

// A refused definition is neither read nor written: no save carries it, and saving says nothing.
TEST_F(HostileVarsTest, RefusedDefinitionsAreNeitherReadNorWritten) {
    LoquentVars record;
    // One good definition, one without an id, one that repeats the id LAPS, and one with its own
    // id but the GUID of LAPS. The second and third are refused; the last is kept with a warning,
    // because ids decide and not GUIDs.
    record.globalVars = {Int("g1", "LAPS", 0), Int("g2", "", 1), Int("g3", "LAPS", 2), Int("g1", "JAMS", 3)};
    record.intVals = {4, 5, 6, 7};
    // After Init the static getters below read this record, with no project loaded.
    record.Init();
    EXPECT_TRUE(LoggedError("vars.txt: variable 1 (Int) has no id and is left out"));
    EXPECT_TRUE(
        LoggedError("vars.txt: LAPS is defined twice (the second as Int); the first definition (Int) is "
                    "kept and the second left out"));
    EXPECT_TRUE(
        LoggedWarning("vars.txt: JAMS has the GUID g1 of LAPS; a script naming that GUID finds LAPS"));
    EXPECT_EQ(LoquentVars::GetInt("LAPS"), 4);
    // JAMS still reads slot 3. Leaving out two definitions must not shift the values of the ones
    // that follow, or it would read 5 or 6.
    EXPECT_EQ(LoquentVars::GetInt("JAMS"), 7);
    logs.clear();
    // Saved twice into fresh objects, to show that saving neither changes the record nor builds up
    // anything. The saved lists are closed up: 4 and 7 stand side by side, without the refused 5
    // and 6.
    for (int round = 0; round < 2; ++round) {
        SDGlobalVars saved;
        record.SaveInto(saved);
        EXPECT_EQ(saved.ids, (Strings{"LAPS", "JAMS"}));
        EXPECT_EQ(saved.intVals, (std::vector<int>{4, 7}));
    }
    // gtest evaluates the streamed part only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(logs.empty()) << logs.front().message;
}

// ---- small leaks of bad data

TEST(HostileActors, ANullNameWarnsAndKeepsTheDefault) {
    ProjectReader::Problems problems;
    std::vector<Actor> actors;
    ASSERT_TRUE(ProjectReader::ReadActors(
        Buffer(R"({"actors": [{"guid": "a1", "name": "DERA"}, {"guid": "a2", "name": null}]})"), "actors.txt",
        actors, problems));
    ASSERT_EQ(actors.size(), 2u);
    // The actor stays in the list under the default name, so the entries after a bad one would
    // keep their positions.
    EXPECT_EQ(actors[1].name, "Actor");
    // Compares the joined warnings in full, so a second warning, or one about the sound first
    // actor, would fail too.
    EXPECT_EQ(Joined(problems.warnings),
              "actors.txt: actor 1: \"name\" is null; the default (\"Actor\") is kept\n");
}

// A language listed under a name that would leave the project's folder: nothing of it is kept.
TEST_F(HostileProjectTest, ALanguageThatWouldLeaveTheProjectIsRefusedWhole) {
    auto root = CopyAssets();
    // Changed in the index of the copy before loading, so the bad name arrives the way a modder's
    // file would bring it.
    Edit(root / "dialogue/index.txt", "\"German\"", "\"../../escape\"");
    ASSERT_TRUE(LoadDemo().Succeeded());
    std::vector<std::string> changes;
    const int sub =
        LoquentNotifier::OnLanguageChanged().Subscribe([&](const std::string& n) { changes.push_back(n); });
    // Moves off the first language, so "stays Italian" below can be told apart from a fall back to
    // the default.
    ASSERT_TRUE(FileManager::SwitchLanguage("Italian").Succeeded());
    logs.clear();
    EXPECT_FALSE(FileManager::SwitchLanguage("../../escape"));
    EXPECT_TRUE(LoggedWarning("\"../../escape\" cannot name a translation folder"));
    EXPECT_TRUE(LoggedWarning("the language stays \"Italian\""));
    EXPECT_EQ(FileManager::currProjectLanguage(), "Italian");
    // The refused switch must not tell its listeners anything; a second entry here would mean they
    // reloaded texts for a language that was never set.
    EXPECT_EQ(changes, Strings{"Italian"});
    // Set directly (as a load in that language does): the first language, not the refused name.
    FileManager::SetCurrProjectLanguage("../../escape");
    // This path has no current language to keep, so it falls back to the project's first one, and
    // the system language follows it.
    EXPECT_EQ(FileManager::currProjectLanguage(), "English");
    EXPECT_EQ(FileManager::currProjectLanguageSL(), SystemLanguage::English);
    // The subscriber writes to a local list, so it has to be removed before that list goes out of
    // scope.
    LoquentNotifier::OnLanguageChanged().Unsubscribe(sub);
}

} // namespace
