// Quests as logic dialogues: the three requests, the walk (the bus before the bark, always the
// first output), the bark kinds and the quest's repeat filters, the headless parse, and the walk
// traps: a walk started inside another, the bus guard across walks, an exception inside a walk,
// a loop along the first outputs.
#include <gtest/gtest.h>

#include "StoryTest.h"
#include "story/DialogueParser.h"
#include "story/Quest.h"

namespace {

namespace LoqVar = KX::Loquent::LoqVar;

using SF::MessageType;
using Testing::NodeType;
using Testing::TaskDef;

class QuestTest : public Testing::StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        NewGame();
    }
    SF::Quest Make(std::shared_ptr<const KX::Loquent::Dialogue> logic) {
        return SF::Quest(SF::LogicDialogue::Held(std::move(logic)));
    }
};

TEST_F(QuestTest, TheRunnableQuestionReadsTheFourAnswersAndCountsTheAffectedCharacter) {
    SF::Quest quest = Make(QuestLogic("q", Answer(true, 5.5f, "INTRO", "dera"), "", {}));
    quest.LogicComputeRunnableAndPriority();
    quest.LogicComputeRunnableAndPriority();
    EXPECT_TRUE(quest.CanRunNow);
    EXPECT_FLOAT_EQ(quest.Priority, 5.5f);
    EXPECT_EQ(quest.Phase, "INTRO");
    EXPECT_EQ(quest.AffectedCharacter, &Npc("Dera"));
    EXPECT_EQ(Npc("Dera").QuestPlayed, 2); // every evaluation counts
    EXPECT_EQ(LoqVar::CMD.Get(), "COMPUTE_RUNNABLE_AND_PRIORITY");

    // A quest that is not waiting to run is not asked.
    quest.QuestState = SF::Quest::State::RUNNING_DO_TICK;
    quest.LogicComputeRunnableAndPriority();
    EXPECT_FALSE(quest.CanRunNow);
    EXPECT_LT(quest.Priority, -1e38f);
    EXPECT_EQ(Npc("Dera").QuestPlayed, 2);
}

// The answers are not cleared between quests: one that sets nothing inherits the last answers.
TEST_F(QuestTest, AQuestThatAnswersNothingInheritsThePreviousQuestsAnswers) {
    SF::Quest first = Make(QuestLogic("first", Answer(true, 2, "INTRO"), "", {}));
    SF::Quest silent = Make(QuestLogic("silent", "{QUEST_RESUME = \"\"}", "", {}));
    first.LogicComputeRunnableAndPriority();
    silent.LogicComputeRunnableAndPriority();
    EXPECT_TRUE(silent.CanRunNow);
    EXPECT_FLOAT_EQ(silent.Priority, 2);
    EXPECT_EQ(silent.Phase, "INTRO");
}

TEST_F(QuestTest, AZeroPriorityIsWarnedAbout) {
    SF::Quest quest = Make(QuestLogic("q", Answer(true, 0, "INTRO"), "", {}));
    quest.LogicComputeRunnableAndPriority();
    EXPECT_TRUE(Logged("with priority zero", Engine::LogType::Info));
}

TEST_F(QuestTest, TheWorldSetUpClearsTheCastAndTheTaskVariablesFirst) {
    for (const auto* v : {&LoqVar::ACTOR_3, &LoqVar::LOCATION_ACTOR_2_SETUP, &LoqVar::LOCATION_ACTOR_1_TARGET,
                          &LoqVar::LOCATION_VIDO_SETUP, &LoqVar::QUEST_DIALOGUE})
        v->Set("STALE");
    LoqVar::LOCK_ACTOR1_FOR.Set(3);
    LoqVar::VIDO_IN_TRANSIT.Set(true);
    SF::Quest quest =
        Make(QuestLogic("q", Answer(true, 1, "INTRO"), "{ACTOR_1 = \"DERA\"}{QUEST_TITLE = \"T\"}", {}));
    quest.barksBarked["old"] = 1;
    quest.LogicWorldComputeSetup();
    EXPECT_EQ(quest.QuestState, SF::Quest::State::SETUPPED);
    EXPECT_EQ(LoqVar::ACTOR_1.Get(), "DERA");
    for (const auto* v : {&LoqVar::ACTOR_3, &LoqVar::LOCATION_ACTOR_2_SETUP, &LoqVar::LOCATION_ACTOR_1_TARGET,
                          &LoqVar::LOCATION_VIDO_SETUP, &LoqVar::QUEST_DIALOGUE})
        EXPECT_EQ(v->Get(), "") << v->name;
    EXPECT_EQ(LoqVar::LOCK_ACTOR1_FOR.Get(), 0);
    EXPECT_FALSE(LoqVar::VIDO_IN_TRANSIT.Get());
    EXPECT_TRUE(quest.barksBarked.empty());
}

struct BarkRow {
    const char* actor;
    int barkType;
    MessageType type;
    float sayAgain;
    int barkTypeAfter;
};

TEST_F(QuestTest, SpokenLinesBecomeBarksByTheirSpeakerAndBarkType) {
    const BarkRow rows[] = {
        {"SHRINK", 0, MessageType::NARRATOR, 300, 0},
        {"SHRINK", 3, MessageType::NARRATOR_ACTOR, 300, 0},
        {"HELP", 1, MessageType::HELP, 3000, 0},
        {"DERA", 1, MessageType::BARK_CHARACTER_IN_PANEL, 300, 0},
        {"DERA", 2, MessageType::FULL_SCREEN, 30, 0},
        {"DERA", 0, MessageType::BARK_CHARACTER_DEFAULT, 0, 0},
        {"DERA", 5, MessageType::BARK_CHARACTER_DEFAULT, 0, 5}, // a default bark leaves BARK_TYPE
    };
    int n = 0;
    for (const BarkRow& row : rows) {
        SCOPED_TRACE(std::string(row.actor) + " " + std::to_string(row.barkType));
        const std::string name = "b" + std::to_string(n++);
        SF::Quest quest = Make(QuestLogic(
            name, Answer(true, 1, "INTRO"), "",
            {TaskDef{"{TASK_TYPE = 2}{BARK_TYPE = " + std::to_string(row.barkType) + "}{BARK_DELAY = 1.5}",
                     {{row.actor, "Two\nlines " + name}}}}));
        LoqVar::TASK_ID.Set(0);
        quest.LogicWorldUpdateTaskAndParams();
        ASSERT_EQ(quest.TaskBarks.size(), 1u);
        const SF::QuestBark& bark = *quest.TaskBarks.front();
        EXPECT_EQ(bark.Type, row.type);
        EXPECT_FLOAT_EQ(bark.SayAgainBoundary, row.sayAgain);
        EXPECT_EQ(bark.ID, row.actor);
        EXPECT_FLOAT_EQ(bark.Delay, 1.5f);
        EXPECT_EQ(bark.ChangeDelta, 0);
        EXPECT_EQ(LoqVar::BARK_TYPE.Get(), row.barkTypeAfter);
        EXPECT_FLOAT_EQ(LoqVar::BARK_DELAY.Get(), 0);
        if (row.type == MessageType::BARK_CHARACTER_IN_PANEL) {
            EXPECT_EQ(bark.Bark, "Two lines " + name);
            EXPECT_EQ(bark.Signature, "DERA"); // no short-name text: the id
        } else {
            EXPECT_EQ(bark.Bark, "Two\nlines " + name);
        }
        LoqVar::BARK_TYPE.Set(0);
    }
    SF::QuestBark nobody;
    nobody.Bark = "Hello";
    EXPECT_EQ(nobody.GUID(), "NOONE_Hello");
}

TEST_F(QuestTest, TheSameBarkWaitsForTheRepeatIntervalAndDefaultBarksForTheFrequency) {
    SF::Quest quest =
        Make(QuestLogic("q", Answer(true, 1, "INTRO"), "",
                        {TaskDef{"{TASK_TYPE = 2}", {{"DERA", "Coach!"}, {"DERA", "Coach!"}}}}));
    LoqVar::TASK_ID.Set(0);
    quest.LogicWorldUpdateTaskAndParams();
    EXPECT_EQ(quest.TaskBarks.size(), 1u); // the second one of the same walk is a repeat
    quest.TaskBarks.clear();
    RunSeconds(19);
    quest.LogicWorldUpdateTaskAndParams();
    EXPECT_TRUE(quest.TaskBarks.empty());
    RunSeconds(1.5);
    quest.LogicWorldUpdateTaskAndParams();
    EXPECT_EQ(quest.TaskBarks.size(), 1u);

    // QUEST_BARK_FREQUENCY 10: a default bark 4 s after any queued bark is dropped, a narrator
    // line then passes and starts the 10 s again.
    LoqVar::QUEST_BARK_FREQUENCY.Set(10);
    auto other = [](const char* actor, const char* text) {
        auto b = std::make_shared<SF::QuestBark>();
        b->ID = actor;
        b->Bark = text;
        b->Type =
            std::string(actor) == "SHRINK" ? MessageType::NARRATOR : MessageType::BARK_CHARACTER_DEFAULT;
        return b;
    };
    quest.TaskBarks.clear();
    RunSeconds(4);
    quest.DoBarkForQuest(other("VIRA", "Hi"));
    EXPECT_TRUE(quest.TaskBarks.empty());
    quest.DoBarkForQuest(other("SHRINK", "Meanwhile"));
    EXPECT_EQ(quest.TaskBarks.size(), 1u);
    RunSeconds(9);
    quest.DoBarkForQuest(other("VIRA", "Hi"));
    EXPECT_EQ(quest.TaskBarks.size(), 1u);
    RunSeconds(1.5);
    quest.DoBarkForQuest(other("VIRA", "Hi"));
    EXPECT_EQ(quest.TaskBarks.size(), 2u);
}

// The bus runs on a node before its bark is made, and the walk always leaves through output 0.
TEST_F(QuestTest, TheWalkRunsTheBusBeforeTheBarkAndTakesTheFirstOutput) {
    auto logic = Add("w", "c",
                     {{"c",
                       NodeType::Choice,
                       {"Left {NARRATOR_MESSAGE = \"left\"}", "Right"},
                       {"l", "r"},
                       "",
                       "",
                       "actor-VIDO"},
                      {"l", NodeType::Text, {"{BARK_TYPE = 2}Going left."}, {""}, "", "", "actor-DERA"},
                      {"r", NodeType::Text, {"Going right."}, {""}, "", "", "actor-DERA"}});
    SF::Quest quest = Make(logic);
    quest.RunTheFullLogicDialogue(true);
    ASSERT_EQ(quest.TaskBarks.size(), 1u);
    EXPECT_EQ(quest.TaskBarks.front()->Bark, "Going left.");
    EXPECT_EQ(quest.TaskBarks.front()->Type, MessageType::FULL_SCREEN);
    EXPECT_EQ(quest.latestNode, logic->GetNodeByGuid("l"));
    EXPECT_NE(quest.sb.find(":: left"), std::string::npos);
}

// Parse collects each speaker's lines and runs the bus once more after the last node.
TEST_F(QuestTest, AHeadlessParseAppliesTheLastNodesCommands) {
    auto talk =
        Add("p", "a",
            {{"a", NodeType::Text, {"One."}, {"b"}, "", "", "actor-DERA"},
             {"b", NodeType::Text, {"Two."}, {"c"}, "", "", "actor-VIRA"},
             {"c", NodeType::Text, {"Three.{NARRATOR_MESSAGE = \"after\"}"}, {""}, "", "", "actor-DERA"}});
    // The bus skips a node it ran for last, so the final command is applied only by the extra run.
    std::optional<SF::ParsedDialogue> parsed = SF::DialogueParser::Parse(talk);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->ActorTexts.size(), 2u);
    EXPECT_EQ(parsed->ActorTexts[0].first->name, "DERA");
    EXPECT_EQ(parsed->ActorTexts[0].second, (std::vector<std::string>{"One.", "Three."}));
    EXPECT_EQ(parsed->GetParsedText(), "One.");
    ASSERT_EQ(feed.posted.size(), 1u);
    EXPECT_EQ(feed.posted[0]->Bark, "after");
}

// A special event fired by the bus during a quest walk may walk another dialogue (a character's
// question): each walk has its own runner, so the quest walk goes on where it was.
TEST_F(QuestTest, AWalkStartedInsideAQuestWalkLeavesItWhereItWas) {
    auto inner = Add("inner", "i1",
                     {{"i1", NodeType::Text, {"Inner one."}, {"i2"}, "", "", "actor-VIRA"},
                      {"i2", NodeType::Text, {"Inner two."}, {""}, "", "", "actor-VIRA"}});
    std::vector<std::string> innerLines;
    events.actions["ASK"] = [&] {
        if (auto parsed = SF::DialogueParser::Parse(inner)) innerLines = parsed->ActorTexts[0].second;
    };
    auto outer =
        Add("outer", "o1",
            {{"o1", NodeType::Text, {"{STORY_SPECIAL_EVENT = \"ASK\"}First."}, {"o2"}, "", "", "actor-DERA"},
             {"o2", NodeType::Text, {"Second."}, {"o3"}, "", "", "actor-DERA"},
             {"o3", NodeType::Text, {"Third."}, {""}, "", "", "actor-DERA"}});
    SF::Quest quest = Make(outer);
    quest.RunTheFullLogicDialogue(true);
    EXPECT_EQ(innerLines, (std::vector<std::string>{"Inner one.", "Inner two."}));
    std::vector<std::string> barks;
    for (const auto& b : quest.TaskBarks)
        barks.push_back(b->Bark);
    EXPECT_EQ(barks, (std::vector<std::string>{"First.", "Second.", "Third."}));
    EXPECT_EQ(quest.latestNode, outer->GetNodeByGuid("o3"));
}

// Two walks of a one-node logic dialogue end and start on the same node: the second walk still
// applies that node's commands.
TEST_F(QuestTest, TheBusGuardDoesNotSkipTheFirstNodeOfTheNextWalk) {
    auto single = Add("single", "s", {{"s", NodeType::Text, {"{AUDIO_PLAY = \"TICK\"}"}, {""}}});
    SF::Quest quest = Make(single);
    quest.RunTheFullLogicDialogue(false);
    quest.RunTheFullLogicDialogue(false);
    EXPECT_EQ(shell->played, (std::vector<std::string>{"TICK", "TICK"}));
}

// Broken content inside a walk is logged, ends that walk, and the quest is set up all the same.
TEST_F(QuestTest, AnExceptionInsideAWalkEndsTheWalkAndNotTheQuest) {
    events.actions["BROKEN"] = [] { throw std::runtime_error("No NPC for GHOST"); };
    auto logic = Add("broken", "a",
                     {{"a", NodeType::Text, {"{STORY_SPECIAL_EVENT = \"BROKEN\"}"}, {"b"}},
                      {"b", NodeType::Text, {"{ACTOR_1 = \"DERA\"}"}, {""}}});
    SF::Quest quest = Make(logic);
    quest.LogicWorldComputeSetup();
    EXPECT_EQ(quest.QuestState, SF::Quest::State::SETUPPED);
    EXPECT_TRUE(LoggedError("No NPC for GHOST"));
    EXPECT_EQ(LoqVar::ACTOR_1.Get(), "DERA"); // the bus dropped the event; the walk went on
}

TEST_F(QuestTest, AWalkThatLoopsAlongItsFirstOutputsIsCut) {
    auto loop = Add("loop", "a",
                    {{"a", NodeType::Text, {"{CMD_PARAM1 += 1}"}, {"b"}},
                     {"b", NodeType::Text, {"{CMD_PARAM2 += 1}"}, {"a"}}});
    SF::Quest quest = Make(loop);
    quest.RunTheFullLogicDialogue(false);
    EXPECT_TRUE(LoggedError("more than 2000 nodes"));
    // Each node's assignment runs when it is entered; the node the walk stops at was entered too.
    EXPECT_EQ(LoqVar::CMD_PARAM1.Get() + LoqVar::CMD_PARAM2.Get(), SF::DialogueWalks::kMaxNodes + 1);
}

TEST_F(QuestTest, TheDebugLineNamesTheQuestItsStateAndItsTask) {
    SF::Quest quest = Make(QuestLogic("q", Answer(true, 1, "INTRO"), "", {}));
    LoqVar::QUEST_TITLE.Set("Dera's morning");
    LoqVar::TASK_ID.Set(2);
    LoqVar::TASK_ELAPSED.Set(3.14159f);
    LoqVar::TASK_TYPE.Set(1);
    director->Run().TICK_NUMBER = 7;
    EXPECT_EQ(quest.DebugInfo(),
              "QUEST: Dera's morning QuestState: TO_BE_RUN TASK #2 EL.3.14 TYPE 1 TK: 7\n");
}

} // namespace
