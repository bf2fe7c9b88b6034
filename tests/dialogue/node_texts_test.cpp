// Node texts: variants, choice tags and the choice filter, deferred choice assignments, moods.
#include <gtest/gtest.h>

#include <set>

#include "dialogue/DialogueVars.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/NodeContent.h"
#include "dialogue/support/RunnerTest.h"

using namespace KX::Loquent;
using Testing::NodeDef;
using Testing::NodeType;
using Strings = std::vector<std::string>;

namespace {

// Builds small dialogues out of node definitions, walks them with a DialogueRunner and checks what
// each entered node shows: which variant, which choices, which mood, and when a choice's
// assignments run. Starting or advancing a walk parses the node it enters, and the outcome is read
// back from parsedContents(), where an empty parsedText marks a choice that is not offered. Taken
// choices are kept in LocalDataStore under dialogue, node and index, so the filter test writes
// them there before the walk starts.
class NodeTextsTest : public Testing::RunnerTest {
  protected:
    // The shown text of a walk's current node, one per visit.
    Strings Visits(const std::shared_ptr<const Dialogue>& d, int visits) {
        DialogueRunner walk(d);
        Strings shown;
        for (int i = 0; i < visits; ++i) {
            walk.Start();
            shown.push_back(walk.parsedContents().at(0).parsedText.value_or("<none>"));
        }
        return shown;
    }
    // Which choices a choice node offers.
    std::vector<int> Offered(DialogueRunner& walk) {
        std::vector<int> out;
        const auto& contents = walk.parsedContents();
        // The index is the choice's own position, since withheld choices keep their entry with an
        // empty parsedText. Choices 0 and 2 offered out of three give {0, 2}.
        for (std::size_t i = 0; i < contents.size(); ++i)
            if (contents[i].parsedText) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST_F(NodeTextsTest, VariantsBySequenceAndLoop) {
    auto seq = Add("seq", "t",
                   {{.guid = "t", .type = NodeType::Text, .texts = {"v0", "v1", "v2"}, .outputs = {""}}});
    // The fourth visit runs past the last text: a sequence stays on v2, while the loop below, set
    // by dataStr "1", wraps round to v0.
    EXPECT_EQ(Visits(seq, 4), (Strings{"v0", "v1", "v2", "v2"}));
    auto loop = Add("loop", "t",
                    {{.guid = "t",
                      .type = NodeType::Text,
                      .texts = {"v0", "v1", "v2"},
                      .outputs = {""},
                      .dataStr = "1"}});
    EXPECT_EQ(Visits(loop, 4), (Strings{"v0", "v1", "v2", "v0"}));
}

TEST_F(NodeTextsTest, RandomVariantsUnderCleverAndSmart) {
    data().randomBehaviour = RandomBehaviour::Clever;
    auto three = Add(
        "three", "t",
        {{.guid = "t", .type = NodeType::Text, .texts = {"a", "b", "c"}, .outputs = {""}, .dataStr = "2"}});
    // Three visits make exactly one cycle of three texts, so a set of size 3 proves that no text
    // came twice. A fourth visit would have to repeat one.
    Strings shown = Visits(three, 3);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 3u)
        << "three or more: no repeat within a cycle";
    auto two =
        Add("two", "t",
            {{.guid = "t", .type = NodeType::Text, .texts = {"a", "b"}, .outputs = {""}, .dataStr = "2"}});
    Visits(two, 5);
    EXPECT_EQ(LocalDataStore::NodeLocalData::GetSelectedStates("two", "t"), nullptr)
        << "two texts are drawn uniformly";

    data().randomBehaviour = RandomBehaviour::Smart;
    shown = Visits(two, 6);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_NE(shown[i], shown[i - 1]) << "smart alternates two texts";
}

// The record stored for the entered node belongs to the variant it shows.
TEST_F(NodeTextsTest, StoredContentIsTheShownVariant) {
    // Both variants betray a second parse: the first would raise $n again, the second would draw
    // anew from its block.
    auto d = Add("d", "t",
                 {{.guid = "t",
                   .type = NodeType::Text,
                   .texts = {"first {$n += 1}", "second [a|b|c]"},
                   .outputs = {""}}});
    DialogueRunner walk(d);
    walk.Start();
    walk.Start(); // second visit: variant 1
    const DialogueNode& t = d->nodes()[0];
    const std::string shown = *walk.parsedContents()[0].parsedText;
    // A fresh draw from three alternatives would match ten times in a row only once in 3^10 =
    // 59049 runs, so equal texts mean the stored record is returned.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(walk.GetContent(t, StringParserMode::Default).parsedText, shown);
    // Variant 0 is not the stored one, so asking for it by index needs a parse of its own;
    // IgnoreAssignments keeps $n at 1 while that happens.
    EXPECT_EQ(walk.GetContent(t, 0, StringParserMode::IgnoreAssignments, false).parsedText, "first");
    EXPECT_EQ(d->localVars().GetInt("$n"), 1) << "reading the stored record runs nothing again";
    EXPECT_EQ(walk.GetContent(t, 5, StringParserMode::Default, false).parsedText, std::nullopt);
}

TEST_F(NodeTextsTest, ChoiceTags) {
    struct TagCase {
        const char* text;
        ChoiceTag tag;
        const char* withoutTag;
    };
    // Cutting goes by position. "(12)x" matches on its first digit and loses three characters,
    // which leaves ")x"; "(!+Open" matches as a four-character tag and loses its "O". A space
    // after the tag goes as well, and text too short for a tag, such as "(+", stays whole.
    const TagCase cases[] = {
        {"Plain", ChoiceTag::None, "Plain"},
        {"(+)Keep", ChoiceTag::AlwaysKeep, "Keep"},
        {"(-) Once", ChoiceTag::AlwaysRemove, "Once"},
        {"(!) First", ChoiceTag::Prioritized, "First"},
        {"(!+)Both", ChoiceTag::PrioritizedAndAlwaysKeep, "Both"},
        {"(!-)Both", ChoiceTag::PrioritizedAndAlwaysRemove, "Both"},
        {"(!+Open", ChoiceTag::PrioritizedAndAlwaysKeep,
         "pen"}, // read without its ")", and four characters cut
        {"(3)Three", ChoiceTag::ShowIfN3, "Three"},
        {"(12)x", ChoiceTag::ShowIfN1, ")x"},
        {"(x)", ChoiceTag::None, "(x)"},
        {"(+", ChoiceTag::None, "(+"},
        {"", ChoiceTag::None, ""},
        {"  (+)Spaced", ChoiceTag::None, "Spaced"}, // the tag is not at the start, but it is never shown
    };
    for (const TagCase& c : cases) {
        // Finding and removing are checked apart because they can disagree: with leading spaces no
        // tag is found, yet it is still cut from the text.
        EXPECT_EQ(ChoiceTags::FindChoiceTag(c.text), c.tag) << c.text;
        EXPECT_EQ(ChoiceTags::RemoveChoiceTag(c.text), c.withoutTag) << c.text;
    }
}

struct FilterCase {
    const char* name;
    ChoiceMode mode;
    // 0 sets no limit.
    int maximum;
    Strings texts;
    std::vector<int> taken;
    std::vector<int> offered;
};

TEST_F(NodeTextsTest, ChoiceFilter) {
    // Taken choices are dropped before the others are counted for show-if: with A taken and
    // auto-removed only B is left, so "(1)Last" appears. Show-if choices do not count each other,
    // which is why two "(0)" texts both show. Under a maximum, untagged choices give way from the
    // end first: of A, (!)B, C, D with room for two, D and C go. With a maximum of 3, A and B
    // leave a place for just one "(2)" text.
    const FilterCase cases[] = {
        {"kept", ChoiceMode::KeepSelectedChoices, 0, {"A", "B"}, {0}, {0, 1}},
        {"auto-removed", ChoiceMode::AutoRemoveSelectedChoices, 0, {"A", "B"}, {0}, {1}},
        {"(+) stays", ChoiceMode::AutoRemoveSelectedChoices, 0, {"(+)A", "B"}, {0}, {0, 1}},
        {"(-) goes in any mode", ChoiceMode::KeepSelectedChoices, 0, {"(-)A", "B"}, {0}, {1}},
        {"(!-) goes", ChoiceMode::KeepSelectedChoices, 0, {"(!-)A", "B"}, {0}, {1}},
        {"(!+) stays", ChoiceMode::AutoRemoveSelectedChoices, 0, {"(!+)A", "B"}, {0}, {0, 1}},
        {"maximum keeps the prioritised",
         ChoiceMode::KeepSelectedChoices,
         2,
         {"A", "(!)B", "C", "D"},
         {},
         {0, 1}},
        {"maximum over prioritised only",
         ChoiceMode::KeepSelectedChoices,
         2,
         {"(!)A", "(!)B", "(!)C"},
         {},
         {0, 1}},
        {"maximum withdraws from the end",
         ChoiceMode::KeepSelectedChoices,
         1,
         {"(!)A", "B", "(!)C"},
         {},
         {0}},
        {"(1) with one other", ChoiceMode::KeepSelectedChoices, 0, {"A", "(1)Only"}, {}, {0, 1}},
        {"(1) with two others", ChoiceMode::KeepSelectedChoices, 0, {"A", "B", "(1)Only"}, {}, {0, 1}},
        {"(0) alone", ChoiceMode::KeepSelectedChoices, 0, {"(0)Alone"}, {}, {0}},
        {"(0) and (0)", ChoiceMode::KeepSelectedChoices, 0, {"(0)One", "(0)Two"}, {}, {0, 1}},
        {"(1) after the last is taken",
         ChoiceMode::AutoRemoveSelectedChoices,
         0,
         {"A", "B", "(1)Last"},
         {0},
         {1, 2}},
        {"no room for show-if", ChoiceMode::KeepSelectedChoices, 3, {"A", "B", "C", "(3)x"}, {}, {0, 1, 2}},
        {"room for one show-if",
         ChoiceMode::KeepSelectedChoices,
         3,
         {"A", "B", "(2)x", "(2)y"},
         {},
         {0, 1, 2}},
        {"empty choices are not offered",
         ChoiceMode::KeepSelectedChoices,
         0,
         {"{QUEST_CAN_RUN}Hidden", "B", " "},
         {},
         {1}},
        {"a false block empties a choice",
         ChoiceMode::KeepSelectedChoices,
         0,
         {"[{QUEST_CAN_RUN}?Yes|]", "B"},
         {},
         {1}},
    };
    for (const FilterCase& c : cases) {
        // The cases share the ids "d" and "c", so a choice marked as taken in one would still
        // count as taken in the next.
        LocalDataStore::Clear();
        // The filter runs when the node is entered, so mode, maximum and taken choices are all set
        // before Start().
        data().choiceMode = c.mode;
        data().maxChoicesToReturn = c.maximum;
        Strings outputs(c.texts.size(), "end");
        auto d = Add("d", "c",
                     {{.guid = "c", .type = NodeType::Choice, .texts = c.texts, .outputs = outputs},
                      {.guid = "end", .type = NodeType::Text, .texts = {"E"}, .outputs = {""}}});
        for (int i : c.taken)
            LocalDataStore::NodeLocalData::SetSelectedState("d", "c", i, true);
        DialogueRunner walk(d);
        walk.Start();
        ASSERT_EQ(walk.parsedContents().size(), c.texts.size())
            << c.name << ": one entry per choice, offered or not";
        EXPECT_EQ(Offered(walk), c.offered) << c.name;
    }
}

TEST_F(NodeTextsTest, OfferedChoicesShowWithoutTheirTags) {
    auto d = Add("d", "c",
                 {{.guid = "c",
                   .type = NodeType::Choice,
                   .texts = {"(!) Train hard.", "  (+)Maybe later."},
                   .outputs = {"", ""}}});
    DialogueRunner walk(d);
    walk.Start();
    EXPECT_EQ(walk.parsedContents()[0].parsedText, "Train hard.");
    EXPECT_EQ(walk.parsedContents()[1].parsedText, "Maybe later.");
    EXPECT_EQ(walk.parsedContents()[0].text, "(!) Train hard.") << "the source keeps its tag";
}

// A choice's assignments run when it is taken, and only then.
TEST_F(NodeTextsTest, ChoiceAssignmentsWaitUntilTaken) {
    // Both choices write $plan, so running either one's statements too early would replace "none".
    // The block in the first choice also writes its random pick to $how, and that pick must not be
    // drawn again later.
    auto d = Add("d", "c",
                 {{.guid = "c",
                   .type = NodeType::Choice,
                   .texts = {"Train {$plan = \"train\"}[$how=hard|easy]", "Rest {$plan = \"rest\"}"},
                   .outputs = {"t", "t"}},
                  {.guid = "t",
                   .type = NodeType::Text,
                   .texts = {"The plan is {=$plan}, {=$how}."},
                   .outputs = {""}}});
    LoquentLocalVars& locals = d->localVars();
    locals.SetString("$plan", "none");
    locals.SetString("$how", "");
    DialogueRunner walk(d);
    walk.Start();
    EXPECT_EQ(locals.GetString("$plan"), "none") << "listing the choices runs nothing";
    // Skips the six characters of "Train ", leaving "hard" or "easy", whichever the block drew.
    const std::string shownHow = walk.parsedContents()[0].parsedText->substr(6);
    // A wrong index changes nothing: the choice is not taken and the walk stays.
    EXPECT_EQ(walk.Next(7), nullptr);
    EXPECT_EQ(locals.GetString("$plan"), "none");
    EXPECT_FALSE(LocalDataStore::NodeLocalData::GetSelectedState("d", "c", 0));
    EXPECT_EQ(walk.GetCurrNode()->guid, "c");
    // Taking it runs its statements before the next node is parsed.
    walk.Next(0);
    EXPECT_EQ(locals.GetString("$plan"), "train");
    EXPECT_EQ(locals.GetString("$how"), shownHow) << "the block's pick is the one that was shown";
    EXPECT_EQ(walk.parsedContents()[0].parsedText, "The plan is train, " + shownHow + ".");
    EXPECT_TRUE(LocalDataStore::NodeLocalData::GetSelectedState("d", "c", 0));
    EXPECT_FALSE(LocalDataStore::NodeLocalData::GetSelectedState("d", "c", 1));
}

// Reading another node's label while a choice waits must not slip that node's assignments
// into the choice.
TEST_F(NodeTextsTest, LabelReadsDoNotLeakIntoAPendingChoice) {
    auto d =
        Add("d", "c",
            {{.guid = "c", .type = NodeType::Choice, .texts = {"Go"}, .outputs = {""}},
             {.guid = "label", .type = NodeType::Text, .texts = {"{TASK_ID = 9}Label"}, .outputs = {""}}});
    DialogueRunner walk(d);
    walk.Start();
    // The label is read in two ways: without a walk, where only the node is given, and through the
    // walk whose choice is waiting. If either recorded the assignment for "Go", Next(0) would set
    // TASK_ID to 9.
    EXPECT_EQ(
        DialogueRunner::ReadContent(d->nodes()[1], -1, StringParserMode::IgnoreAssignments, false).parsedText,
        "Label");
    EXPECT_EQ(walk.GetContent(d->nodes()[1], StringParserMode::IgnoreAssignments).parsedText, "Label");
    walk.Next(0);
    EXPECT_EQ(LoquentVars::GetInt("TASK_ID"), 0);
}

// After a language switch the node a walk rests on is parsed again: the same variant, nothing
// assigned twice, the choice recordings as they were.
TEST_F(NodeTextsTest, ReloadKeepsTheVariantAndRunsNothing) {
    auto d = Add(
        "d", "t",
        {{.guid = "t", .type = NodeType::Text, .texts = {"{TASK_ID += 1}Task {=TASK_ID}."}, .outputs = {"c"}},
         {.guid = "c", .type = NodeType::Choice, .texts = {"{SELF_ESTEEM += 1}Go"}, .outputs = {""}}});
    DialogueRunner walk(d);
    walk.Start();
    EXPECT_EQ(walk.parsedContents()[0].parsedText, "Task 1.");
    // Set from outside so the reload has something new to print. Reading 5 shows that the text was
    // evaluated again without its "+= 1", which would have given 6.
    LoquentVars::SetInt("TASK_ID", 5);
    DialogueRunner::ReloadAllParsedContents();
    EXPECT_EQ(walk.parsedContents()[0].parsedText, "Task 5.");
    EXPECT_EQ(LoquentVars::GetInt("TASK_ID"), 5);
    walk.Next(0);
    // The reload comes while the choice is pending. Recording its statement a second time would
    // end with SELF_ESTEEM at 2, and losing the recording would leave it at 0.
    walk.ReloadParsedContents();
    EXPECT_EQ(walk.parsedContents()[0].parsedText, "Go");
    walk.Next(0);
    EXPECT_EQ(LoquentVars::GetInt("SELF_ESTEEM"), 1) << "recorded once, run once";
}

TEST_F(NodeTextsTest, Moods) {
    struct MoodCase {
        const char* parsed;
        const char* field;
        const char* shown;
        MoodType mood;
    };
    // A symbol counts only with white space and more text after it, so ":)Hi" and a lone ":)" are
    // shown as they are. Otherwise the symbol and the white space behind it are cut. A symbol in
    // the text wins over the field: ":( sad" with "U_U" gives Sad. The field decides when the text
    // has none, and an unknown one gives Unset.
    const MoodCase cases[] = {
        {":) Hi", "", "Hi", MoodType::Happy},
        {":)Hi", "", ":)Hi", MoodType::Unset},
        {":)", "", ":)", MoodType::Unset},
        {"è_é  Grr", "", "Grr", MoodType::Angry},
        {":O\nWow", "", "Wow", MoodType::Surprised},
        {":( sad", "U_U", "sad", MoodType::Sad},
        {"Plain", "U_U", "Plain", MoodType::Wiseass},
        {"Plain", "??", "Plain", MoodType::Unset},
    };
    for (const MoodCase& c : cases) {
        DialogueNode node;
        node.mood = c.field;
        const NodeContentInfo info(&node, c.parsed, std::string(c.parsed));
        EXPECT_EQ(info.parsedText, c.shown) << c.parsed;
        EXPECT_EQ(info.mood, c.mood) << c.parsed;
    }
    EXPECT_TRUE(
        LoggedWarning("Symbol \"??\" couldn't be found in the TypeToSymbol dictionary. Returning Unset"));
    EXPECT_EQ(NodeContentInfo(nullptr, "", std::nullopt).parsedText, std::nullopt);
    EXPECT_EQ(MoodManager::MoodTypes()[1], MoodType::Angry);
    EXPECT_EQ(MoodManager::GetSymbol(MoodType::Wiseass), "U_U");
    EXPECT_EQ(MoodManager::GetType(":)"), MoodType::Happy);
    EXPECT_TRUE(Accessories::TextAllowed("Layouts__DEFAULT"));
    EXPECT_FALSE(Accessories::TextAllowed(Accessories::TriggerTypeName(TriggerType::NodeStyle__CLOUD_T0)));
}

} // namespace
