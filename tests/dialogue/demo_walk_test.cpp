// The bundled project walked as the game walks it: the logic dialogues answer the story's
// requests headlessly, the conversations advance one node per player action.
#include <gtest/gtest.h>

#include <set>

#include "DialogueFixture.h"
#include "dialogue/DialogueRunner.h"
#include "dialogue/DialogueVars.h"
#include "dialogue/DialogueWalk.h"
#include "dialogue/FileManager.h"
#include "dialogue/LoqVar.h"
#include "dialogue/NodeTexts.h"
#include "dialogue/References.h"

using namespace KX::Loquent;

namespace {

// Each test starts with the bundled project freshly loaded, so visit counts and variables left by
// one walk do not reach the next test. Within a test they do carry over from walk to walk, and
// several tests depend on it.
class DemoWalkTest : public Testing::DialogueTest {
  protected:
    void SetUp() override {
        DialogueTest::SetUp();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests may use
        // the project without checking for it again.
        ASSERT_TRUE(LoadDemo().Succeeded());
    }
    static std::shared_ptr<const Dialogue> ByName(std::string_view name) {
        // Dialogues are looked up in two steps, name to GUID and GUID to the loaded dialogue, so
        // the project must be loaded first.
        return FileManager::GetLoadedDialogueByGuid(
            FileManager::DialogueNameToDialogueGuid(name).value_or(""));
    }
    // A headless walk taking output 0 everywhere; the lines of speaking text nodes, as barks.
    std::vector<std::string> Ask(std::string_view dialogue, std::string_view cmd) {
        // The request has to be in the store before the walk starts, because the logic dialogue
        // reads it on its way to an answer. The answer comes back in other variables, which the
        // caller reads afterwards.
        LoquentVars::SetString("CMD", cmd);
        DialogueRunner walk(ByName(dialogue));
        std::vector<std::string> barks;
        // Ends when Next returns null. A dialogue that looped along its first outputs would never
        // leave this loop.
        for (const DialogueNode* n = walk.Start(); n; n = walk.Next(0))
            if (n->type == DialogueNodeType::Text && n->hasActor())
                barks.push_back(*walk.parsedContents().at(0).parsedText);
        return barks;
    }
    // A choice keeps one entry per answer, and one that is not offered has no parsed text. The
    // indexes returned are therefore those Next expects, gaps included: {1, 3} means Next(3) takes
    // the second visible answer.
    static std::vector<int> Offered(const DialogueRunner& walk) {
        std::vector<int> out;
        for (std::size_t i = 0; i < walk.parsedContents().size(); ++i)
            if (walk.parsedContents()[i].parsedText) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST_F(DemoWalkTest, QuestAnswersTheStoryRequests) {
    LoquentVars::SetInt("SELF_ESTEEM", 2);
    EXPECT_TRUE(Ask("Quest Errand", "COMPUTE_RUNNABLE_AND_PRIORITY").empty());
    EXPECT_TRUE(LoquentVars::GetBool("QUEST_CAN_RUN"));
    EXPECT_FLOAT_EQ(LoquentVars::GetFloat("QUEST_PRIORITY"), 2.5f); // 1.5 + 2 * 0.5
    EXPECT_EQ(LoquentVars::GetString("QUEST_FOR_PHASE"), "INTRO");

    // The quest is for INTRO, so in another phase it must answer no and also overwrite the 2.5
    // left in the priority by the request before.
    LoquentVars::SetString("STORY_PHASE", "CRISIS");
    Ask("Quest Errand", "COMPUTE_RUNNABLE_AND_PRIORITY");
    EXPECT_FALSE(LoquentVars::GetBool("QUEST_CAN_RUN"));
    EXPECT_FLOAT_EQ(LoquentVars::GetFloat("QUEST_PRIORITY"), 0.0f);

    std::set<std::string> targets;
    // The target is picked at random, so one walk proves little. With even, independent picks, 30
    // walks would miss one of the rooms about twice in a thousand million runs.
    for (int i = 0; i < 30; ++i) {
        Ask("Quest Errand", "COMPUTE_WORLD_SETUP");
        targets.insert(LoquentVars::GetString("LOCATION_ACTOR_1_TARGET"));
    }
    EXPECT_EQ(LoquentVars::GetString("ACTOR_1"), "ZAZE");
    EXPECT_EQ(targets, (std::set<std::string>{"RINK", "KITCHEN"})) << "the random node takes both rooms";
    EXPECT_FALSE(LoggedWarning("")) << "the demo's scripts are clean";
}

TEST_F(DemoWalkTest, TaskBarksLoopAndTheSharedSetupReturns) {
    LoquentVars::SetInt("TASK_ID", 0);
    // Asked three times with the same task. Each Ask builds a new runner, yet the second answer
    // differs from the first, so the progress is kept with the loaded project and not in the
    // runner.
    const auto first = Ask("Quest Errand", "SET_TASK_AND_PARAMS");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0] == "Coach, got a minute? Now?" || first[0] == "Coach, got a minute? Later?")
        << first[0];
    EXPECT_EQ(Ask("Quest Errand", "SET_TASK_AND_PARAMS"), std::vector<std::string>{"Still waiting, coach."});
    EXPECT_EQ(Ask("Quest Errand", "SET_TASK_AND_PARAMS").size(), 1u);
    EXPECT_EQ(LoquentVars::GetInt("TASK_TYPE"), 1);

    // The second task jumps into the shared set-up and comes back for the rest of its answer.
    LoquentVars::SetInt("TASK_ID", 1);
    LoquentVars::SetBool("VIDO_HAS_CAT", true);
    // The barks do not matter here; the variables do. CMD_PARAM1 follows the cat flag, 2 with it
    // and 1 without, and TASK_TYPE shows that the walk came back and finished the quest's own
    // part.
    Ask("Quest Errand", "SET_TASK_AND_PARAMS");
    EXPECT_EQ(LoquentVars::GetInt("CMD_PARAM1"), 2);
    EXPECT_EQ(LoquentVars::GetInt("TASK_TYPE"), 2);
    EXPECT_EQ(LoquentVars::GetString("QUEST_COMPLETED"), "ERRAND");
    LoquentVars::SetBool("VIDO_HAS_CAT", false);
    Ask("Quest Errand", "SET_TASK_AND_PARAMS");
    EXPECT_EQ(LoquentVars::GetInt("CMD_PARAM1"), 1);
    EXPECT_FALSE(LoggedWarning(""));
}

// A walk that is inside a called dialogue when the project unloads does not return into it later.
TEST_F(DemoWalkTest, UnloadDropsPendingReturns) {
    LoquentVars::SetString("CMD", "SET_TASK_AND_PARAMS");
    LoquentVars::SetInt("TASK_ID", 1);
    DialogueRunner walk(ByName("Quest Errand"));
    // Start follows the jump on its own, so the first node returned is already in the shared
    // dialogue, with one return to the quest waiting.
    const DialogueNode* n = walk.Start();
    ASSERT_TRUE(n);
    EXPECT_EQ(walk.dialogue()->title(), "Shared Task Setup");
    EXPECT_EQ(walk.jumpBacks().size(), 1u);
    LoquentManager::UnloadProject();
    // Loaded again on purpose: the quest exists once more, so a null from Next can only come from
    // the return having been dropped, not from a missing project.
    ASSERT_TRUE(LoadDemo().Succeeded());
    EXPECT_EQ(walk.Next(0), nullptr);
    EXPECT_NE(LoquentVars::GetInt("TASK_TYPE"), 2) << "the old quest's rest never ran";
}

// The conversation as the theatre plays it: Next(0) after a line, Next(i) after a choice.
TEST_F(DemoWalkTest, LockerRoomConversation) {
    auto room = ByName("Locker Room");
    ASSERT_TRUE(room);
    DialogueRunner walk(room);
    const DialogueNode* n = walk.Start();
    // The custom id is checked and not the text, since the greeting has two variants and either
    // may come up.
    ASSERT_EQ(n->customId, "LOCKER_GREETING");
    const NodeContentInfo greeting = walk.parsedContents()[0];
    EXPECT_TRUE(greeting.parsedText == "Hey coach. Ready to roll?" ||
                greeting.parsedText == "Hey coach. Wheels on?");

    n = walk.Next(0);
    ASSERT_EQ(n->type, DialogueNodeType::Choice);
    EXPECT_EQ(Offered(walk), (std::vector<int>{0, 1}))
        << "praise needs self-esteem; (1) needs exactly one other";
    EXPECT_EQ(walk.parsedContents()[0].parsedText, "How's the ankle?");

    // From here the index names the answer taken. Answer 0 is the one that can be used once, and
    // taking it leads through one line back to the same choice.
    n = walk.Next(0);
    EXPECT_EQ(walk.parsedContents()[0].parsedText, "Still sore. The ankle, again?");
    EXPECT_EQ(walk.parsedContents()[0].mood, MoodType::Sad);

    n = walk.Next(0);
    ASSERT_EQ(n->type, DialogueNodeType::Choice);
    // With answer 0 gone, answer 1 is the one other left, which is the condition for answer 3.
    // Before, 0 and 1 were both on offer and 3 stayed hidden.
    EXPECT_EQ(Offered(walk), (std::vector<int>{1, 3})) << "the taken (!) choice is gone, so (1) shows";

    n = walk.Next(1);
    // Copied out, because the runner's contents are replaced by the next step.
    const std::string news = *walk.parsedContents()[0].parsedText;
    EXPECT_TRUE(news == "Feeling curious today." || news == "Feeling bored today.") << news;
    EXPECT_EQ(walk.parsedContents()[0].mood, MoodType::Wiseass);

    n = walk.Next(0); // the shipped settings follow jumps at once: straight into the tips
    ASSERT_TRUE(n);
    EXPECT_EQ(walk.dialogue()->title(), "Coach Tips");
    const std::string tip = *walk.parsedContents()[0].parsedText;
    EXPECT_TRUE(tip == "Tip: skate low, they said." || tip == "Tip: breathe out on the turns.") << tip;

    n = walk.Next(0); // the tips end: back to the choice after the jump
    ASSERT_TRUE(n);
    EXPECT_EQ(walk.dialogue()->title(), "Locker Room");
    EXPECT_EQ(Offered(walk), (std::vector<int>{1, 3})) << "(+) stays after it was taken";

    n = walk.Next(3);
    ASSERT_EQ(n->type, DialogueNodeType::Item);
    EXPECT_EQ(walk.parsedContents()[0].parsedText, "A roll of grip tape");
    // The item is the last node and no return is waiting, so the walk ends here.
    EXPECT_EQ(walk.Next(0), nullptr);
    EXPECT_FALSE(LoggedWarning(""));
}

TEST_F(DemoWalkTest, MorningTalkSpecialVariablesAndDeferredPlan) {
    DialogueRunner walk(ByName("Morning Talk"));
    walk.Start();
    EXPECT_EQ(walk.parsedContents()[0].parsedText, "Hi.");
    walk.Next(0);
    // Compares the first 26 characters, the part that is the same on each run. A missing text
    // becomes an empty one, so the test fails instead of reading an empty optional.
    EXPECT_EQ(walk.parsedContents()[0].parsedText.value_or("").substr(0, 26), "I am DERA, and she will sk");
    const std::string alternative = walk.dialogue()->localVars().GetValue("$alternative");
    EXPECT_TRUE(alternative == "FIRST" || alternative == "SECOND");
    walk.Next(0);
    // The choice is on screen but not taken. Its assignment runs with the Next(0) below, and the
    // following line can then say "train".
    EXPECT_FALSE(walk.dialogue()->localVars().Exists("$plan")) << "assignments wait for the choice";
    walk.Next(0);
    EXPECT_EQ(walk.parsedContents()[0].parsedText, "The plan is train.");
    EXPECT_EQ(walk.parsedContents()[0].mood, MoodType::Sad);
}

TEST_F(DemoWalkTest, LabelsAreReadWithoutChangingAnything) {
    DialogueReference label;
    label.mode = ReferenceMode::ByName;
    label.name = "Locker Room/LOCKER_GREETING";
    // Reading a label must leave no trace: assignments in the text are ignored, and the node's
    // visit count is still 0 afterwards, so a later walk sees the greeting as new. The ten
    // characters compared are common to both variants.
    const std::optional<std::string> text =
        NodeTexts::GetNodeText(label, StringParserMode::IgnoreAssignments, false);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->substr(0, 10), "Hey coach.");
    EXPECT_EQ(ByName("Locker Room")->GetNodeByCustomId("LOCKER_GREETING")->count(), 0);
    DialogueReference missing;
    missing.mode = ReferenceMode::ByName;
    missing.name = "No Such Dialogue";
    // An unknown name gives no text at all, which a caller can tell from a node whose text is
    // empty.
    EXPECT_FALSE(NodeTexts::GetNodeText(missing, StringParserMode::IgnoreAssignments, false));
}

TEST(DemoGenerator, GeneratedDialoguesAreUpToDate) {
    const std::string command =
        "python3 \"" + std::string(SKATEFABLE_SOURCE_DIR) + "/tools/gen_demo_dialogues.py\" --check";
    // The script's exit status decides, so a machine without python3 fails here too. The quotes
    // keep a source path with spaces in one piece.
    EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/gen_demo_dialogues.py and commit what it writes";
}

} // namespace

namespace {

// Takes over the loaded project and ByName, so the helper under test gets the same dialogues as
// the walks above.
class ToolkitWalkTest : public DemoWalkTest {};

TEST_F(ToolkitWalkTest, WalkDialogueEndsOnTheLastNodeAlongTheFirstConnections) {
    // Test Walk ends in a jump to Test Choices, whose first answer goes left.
    EXPECT_EQ(BW::TT::WalkDialogue(ByName("Test Walk")), "Went left.");
    EXPECT_EQ(BW::TT::WalkDialogue(nullptr), "");
}

} // namespace
