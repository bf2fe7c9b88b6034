// Walks of graphs that damaged or hostile data can express: jumps that go round in a circle or
// nest without end, visit counts at the largest int, outputs to nodes that are not there, texts
// too long to quote, and a process that ends with a project still loaded.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "DialogueFixture.h"
#include "dialogue/LocalDataStore.h"
#include "dialogue/save/SaveData.h"
#include "dialogue/support/RunnerTest.h"

using namespace KX::Loquent;
using Testing::NodeDef;
using Testing::NodeType;
using Strings = std::vector<std::string>;

namespace {

class HostileWalkTest : public Testing::RunnerTest {
  protected:
    static NodeDef Line(std::string guid, std::string next = "") {
        return {
            .guid = guid, .type = NodeType::Text, .texts = {"Line " + guid}, .outputs = {std::move(next)}};
    }
    // A jump to `target` (at its node `targetNode`, or its start), resuming at `back` ("" for none).
    static NodeDef Jump(std::string guid, std::string target, std::string back, std::string targetNode = "") {
        return {.guid = std::move(guid),
                .type = NodeType::JumpToDialogue,
                .texts = {std::move(targetNode)},
                .outputs = {std::move(back)},
                .dataStr = std::move(target)};
    }
    void AutoJump(bool on) {
        data().options.dialogueNextBehaviourAtJumpTo =
            on ? DialogueNextBehaviourAtJumpTo::AutoJumpToTargetDialogueNode
               : DialogueNextBehaviourAtJumpTo::DoNothingAndReturnJumpToNode;
    }
    // Runs `body` with jumps followed at once and jump by jump, each time from a clean log.
    template <class F> void InBothJumpModes(F&& body) {
        for (bool autoJump : {true, false}) {
            SCOPED_TRACE(autoJump ? "jumps followed at once" : "jump by jump");
            logs.clear();
            AutoJump(autoJump);
            body();
        }
    }
    // Every node a walk of Next(0) returns, to its end; `limit` keeps a broken walk from hanging the test.
    static Strings Walk(DialogueRunner& walk, int limit = 2000) {
        Strings out;
        for (const DialogueNode* n = walk.Start(); n && limit-- > 0; n = walk.Next(0))
            out.emplace_back(n->guid);
        return out;
    }
    int Errors() const {
        int n = 0;
        for (const auto& e : logs)
            n += e.type == Engine::LogType::Error;
        return n;
    }
};

struct CycleCase {
    const char* name;
    bool autoJump;
    Strings expected; // what the walk returns before it ends
    std::string error;
};

// Data the authoring tool would never write but a typo can: the walk ends with an error naming
// the dialogues and the jump node, and neither recursion nor the flow stack grows without end.
TEST_F(HostileWalkTest, JumpsThatGoRoundInACircleEndTheWalk) {
    const CycleCase cases[] = {
        {"two dialogues that call each other, jumps followed at once",
         true,
         {},
         "The jumps \"A\" (jump node ja) -> \"B\" (jump node jb) -> \"A\" (jump node ja) go round in a "
         "circle"},
        {"two dialogues that call each other, jump by jump",
         false,
         {"ja", "jb", "ja"},
         "go round in a circle"},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        AutoJump(c.autoJump);
        auto a = Add("A", "ja", {Jump("ja", "B", "a2"), Line("a2")});
        Add("B", "jb", {Jump("jb", "A", "b2"), Line("b2")});
        DialogueRunner walk(a);
        EXPECT_EQ(Walk(walk), c.expected);
        EXPECT_TRUE(walk.hasEnded());
        EXPECT_TRUE(walk.jumpBacks().empty());
        EXPECT_TRUE(LoggedError(c.error));
        EXPECT_EQ(Errors(), 1);
    }
}

TEST_F(HostileWalkTest, ADialogueThatJumpsToItselfEndsTheWalk) {
    InBothJumpModes([&] {
        // To its own start, and to the jump node itself as the target node.
        auto start = Add("S", "js", {Jump("js", "S", "s2"), Line("s2")});
        auto self = Add("T", "jt", {Jump("jt", "T", "", "jt")});
        DialogueRunner walkStart(start), walkSelf(self);
        EXPECT_LE(Walk(walkStart).size(), 2u);
        EXPECT_LE(Walk(walkSelf).size(), 2u);
        EXPECT_TRUE(walkStart.hasEnded());
        EXPECT_TRUE(walkSelf.hasEnded());
        EXPECT_TRUE(LoggedError("\"S\" (jump node js) -> \"S\" (jump node js) go round in a circle"));
        EXPECT_TRUE(LoggedError("\"T\" (jump node jt) -> \"T\" (jump node jt) go round in a circle"));
    });
}

TEST_F(HostileWalkTest, CallsThatNestWithoutEndStopAtTheBound) {
    // Each dialogue shows a line and calls the other, with a return: a conversation a player could
    // click through, owing one more return at each jump.
    InBothJumpModes([&] {
        auto a = Add("A", "a1", {Line("a1", "ja"), Jump("ja", "B", "a2"), Line("a2")});
        Add("B", "b1", {Line("b1", "jb"), Jump("jb", "A", "b2"), Line("b2")});
        DialogueRunner walk(a);
        std::size_t deepest = 0;
        int steps = 0;
        for (const DialogueNode* n = walk.Start(); n && steps < 2000; n = walk.Next(0), ++steps)
            deepest = std::max(deepest, walk.jumpBacks().size());
        EXPECT_LT(steps, 2000);
        EXPECT_TRUE(walk.hasEnded());
        EXPECT_EQ(deepest, DialogueRunner::MaxJumpBacks);
        EXPECT_TRUE(LoggedError("The jump from \"A\" (jump node ja) would owe a return on top of 64 others"));
    });
}

TEST_F(HostileWalkTest, AChainOfJumpsPastTheBoundEndsTheWalk) {
    AutoJump(true);
    const int length = static_cast<int>(DialogueRunner::MaxJumpsWithoutLine) + 6;
    for (int k = 0; k < length; ++k)
        Add("D" + std::to_string(k), "j" + std::to_string(k),
            {Jump("j" + std::to_string(k), "D" + std::to_string(k + 1), "")});
    Add("D" + std::to_string(length), "end", {Line("end")});
    DialogueRunner walk(dialogues["D0"]);
    EXPECT_EQ(walk.Start(), nullptr);
    EXPECT_TRUE(walk.hasEnded());
    EXPECT_TRUE(LoggedError("65 jumps in a row reach no line, the last from \"D64\" (jump node j64)"));

    // A shorter chain is a long way round, not an error.
    logs.clear();
    DialogueRunner shorter(dialogues["D10"]);
    ASSERT_NE(shorter.Start(), nullptr);
    EXPECT_EQ(shorter.GetCurrNode()->guid, "end");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(HostileWalkTest, JumpsThatComeRoundThroughALineAreNoCircle) {
    // Plain transfers back and forth, a line in each: a loop the author meant.
    InBothJumpModes([&] {
        auto a = Add("A", "a1", {Line("a1", "ja"), Jump("ja", "B", "")});
        Add("B", "b1", {Line("b1", "jb"), Jump("jb", "A", "")});
        DialogueRunner walk(a);
        EXPECT_EQ(Walk(walk, 300).size(), 300u);
        EXPECT_FALSE(walk.hasEnded());
        EXPECT_TRUE(walk.jumpBacks().empty());
        EXPECT_EQ(Errors(), 0);
    });
}

TEST_F(HostileWalkTest, TheGameGoesOnAfterAFlowError) {
    AutoJump(true);
    auto a = Add("A", "ja", {Jump("ja", "A", "a2"), Line("a2")});
    auto z = Add("Z", "z1", {Line("z1", "z2"), Line("z2")});
    DialogueRunner walk(a);
    EXPECT_EQ(walk.Start(), nullptr);
    // The same walk starts another dialogue, and a fresh walk of the broken one fails alike.
    EXPECT_EQ(walk.Start(z)->guid, "z1");
    EXPECT_EQ(walk.Next(0)->guid, "z2");
    DialogueRunner again(a);
    EXPECT_EQ(again.Start(), nullptr);
}

// A save may hold any count up to the largest int; the next visit must not overflow.
TEST_F(HostileWalkTest, CountsAtTheLargestIntStayThere) {
    auto d = Add("C", "t",
                 {{.guid = "t", .type = NodeType::Text, .texts = {"one", "two", "three"}, .outputs = {"sw"}},
                  {.guid = "sw", .type = NodeType::Switch, .outputs = {"x", "y"}},
                  {.guid = "sl", .type = NodeType::Switch, .outputs = {"x", "y"}, .dataStr = "1"},
                  Line("x", "sl"),
                  Line("y", "sl")});
    const std::string save = R"({"dialogueGuid":"","nodeGuid":"","globalVars":{"ids":[],"types":[],
        "indexInTypeList":[],"boolVals":[],"stringVals":[],"intVals":[],"floatVals":[]},
        "dialoguesLocalData":[{"dialogueGuid":"C","vars":{"ids":[],"types":[],"indexInTypeList":[],
        "boolVals":[],"stringVals":[],"intVals":[],"floatVals":[]},"nodesData":{
        "nodesGuids":["C-entry","t","sw","sl","x","y"],"nodeData":[
        {"count":2147483647,"textsSelectedStates":[]},{"count":2147483647,"textsSelectedStates":[]},
        {"count":2147483647,"textsSelectedStates":[]},{"count":2147483647,"textsSelectedStates":[]},
        {"count":2147483647,"textsSelectedStates":[]},{"count":2147483647,"textsSelectedStates":[]}]}}]})";
    std::string error;
    auto read = SaveFile::Read(save, error);
    ASSERT_TRUE(read) << error;
    LocalDataStore::LoadAllFrom(read->dialoguesLocalData);

    DialogueRunner walk(d);
    const DialogueNode* t = walk.Start();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(walk.parsedContents()[0].parsedText, "three"); // the last variant, as for any late visit
    EXPECT_EQ(walk.GetNextContentNode(*t)->guid, "y");       // a dry run predicts past the largest int
    EXPECT_EQ(walk.Next(0)->guid, "y");
    walk.Next(0); // the loop-mode switch: n % 2 of a count that stayed put
    for (const DialogueNode& n : d->nodes())
        EXPECT_EQ(n.count(), INT_MAX) << n.guid;
    EXPECT_EQ(d->entryNode().count(), INT_MAX);
}

TEST_F(HostileWalkTest, WalkErrorsNameTheNodeAndTheMissingGuid) {
    auto d =
        Add("G", "g1",
            {Line("g1", "GHOST"),
             {.guid = "g2", .type = NodeType::Text, .texts = {"x"}, .outputs = {""}, .customId = "SECOND"}});
    DialogueRunner walk(d);
    ASSERT_NE(walk.Start(), nullptr);
    EXPECT_EQ(walk.Next(0), nullptr);
    EXPECT_TRUE(LoggedError("Couldn't find node by GUID: output 0 of node g1 leads to GHOST"));
    walk.Start("g2");
    EXPECT_EQ(walk.Next(3), nullptr);
    EXPECT_TRUE(
        LoggedError("ConnectionIndex 3 is out of range (total connections for this node: 1) at node g2 "
                    "(\"SECOND\")"));
}

// A hostile text is quoted cut, with its length, wherever a warning names it.
TEST_F(HostileWalkTest, WarningsCutLongTextsWithTheirLength) {
    const std::string unparsable = "[" + std::string(100000, 'x');
    const std::string unknownId = "{" + std::string(100000, 'V') + " == 1}shown";
    auto d = Add("L", "l1",
                 {{.guid = "l1", .type = NodeType::Text, .texts = {unparsable}, .outputs = {"l2"}},
                  {.guid = "l2", .type = NodeType::Text, .texts = {unknownId}, .outputs = {""}}});
    DialogueRunner walk(d);
    walk.Start();
    walk.Next(0);
    ASSERT_TRUE(LoggedWarning("(100001 bytes)\" is unparsable"));
    EXPECT_TRUE(LoggedWarning("bytes)"));
    for (const auto& e : logs)
        EXPECT_LT(e.message.size(), 2500u) << e.message.substr(0, 200);
}

// Ending the process with a project loaded and a walk under way: the statics go in whatever order
// the runtime picks, and nothing is used after it is gone (the sanitizers' build checks).
class ExitTest : public Testing::DialogueTest {};

TEST_F(ExitTest, AProjectStillLoadedAtExitEndsCleanly) {
    EXPECT_EXIT(
        {
            LoadDemo();
            auto guid = FileManager::DialogueNameToDialogueGuid("Test Walk");
            DialogueRunner::Staged(FileManager::GetLoadedDialogueByGuid(*guid)).Start();
            std::exit(FileManager::LoadedDialogues().empty() ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
