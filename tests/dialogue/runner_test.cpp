// Walks of small graphs: navigation nodes, counts, steps, jumps and returns, dry runs, set-up runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "dialogue/DialogueVars.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/support/RunnerTest.h"

using namespace KX::Loquent;
using Testing::NodeDef;
using Testing::NodeType;
using Strings = std::vector<std::string>;

namespace {

// Drives DialogueRunner over small graphs built in code and checks where it stops, what it counts,
// assigns and logs, and how it moves between dialogues. A test makes its nodes with Text, Nav or a
// NodeDef literal, registers them with Add under a dialogue GUID and an entry target, then steps
// with Start and Next or lets WalkGuids gather the stops. A jump names its target by the GUID
// given to Add, so the target must be added before the walk follows the jump. Visit counts and
// variables live outside the runner, so within a test a second runner sees what the first one
// left.
class RunnerTest : public Testing::RunnerTest {};

// `next` is the GUID of the node that the single output leads to. Left empty, the output leads
// nowhere and a walk ends after this node.
NodeDef Text(std::string guid, std::string text, std::string next = "") {
    return {.guid = std::move(guid),
            .type = NodeType::Text,
            .texts = {std::move(text)},
            .outputs = {std::move(next)}};
}
// For the nodes that steer a walk. The meaning of dataStr depends on the type: "3" makes a
// Condition an OR, and "1" makes a Switch start over after its last output.
NodeDef Nav(std::string guid, NodeType type, Strings texts, Strings outputs, std::string dataStr = "") {
    return {.guid = std::move(guid),
            .type = type,
            .texts = std::move(texts),
            .outputs = std::move(outputs),
            .dataStr = std::move(dataStr)};
}

// `outputs` is the number of target nodes the test makes, named o0, o1 and so on after the output
// leading to them, so an `expected` of "o1" means that output 1 was taken.
struct ConditionCase {
    const char* name;
    NodeType type;
    Strings texts;
    std::string dataStr;
    int outputs;
    std::string expected; // the node reached
};

// Which output a condition node takes; "X" is a condition that must never be evaluated.
TEST_F(RunnerTest, ConditionOutputs) {
    // A Condition goes to output 1 when it holds and to output 0 when it fails. A MultiCondition
    // takes the output with the index of the first text that holds, or the last output if none
    // does, which is why its rows have one output more than texts.
    LoquentVars::SetInt("TASK_ID", 1);
    const ConditionCase cases[] = {
        {"AND, all hold", NodeType::Condition, {"TASK_ID == 1", "TASK_ID > 0"}, "", 2, "o1"},
        {"AND stops at the first failure",
         NodeType::Condition,
         {"TASK_ID == 1", "TASK_ID == 2", "X"},
         "",
         2,
         "o0"},
        {"OR stops at the first that holds",
         NodeType::Condition,
         {"TASK_ID == 2", "TASK_ID == 1", "X"},
         "3",
         2,
         "o1"},
        {"OR, none holds", NodeType::Condition, {"TASK_ID == 2", "TASK_ID == 3"}, "3", 2, "o0"},
        {"no texts", NodeType::Condition, {}, "", 2, "o1"},
        {"braces are optional", NodeType::Condition, {"{TASK_ID == 1}"}, "", 2, "o1"},
        {"a misspelt variable fails", NodeType::Condition, {"TASK_IDD == 1"}, "", 2, "o0"},
        {"first multi-condition that holds",
         NodeType::MultiCondition,
         {"TASK_ID == 0", "TASK_ID == 1", "X"},
         "",
         4,
         "o1"},
        {"multi-condition falls through to the last",
         NodeType::MultiCondition,
         {"TASK_ID == 5", "TASK_ID == 6"},
         "",
         3,
         "o2"},
    };
    for (const ConditionCase& c : cases) {
        logs.clear();
        Strings outputs;
        std::vector<NodeDef> nodes;
        for (int i = 0; i < c.outputs; ++i) {
            outputs.push_back("o" + std::to_string(i));
            nodes.push_back(Text("o" + std::to_string(i), "text"));
        }
        Strings texts = c.texts;
        // Turns the marker into a condition on an undefined name. If it were evaluated, a warning
        // naming NOT_DEFINED would be logged, and the last check of the loop looks for exactly
        // that.
        for (auto& t : texts)
            if (t == "X") t = "NOT_DEFINED == 1";
        nodes.push_back(Nav("c", c.type, texts, outputs, c.dataStr));
        auto d = Add("d", "c", nodes);
        DialogueRunner walk(d);
        const DialogueNode* n = walk.Start();
        ASSERT_NE(n, nullptr) << c.name;
        EXPECT_EQ(n->guid, c.expected) << c.name;
        EXPECT_FALSE(LoggedWarning("NOT_DEFINED")) << c.name << ": short-circuit";
    }
}

TEST_F(RunnerTest, SwitchModesFollowTheVisitCount) {
    struct SwitchCase {
        std::string dataStr;
        Strings expected; // per visit
    };
    // With three outputs the default mode stays on the last one from the third visit on. Mode "1"
    // wraps round: the fourth visit has the zero-based number 3, and 3 modulo 3 is 0, so it takes
    // o0 again.
    const SwitchCase cases[] = {
        {"", {"o0", "o1", "o2", "o2", "o2"}},
        {"1", {"o0", "o1", "o2", "o0", "o1"}},
    };
    for (const SwitchCase& c : cases) {
        // The visit count is kept by dialogue and node, and both cases use the same GUIDs. Without
        // this the second case would go on from the count of the first.
        LocalDataStore::Clear();
        auto d = Add("d", "s",
                     {Nav("s", NodeType::Switch, {}, {"o0", "o1", "o2"}, c.dataStr), Text("o0", "zero"),
                      Text("o1", "one"), Text("o2", "two")});
        DialogueRunner walk(d);
        // A dry run before the first visit predicts what the first visit takes.
        EXPECT_EQ(DialogueRunner::GetFirstContentNode(*d)->guid, "o0") << c.dataStr;
        Strings seen;
        // Start goes back to the entry node, so a further call is a further visit to the switch.
        for (std::size_t visit = 0; visit < c.expected.size(); ++visit)
            seen.emplace_back(walk.Start()->guid);
        EXPECT_EQ(seen, c.expected) << "dataStr \"" << c.dataStr << "\"";
    }
}

TEST_F(RunnerTest, SmartRandomSwitchUsesEveryOutputOncePerCycle) {
    data().randomBehaviour = RandomBehaviour::Smart;
    auto d = Add("d", "s",
                 {Nav("s", NodeType::Switch, {}, {"o0", "o1", "o2"}, "2"), Text("o0", "zero"),
                  Text("o1", "one"), Text("o2", "two")});
    DialogueRunner walk(d);
    // A set drops repeats, so a size of 3 after three draws means that no output came up twice,
    // whatever the random numbers were.
    std::set<std::string> cycle;
    for (int i = 0; i < 3; ++i)
        cycle.insert(std::string(walk.Start()->guid));
    EXPECT_EQ(cycle.size(), 3u);
}

TEST_F(RunnerTest, RandomNodeIsUniformAndRepeatsUnderTheSameSeed) {
    auto d =
        Add("d", "r", {Nav("r", NodeType::Random, {}, {"o0", "o1"}), Text("o0", "zero"), Text("o1", "one")});
    auto draw = [&] {
        // Seeding inside the lambda makes both calls begin at the same point of the random
        // sequence. Seeded once outside, the second call would carry on where the first stopped.
        Engine::Random::SetMasterSeed(99);
        DialogueRunner walk(d);
        Strings seen;
        for (int i = 0; i < 40; ++i)
            seen.emplace_back(walk.Start()->guid);
        return seen;
    };
    const Strings first = draw();
    EXPECT_EQ(draw(), first);
    // With a fair choice between two outputs the chance of missing one in forty draws is 2 in 2 to
    // the power of 40. The fixed seed also keeps the result the same from run to run.
    EXPECT_NE(std::count(first.begin(), first.end(), "o0"), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), "o1"), 0);
}

TEST_F(RunnerTest, NotesLayoutsAndPauses) {
    LoquentVars::SetInt("TASK_ID", 0);
    // The assignment stands in the note's braces, ahead of the text that prints the variable, so
    // it takes effect before the walk gets to t.
    auto d = Add("d", "note",
                 {Nav("note", NodeType::Note, {"{TASK_ID = 5}a note"}, {"layout"}),
                  Nav("layout", NodeType::Layout, {}, {"pause"}), Nav("pause", NodeType::Pause, {}, {"t"}),
                  Text("t", "TASK_ID is {=TASK_ID}")});
    DialogueRunner walk(d);
    // Only stops are listed: the note and the layout are passed through, while a pause holds the
    // walk until the next step.
    EXPECT_EQ(WalkGuids(walk), (Strings{"pause", "t"}));
    EXPECT_EQ(LoquentVars::GetInt("TASK_ID"), 5) << "a note passed through is parsed";
    // The walk above ran to its end and has no current node, so it is started again to look at the
    // state on the pause.
    walk.Start();
    EXPECT_EQ(walk.playState(), DialoguePlayState::AtPauseNode);
    // With the note behaviour Enter, a note is content.
    data().noteNodeBehaviour = NoteNodeBehaviour::Enter;
    DialogueRunner again(d);
    EXPECT_EQ(again.Start()->guid, "note");
    EXPECT_EQ(again.playState(), DialoguePlayState::AtNoteNode);
}

TEST_F(RunnerTest, CountsRiseBeforeEntryAndShowInCountVariable) {
    auto d = Add("d", "t",
                 {{.guid = "t",
                   .type = NodeType::Text,
                   .texts = {"[$count$?Hi.|Hi again.|You again?] ({=$count$})"},
                   .outputs = {""}}});
    DialogueRunner walk(d);
    // The count goes up before the text is parsed, so the first visit reads 1 and not 0. Counts 1,
    // 2 and 3 pick the three wordings in turn, and 4, being past the end, stays with the last.
    Strings shown;
    for (int i = 0; i < 4; ++i) {
        walk.Start();
        shown.push_back(*walk.parsedContents().at(0).parsedText);
    }
    EXPECT_EQ(shown, (Strings{"Hi. (1)", "Hi again. (2)", "You again? (3)", "You again? (4)"}));
    // The entry node is counted too, once for each of the four starts.
    EXPECT_EQ(d->entryNode().count(), 4);
}

TEST_F(RunnerTest, StepsComeInOrder) {
    auto d = Add("d", "a", {Text("a", "A", "b"), Text("b", "B")});
    DialogueRunner walk(d);
    Strings steps;
    // Indexed by the value of the step type, so the names must stand in the order of the enum.
    const char* names[] = {"Start", "Enter", "Exit", "End"};
    walk.OnDialogueStep.Subscribe([&](DialogueNodeStepType s, const Dialogue&, const DialogueNode* n) {
        steps.push_back(std::string(names[static_cast<int>(s)]) + " " + std::string(n ? n->guid : "-"));
    });
    // The global notifier reports the same steps as the runner's own event, so this ends up equal
    // to the length of the list.
    int notified = 0;
    LoquentNotifier::OnDialogueStep().Subscribe(
        [&](DialogueNodeStepType, const Dialogue&, const DialogueNode*) { ++notified; });
    WalkGuids(walk);
    // Start and End frame the walk and carry its first and last node. In between, a is left before
    // b is entered.
    EXPECT_EQ(steps, (Strings{"Start a", "Enter a", "Exit a", "Enter b", "Exit b", "End b"}));
    EXPECT_EQ(notified, 6);
    EXPECT_TRUE(walk.hasEnded());
    EXPECT_EQ(walk.playState(), DialoguePlayState::None);

    // An entry node without a connection ends at once, naming the entry node.
    steps.clear();
    // The empty second argument leaves the entry node without a target, so x cannot be reached. As
    // no node is entered, there is no Start or Enter step; e-entry is the GUID of the entry node
    // in dialogue e.
    auto empty = Add("e", "", {Text("x", "never")});
    DialogueRunner none(empty);
    none.OnDialogueStep.Subscribe([&](DialogueNodeStepType s, const Dialogue&, const DialogueNode* n) {
        steps.push_back(std::string(names[static_cast<int>(s)]) + " " + std::string(n ? n->guid : "-"));
    });
    EXPECT_EQ(none.Start(), nullptr);
    EXPECT_EQ(steps, (Strings{"Exit e-entry", "End e-entry"}));
}

TEST_F(RunnerTest, NextWithoutACurrentNode) {
    auto d = Add("d", "a", {Text("a", "A")});
    DialogueRunner walk(d);
    walk.Start();
    // This call leaves a, the last node, and so ends the walk. The one after it finds no current
    // node, logs that and gives null.
    EXPECT_EQ(walk.Next(0), nullptr);
    EXPECT_EQ(walk.Next(0), nullptr);
    EXPECT_TRUE(Logged("CurrentNode is NULL, exiting and returning a NULL node", Engine::LogType::Info));
    // The same runner obeys the change, so the option is read when Next is called and not when the
    // runner is made.
    data().options.dialogueNextBehaviourWithNullNode =
        DialogueNextBehaviourWithNullNode::RestartDialogueAndReturnFirstNode;
    const DialogueNode* again = walk.Next(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->guid, "a");
}

TEST_F(RunnerTest, BrokenOutputsAreReported) {
    auto d = Add("d", "a", {Text("a", "A", "missing"), Text("b", "B")});
    DialogueRunner walk(d);
    walk.Start();
    // The index is checked before the target: 3 fails because a has one output, while 0 passes and
    // fails afterwards, since no node has the GUID "missing".
    EXPECT_EQ(walk.Next(3), nullptr);
    EXPECT_TRUE(LoggedError("ConnectionIndex 3 is out of range (total connections for this node: 1)"));
    EXPECT_EQ(walk.Next(0), nullptr);
    EXPECT_TRUE(LoggedError("Couldn't find node by GUID"));
    EXPECT_EQ(walk.GetCurrNode()->guid, "a") << "the walk stays where it was";
    EXPECT_EQ(walk.Start("nope"), nullptr);
    EXPECT_TRUE(LoggedError("Node GUID not found"));
}

// A loop of navigation nodes that never reaches content ends the walk instead of hanging.
TEST_F(RunnerTest, NavigationLoopEnds) {
    // Without texts c counts as holding and takes output 1, and l leads back to c. Both outputs of
    // c go to l, so the loop closes whichever way it turns.
    auto d =
        Add("d", "c", {Nav("c", NodeType::Condition, {}, {"l", "l"}), Nav("l", NodeType::Layout, {}, {"c"})});
    DialogueRunner walk(d);
    EXPECT_EQ(walk.Start(), nullptr);
    EXPECT_TRUE(LoggedError("navigation nodes in a loop"));
    // The dry run follows the same loop and has to give up as well.
    EXPECT_EQ(DialogueRunner::GetFirstContentNode(*d), nullptr);
}

// ---- jumps

TEST_F(RunnerTest, CallAndReturn) {
    // A: a1 -> jump to B (returns to a2); B: b1 -> end.
    auto a = Add(
        "A", "a1",
        {Text("a1", "A1", "j"),
         {.guid = "j", .type = NodeType::JumpToDialogue, .texts = {""}, .outputs = {"a2"}, .dataStr = "B"},
         Text("a2", "A2")});
    // B can be added after A because the target is looked up only when the jump is followed.
    Add("B", "b1", {Text("b1", "B1")});
    DialogueRunner walk(a);
    // With the default setting the jump node is returned; Next(0) then follows it.
    EXPECT_EQ(WalkGuids(walk), (Strings{"a1", "j", "b1", "a2"}));
    // dialogue() follows the walk across jumps; after the return it is A again.
    EXPECT_EQ(walk.dialogue()->guid(), "A");
    ASSERT_NE(walk.History(0), nullptr);
    EXPECT_EQ(walk.History(0)->node->guid, "a2");
    EXPECT_EQ(walk.History(-1), nullptr) << "the resumed dialogue's history starts afresh";

    // In this mode the jump node is no stop of its own: a single Next goes from a1 to b1. The way
    // back to a2 stays the same.
    data().options.dialogueNextBehaviourAtJumpTo =
        DialogueNextBehaviourAtJumpTo::AutoJumpToTargetDialogueNode;
    DialogueRunner autoJump(a);
    EXPECT_EQ(WalkGuids(autoJump), (Strings{"a1", "b1", "a2"}));
}

TEST_F(RunnerTest, NestedJumpsReturnNewestFirstAndTransfersDoNotReturn) {
    // A calls B, B calls C; C ends -> back in B; B ends -> back in A. D is a plain transfer.
    auto jump = [](std::string guid, std::string target, std::string back) {
        // `back` becomes the jump node's own output, where the caller goes on once the target has
        // ended. Empty, there is nothing to come back to and the jump is a plain transfer.
        return NodeDef{.guid = std::move(guid),
                       .type = NodeType::JumpToDialogue,
                       .texts = {""},
                       .outputs = {std::move(back)},
                       .dataStr = std::move(target)};
    };
    auto a = Add("A", "a1", {Text("a1", "A1", "ja"), jump("ja", "B", "a2"), Text("a2", "A2")});
    Add("B", "b1", {Text("b1", "B1", "jb"), jump("jb", "C", "b2"), Text("b2", "B2")});
    Add("C", "c1", {Text("c1", "C1")});
    data().options.dialogueNextBehaviourAtJumpTo =
        DialogueNextBehaviourAtJumpTo::AutoJumpToTargetDialogueNode;
    DialogueRunner walk(a);
    // At c1 two returns are waiting, a2 and above it b2. The end of c1 takes the newer one, b2,
    // whose own end then takes a2, and none is left.
    EXPECT_EQ(WalkGuids(walk), (Strings{"a1", "b1", "c1", "b2", "a2"}));
    EXPECT_TRUE(walk.jumpBacks().empty());

    auto t = Add("T", "t1", {Text("t1", "T1", "jt"), jump("jt", "C", "")});
    DialogueRunner transfer(t);
    EXPECT_EQ(WalkGuids(transfer), (Strings{"t1", "c1"}));
}

TEST_F(RunnerTest, JumpToADialogueThatIsNotLoadedEndsTheWalk) {
    auto a = Add(
        "A", "a1",
        {Text("a1", "A1", "j"),
         {.guid = "j", .type = NodeType::JumpToDialogue, .texts = {""}, .outputs = {"a2"}, .dataStr = "NOPE"},
         Text("a2", "A2")});
    DialogueRunner walk(a);
    // The jump node itself is still a stop. Only the Next after it looks for NOPE, and with no
    // target the walk ends there and does not go on to a2.
    EXPECT_EQ(WalkGuids(walk), (Strings{"a1", "j"}));
    EXPECT_TRUE(LoggedWarning("The jump's target dialogue (NOPE) is not loaded"));
}

// Another walk of the called dialogue is another conversation: it does not return into A.
TEST_F(RunnerTest, WalksDoNotShareFlow) {
    auto a = Add(
        "A", "a1",
        {Text("a1", "A1", "j"),
         {.guid = "j", .type = NodeType::JumpToDialogue, .texts = {""}, .outputs = {"a2"}, .dataStr = "B"},
         Text("a2", "A2")});
    auto b = Add("B", "b1", {Text("b1", "B1")});
    DialogueRunner walk(a);
    walk.Start();
    walk.Next(0); // at the jump node
    DialogueRunner other(b);
    EXPECT_EQ(WalkGuids(other), (Strings{"b1"}));
    // By now the other walk has run through B to its end. This one still stands at j and still
    // comes back to a2, so the position and the pending return belong to the runner and not to the
    // dialogue.
    EXPECT_EQ(walk.Next(0)->guid, "b1");
    EXPECT_EQ(walk.Next(0)->guid, "a2");
}

TEST_F(RunnerTest, FlowResetDropsPendingReturns) {
    auto a = Add(
        "A", "a1",
        {Text("a1", "A1", "j"),
         {.guid = "j", .type = NodeType::JumpToDialogue, .texts = {""}, .outputs = {"a2"}, .dataStr = "B"},
         Text("a2", "A2")});
    Add("B", "b1", {Text("b1", "B1")});
    DialogueRunner walk(a);
    walk.Start();
    walk.Next(0);
    EXPECT_EQ(walk.Next(0)->guid, "b1");
    // Entering B has put one return aside, to a2. The reset is a static call, yet it reaches this
    // running walk: the return is dropped, and the end of b1 becomes the end of the walk.
    ASSERT_EQ(walk.jumpBacks().size(), 1u);
    DialogueRunner::ResetFlow(); // what a project load or unload does
    EXPECT_EQ(walk.Next(0), nullptr);
}

// A walk started from inside another walk's step (the story's command bus does this) leaves the
// outer walk where it was.
TEST_F(RunnerTest, NestedWalkDoesNotDisturbTheOuterOne) {
    auto quest =
        Add("Q", "q1", {Text("q1", "{$seen = 1}one", "q2"), Text("q2", "two", "q3"), Text("q3", "three")});
    auto inner = Add("I", "i1", {Text("i1", "{$x = 1}inner one", "i2"), Text("i2", "inner two")});
    DialogueRunner outer(quest);
    Strings nested;
    outer.OnDialogueStep.Subscribe([&](DialogueNodeStepType s, const Dialogue&, const DialogueNode* n) {
        // The step type is tested before n is used, because a handler may be given a null node,
        // and only an Enter step gets as far as reading the GUID.
        if (s != DialogueNodeStepType::Enter || n->guid != "q2") return;
        // Runs to its end inside the handler, before the outer walk's step has finished.
        DialogueRunner nestedWalk(inner);
        nested = WalkGuids(nestedWalk);
    });
    EXPECT_EQ(WalkGuids(outer), (Strings{"q1", "q2", "q3"}));
    EXPECT_EQ(nested, (Strings{"i1", "i2"}));
    // Even the same dialogue, walked inside its own walk.
    DialogueRunner self(quest);
    bool once = false;
    self.OnDialogueStep.Subscribe([&](DialogueNodeStepType s, const Dialogue&, const DialogueNode* n) {
        if (once || s != DialogueNodeStepType::Enter || n->guid != "q2") return;
        once = true;
        DialogueRunner again(quest);
        nested = WalkGuids(again);
    });
    EXPECT_EQ(WalkGuids(self), (Strings{"q1", "q2", "q3"}));
    EXPECT_EQ(nested, (Strings{"q1", "q2", "q3"}));
}

// ---- dry runs, continue, set-up

TEST_F(RunnerTest, DryRunsChangeNothing) {
    auto d = Add("d", "s",
                 {Nav("s", NodeType::Switch, {}, {"o0", "o1"}), Text("o0", "{TASK_ID = 9}zero", "o1"),
                  Text("o1", "one")});
    DialogueRunner walk(d);
    EXPECT_EQ(walk.Start()->guid, "o0");
    const int before = d->nodes()[0].count();
    // The pointer is kept to show later that the newest entry is still the same object and not
    // merely an equal one.
    const ContentHistory* newest = walk.History(0);
    // The three calls reach o1 by different ways. PeekNext goes on from the current node o0; the
    // other two pass through the switch, which has been visited once, so its next visit takes
    // output 1.
    EXPECT_EQ(walk.PeekNext(0, true)->guid, "o1");
    EXPECT_EQ(walk.GetNextContentNode(d->nodes()[0])->guid, "o1") << "the switch's next visit is its second";
    EXPECT_EQ(DialogueRunner::GetFirstContentNode(*d)->guid, "o1");
    EXPECT_EQ(walk.GetCurrNode()->guid, "o0");
    EXPECT_EQ(walk.playState(), DialoguePlayState::AtTextNode);
    EXPECT_EQ(d->nodes()[0].count(), before);
    EXPECT_EQ(walk.History(0), newest);
    EXPECT_EQ(walk.History()->size(), 1u);
}

TEST_F(RunnerTest, ContinueNeitherCountsNorAssigns) {
    auto d = Add("d", "n", {Nav("n", NodeType::Note, {"{TASK_ID = 4}"}, {"t"}), Text("t", "{TASK_ID = 5}T")});
    DialogueRunner walk(d);
    EXPECT_EQ(walk.Continue()->guid, "t");
    // Both assignments were passed over on the way to t. The Start below goes the same way in
    // full: the note sets 4, then t sets 5, and 5 is what remains.
    EXPECT_EQ(LoquentVars::GetInt("TASK_ID"), 0);
    EXPECT_EQ(d->nodes()[1].count(), 0);
    EXPECT_EQ(walk.Start()->guid, "t");
    EXPECT_EQ(LoquentVars::GetInt("TASK_ID"), 5);
    EXPECT_EQ(d->nodes()[1].count(), 1);
}

TEST_F(RunnerTest, RunAsSetup) {
    auto d = Add("d", "c",
                 {{.guid = "c",
                   .type = NodeType::Choice,
                   .texts = {"{TASK_ID = 1}first", "{TASK_ID = 2}second"},
                   .outputs = {"t", "t"}},
                  Text("t", "{SELF_ESTEEM += 1}"),
                  {.guid = "red",
                   .type = NodeType::Text,
                   .texts = {"{QUEST_CAN_RUN = true}"},
                   .outputs = {""},
                   .overlay = GUINodeOverlay::RedBars},
                  Text("root2", "{CMD = \"SET\"}")});
    // Counting the calls as well as the variables tells one report of three changes from three
    // reports of one change.
    int changes = 0;
    std::size_t reported = 0;
    LoquentNotifier::OnVarsChanged().Subscribe([&](const ChangedVarsSummary& s) {
        ++changes;
        reported = s.changedVars.size();
    });
    int steps = 0;
    DialogueRunner walk(d);
    // Subscribed so that the zero below means something: a set-up run raises no steps on the
    // runner, and it leaves no history either.
    walk.OnDialogueStep.Subscribe([&](auto, auto&, auto) { ++steps; });
    // From c, choice 0 sets TASK_ID to 1 and leads to t, which adds 1 to SELF_ESTEEM. No other
    // node leads to root2, so it runs as a root of its own and sets CMD. With red skipped, that
    // makes the three changed variables.
    walk.RunAsSetup(false, true);
    EXPECT_EQ(LoquentVars::GetInt("TASK_ID"), 1) << "choice 0 is taken";
    EXPECT_TRUE(LocalDataStore::NodeLocalData::GetSelectedState("d", "c", 0));
    EXPECT_EQ(LoquentVars::GetInt("SELF_ESTEEM"), 1);
    EXPECT_FALSE(LoquentVars::GetBool("QUEST_CAN_RUN")) << "RedBars nodes are skipped";
    EXPECT_EQ(LoquentVars::GetString("CMD"), "SET") << "every root runs";
    EXPECT_EQ(changes, 1) << "the changes are reported once";
    EXPECT_EQ(reported, 3u);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(walk.History(), nullptr);
}

TEST_F(RunnerTest, HistoryQueries) {
    auto d = Add("d", "a",
                 {Text("a", "A", "c"),
                  {.guid = "c", .type = NodeType::Choice, .texts = {"Go"}, .outputs = {"b"}},
                  Text("b", "B")});
    DialogueRunner walk(d);
    EXPECT_FALSE(walk.HasHistory(0));
    walk.Start();
    walk.Next(0);
    walk.Next(0);
    EXPECT_EQ(walk.History(0)->node->guid, "b");
    // 0 is the newest entry and negative numbers go back from it. After a, c and b, -1 is c and -2
    // is a, while -3 lies before the first entry and gives null.
    EXPECT_EQ(walk.History(-1)->node->guid, "c");
    EXPECT_EQ(walk.History(-1)->parsedText, "Go") << "a choice's entry holds the choice taken";
    // With a type given, only entries of that type are counted. The text entries are b and a, so
    // -1 passes over the choice between them and gives a.
    EXPECT_EQ(walk.History(0, NodeType::Choice)->node->guid, "c");
    EXPECT_EQ(walk.History(0, NodeType::Text)->node->guid, "b");
    EXPECT_EQ(walk.History(-1, NodeType::Text)->node->guid, "a");
    EXPECT_EQ(walk.History(-3), nullptr);
    EXPECT_EQ(walk.HistoryType(-2), NodeType::Text);
    EXPECT_EQ(walk.History(1), nullptr);
    EXPECT_TRUE(LoggedWarning("\"playedOrder\" parameter must be 0 or negative"));
}

TEST_F(RunnerTest, NodeHelpers) {
    auto d = Add("d", "a",
                 {Text("a", "A", "c"), Nav("c", NodeType::Condition, {"TASK_ID == 1"}, {"", "b"}),
                  Text("b", "B"), Text("lone", "L")});
    const DialogueNode& a = d->nodes()[0];
    // With false only the connection counts. With true the way ahead is tried out: TASK_ID is not
    // 1 yet, so c takes output 0, which leads nowhere.
    EXPECT_TRUE(DialogueRunner::HasNext(a, false));
    EXPECT_FALSE(DialogueRunner::HasNext(a, true)) << "the condition fails: nothing to show after a";
    LoquentVars::SetInt("TASK_ID", 1);
    EXPECT_TRUE(DialogueRunner::HasNext(a, true));
    EXPECT_FALSE(DialogueRunner::HasParent(a)) << "only the entry node leads to it";
    EXPECT_TRUE(DialogueRunner::HasParent(d->nodes()[2]));
    // No node leads to "lone", and the entry node goes to a, so it is reached only by starting
    // right on it.
    EXPECT_EQ(DialogueRunner::StartDialogueFromHere(d->nodes()[3])->guid, "lone");
}

TEST_F(RunnerTest, TriggersFireByEventInListOrder) {
    NodeDef t = Text("t", "T", "u");
    // The first and third triggers name no event and fire on entry; the second waits for the exit.
    // The two entry triggers share a type, so their texts are what shows the order.
    t.triggers = {{TriggerType::Layouts__DEFAULT, "enter-1"},
                  {TriggerType::NodeStyle__CLOUD_T0, "exit", AccessoryEventType::Exit},
                  {TriggerType::Layouts__DEFAULT, "enter-2"}};
    auto d = Add("d", "t", {t, Text("u", "U")});
    Strings fired;
    // The text comes as a view, which need not outlive the call, so it is copied into a string.
    LoquentNotifier::OnTrigger().Subscribe(
        [&](TriggerType, std::string_view text) { fired.emplace_back(text); });
    DialogueRunner walk(d);
    walk.Start();
    EXPECT_EQ(fired, (Strings{"enter-1", "enter-2"}));
    // Leaving t fires its exit trigger. Entering u adds nothing to the list, since it has no
    // triggers.
    walk.Next(0);
    EXPECT_EQ(fired, (Strings{"enter-1", "enter-2", "exit"}));
    DialogueRunner::GetFirstContentNode(*d);
    EXPECT_EQ(fired.size(), 3u) << "dry runs fire nothing";
}

} // namespace
