// The director's tick against fake staging: when a tick happens, which quest is chosen, what each
// task type does in each scene, the guards of the next task, the saves it asks for, the forced
// tick and the end of movements (both across a scene change), the restart of a quest and the
// match road.
#include <gtest/gtest.h>

#include <functional>

#include "StoryTest.h"
#include "story/Dramaturg.h"

namespace {

namespace LoqVar = KX::Loquent::LoqVar;
using Focus = SF::DramaturgTypes::FocusedScene;
using State = SF::Quest::State;
using Testing::TaskDef;

// Fixture for a director with a new game already begun. The tests reach into its fields to set the
// scene, then move the engine clock and look at what the fakes recorded.
class DirectorTest : public Testing::StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        NewGame();
    }
    // A running counter, so most tests take its value before and compare the difference after,
    // which keeps ticks from the set-up out of the result.
    int Ticks() const { return director->Run().TICK_NUMBER; }
    // Builds the quests from the sources again, as the set-up does.
    void Rebuild() {
        // The quests are owned by this list, so clearing it destroys them and leaves earlier quest
        // pointers dangling. A test that rebuilds after a quest was chosen must also set
        // CurrentQuest to null before the director runs again.
        director->AllPossibleQuests.clear();
        for (auto& source : director->AllQuestSources)
            director->AllPossibleQuests.push_back(std::make_unique<SF::Quest>(source.DialogueRef));
    }
    // Gives the first quest with that id, or null. Tests compare this pointer with CurrentQuest,
    // which proves the director chose the very object in its list and not a copy.
    SF::Quest* QuestNamed(const std::string& name) {
        for (auto& q : director->AllPossibleQuests)
            if (q->Id() == name) return q.get();
        return nullptr;
    }
    void MatchLogicIs(std::shared_ptr<const KX::Loquent::Dialogue> logic) {
        director->MatchLogic = SF::LogicDialogue::Held(std::move(logic));
    }
    // One quest with these tasks, already chosen and set up (TASK_ID 0).
    SF::Quest& Running(const std::vector<TaskDef>& tasks) {
        // The quest answers runnable with priority 1 in phase INTRO, so it wins unless the test
        // added a stronger one before this call. Sources added earlier are kept and built along
        // with it.
        AddQuest(QuestLogic("run", Answer(true, 1, "INTRO"), "{QUEST_TITLE = \"Running\"}", tasks));
        Rebuild();
        RunSeconds(1.1); // the first tick chooses and sets it up
        // EXPECT and not ASSERT, because a fatal gtest assertion can only be used in a function
        // that returns void.
        EXPECT_EQ(director->CurrentQuest, QuestNamed("run"));
        return *director->CurrentQuest;
    }
};

// ---- tick gating

struct GateRow {
    // One condition of the gate: `set` changes a single circumstance on top of a state in which a
    // tick is due and allowed, and `ticks` says whether the next frame still ticks.
    const char* name;
    std::function<void(DirectorTest&)> set;
    bool ticks;
};

TEST_F(DirectorTest, TheTickRunsOnlyWhenEverythingAllowsIt) {
    const GateRow rows[] = {
        {"all clear", [](DirectorTest&) {}, true},
        {"play state not running", [](DirectorTest& t) { t.shell->playState = false; }, false},
        {"restoring a save", [](DirectorTest& t) { t.director->RestoringPersistence = true; }, false},
        {"focus on the match", [](DirectorTest& t) { t.director->CurrentFocusedScene = Focus::MATCH; },
         false},
        {"a transition runs", [](DirectorTest& t) { t.shell->transitioning = true; }, false},
        {"held by the step mode", [](DirectorTest& t) { t.director->TickingByHand = true; }, false},
        {"one step asked",
         [](DirectorTest& t) {
             t.director->TickingByHand = true;
             t.director->TickingByHandDoOne = true;
         },
         true},
        {"on the title", [](DirectorTest& t) { t.shell->activeScene = "Intro"; }, false},
        {"clock stopped", [](DirectorTest& t) { t.director->DoTick = false; }, false},
    };
    for (const GateRow& row : rows) {
        // The state is put back before each row, since the rows share one director and a gate
        // closed by one would otherwise stay closed for the next.
        SCOPED_TRACE(row.name);
        *shell = Testing::FakeShell{};
        director->CurrentFocusedScene = Focus::WORLD;
        director->RestoringPersistence = false;
        director->TickingByHand = director->TickingByHandDoOne = false;
        director->DoTick = true;
        // A last tick this far in the past makes the next one due at once, so the period can't be
        // the reason when a row sees no tick.
        director->lastTickedOn = -100;
        row.set(*this);
        const int before = Ticks();
        Frames(1);
        EXPECT_EQ(Ticks() - before, row.ticks ? 1 : 0);
        // Checked for all rows, but it matters for the single step: the request is used up by the
        // tick it allowed, so holding the clock by hand gives one tick per request.
        EXPECT_FALSE(director->TickingByHandDoOne);
    }
}

TEST_F(DirectorTest, TicksComeAtMostOncePerPeriodStrictlyAfterIt) {
    // The leading 0 makes the wait from the start of the clock count as the first gap. With ticks
    // a little over a second apart, 400 frames at sixty a second last about 6.7 s, which leaves
    // room for the five ticks needed to reach six entries.
    std::vector<float> tickTimes{0};
    for (int frame = 1; frame <= 400; ++frame) {
        const int before = Ticks();
        Frames(1);
        EXPECT_LE(Ticks() - before, 1);
        if (Ticks() != before) tickTimes.push_back(Engine::Time::time());
    }
    ASSERT_GE(tickTimes.size(), 6u);
    const float frame = Engine::Time::deltaTime();
    for (std::size_t i = 1; i < tickTimes.size(); ++i) {
        EXPECT_GT(tickTimes[i] - tickTimes[i - 1], 1.0f); // strictly more than the period
        // A tick can only fall on a frame, so it may come up to one frame after the period has
        // passed. The extra hundredth of a frame absorbs float rounding.
        EXPECT_LE(tickTimes[i] - tickTimes[i - 1], 1.0f + frame * 1.01f);
    }
}

// A tick in a scene that is not the focused one counts, but does nothing else; TICK_SPED_UP stays.
TEST_F(DirectorTest, ATickInAnotherSceneOnlyCounts) {
    AddQuest(QuestLogic("q", Answer(true, 1, "INTRO"), "", {}));
    Rebuild();
    // Only the active scene changes here; the director's focused scene stays where the new game
    // put it, and that mismatch is what the tick must notice.
    shell->activeScene = "Theatre";
    LoqVar::TICK_SPED_UP.Set(true);
    director->lastTickedOn = -100;
    Frames(1);
    EXPECT_EQ(Ticks(), 1);
    // The quest is runnable and would be chosen by a full tick, so null shows that the choice was
    // not even tried.
    EXPECT_EQ(director->CurrentQuest, nullptr);
    EXPECT_EQ(world.alignments, 1); // the set-up's own
    EXPECT_TRUE(LoqVar::TICK_SPED_UP.Get());
    // The period starts again even after a tick that did nothing else, so the director doesn't
    // retry on the following frame.
    EXPECT_FLOAT_EQ(director->lastTickedOn, Engine::Time::time());
}

TEST_F(DirectorTest, APhaseChangeIsSavedBeforeTheTickIsDue) {
    // One frame lets the director see the phase the game began with, so that the save list,
    // cleared next, can only receive what the change below causes.
    Frames(1);
    shell->saves.clear();
    LoqVar::STORY_PHASE.Set("TOWARDS_FIRST_MATCH");
    Frames(1); // not a due frame
    // One save, with the flag false; a save made by the next task passes true and may be skipped
    // when another was recent.
    EXPECT_EQ(shell->saves, std::vector<bool>{false});
    Frames(1);
    // The count stays at one on the following frame, so a phase is saved when it changes and not
    // for as long as it holds.
    EXPECT_EQ(shell->saves.size(), 1u);
}

// ---- quest choice

struct ChoiceRow {
    // One choice: the quests on offer, what the save and the match state say, and the expected
    // winner. The saved priority is checked afterwards too, because a choice that falls through to
    // the match lowers it.
    const char* name;
    std::vector<std::pair<std::string, std::string>> quests; // name, runnable answer
    std::string savedPhase;
    float savedPriority;
    std::string matchState;
    std::string chosen; // "" none, "MATCH" the match quest
    float savedPriorityAfter;
};

// The saved phase and priority filter the offers: with TRAITORS and 5 saved, a TRAITORS quest of
// priority 6 is left out, one of 5 passes, and quests of other phases are not touched. If the
// filter leaves nothing, the match is chosen and the saved priority drops from 5 to 4, while a
// plain lack of runnable quests gives no quest at all.
TEST_F(DirectorTest, TheRunnableQuestOfHighestPriorityWinsTheFirstOnTies) {
    const ChoiceRow rows[] = {
        {"highest priority",
         {{"a", Answer(true, 2, "INTRO")}, {"b", Answer(true, 5, "INTRO")}},
         "",
         0,
         "",
         "b",
         0},
        {"tie: the first",
         {{"a", Answer(true, 5, "INTRO")}, {"b", Answer(true, 5, "INTRO")}},
         "",
         0,
         "",
         "a",
         0},
        {"not runnable",
         {{"a", Answer(false, 9, "INTRO")}, {"b", Answer(true, 1, "INTRO")}},
         "",
         0,
         "",
         "b",
         0},
        {"nothing runnable", {{"a", Answer(false, 9, "INTRO")}}, "", 0, "", "", 0},
        {"restore filter",
         {{"six", Answer(true, 6, "TRAITORS")},
          {"five", Answer(true, 5, "TRAITORS")},
          {"other", Answer(true, 3, "HYMN")}},
         "TRAITORS",
         5,
         "",
         "five",
         5},
        {"other phases pass the filter",
         {{"six", Answer(true, 6, "TRAITORS")}, {"seven", Answer(true, 7, "HYMN")}},
         "TRAITORS",
         5,
         "",
         "seven",
         5},
        {"all filtered: the match", {{"six", Answer(true, 6, "TRAITORS")}}, "TRAITORS", 5, "", "MATCH", 4},
        {"match state NONE", {{"a", Answer(true, 1, "INTRO")}}, "", 0, "NONE", "a", 0},
        {"match state DIRECT", {{"a", Answer(true, 1, "INTRO")}}, "", 0, "DIRECT", "MATCH", 0},
        {"match state INDIRECT", {{"a", Answer(true, 1, "INTRO")}}, "", 0, "INDIRECT", "MATCH", 0},
    };
    int n = 0;
    for (const ChoiceRow& row : rows) {
        SCOPED_TRACE(row.name);
        director->AllQuestSources.clear();
        // The row number goes into the names, so that a quest of one row, such as c0-a, can't be
        // taken for the "a" of another.
        const std::string prefix = "c" + std::to_string(n++) + "-";
        for (const auto& [name, answer] : row.quests)
            AddQuest(QuestLogic(prefix + name, answer, "", {}));
        Rebuild();
        // The quest chosen in the previous row was destroyed by Rebuild, so the pointer must go
        // before the director looks at it.
        director->CurrentQuest = nullptr;
        shell->saved = {row.savedPhase, row.savedPriority, -1, false};
        LoqVar::QUEST_MATCH_STATE.Set(row.matchState);
        // Three rows expect MATCH here; without the reset a value left by an earlier one would let
        // a later one pass.
        LoqVar::QUEST_NEXT_SCENE.Set("");
        // Called directly and with no frame run, so the result is the bare choice: an ordinary
        // quest is still TO_BE_RUN below because its set-up belongs to a tick.
        director->NewQuest();
        if (row.chosen.empty()) {
            EXPECT_EQ(director->CurrentQuest, nullptr);
        } else if (row.chosen == "MATCH") {
            ASSERT_NE(director->CurrentQuest, nullptr);
            EXPECT_TRUE(director->CurrentQuest->JustForMatch);
            // Choosing the match uses up the match state. If DIRECT or INDIRECT stayed, the next
            // choice would give the match again.
            EXPECT_EQ(LoqVar::QUEST_MATCH_STATE.Get(), "");
            EXPECT_EQ(LoqVar::QUEST_NEXT_SCENE.Get(), "MATCH");
        } else {
            EXPECT_EQ(director->CurrentQuest, QuestNamed(prefix + row.chosen));
            EXPECT_EQ(director->CurrentQuest->QuestState, State::TO_BE_RUN);
        }
        EXPECT_FLOAT_EQ(shell->saved.Priority, row.savedPriorityAfter);
    }
}

// Content naming an unknown character must not stop the choice among the other quests.
TEST_F(DirectorTest, AQuestWithBrokenAnswersIsLeftOutOfTheChoice) {
    // With priority 9 against 1 the broken quest would win if its answers were taken, so the
    // choice of "fine" shows that it was left out, while the logged error tells the writer which
    // name is wrong.
    AddQuest(QuestLogic("broken", Answer(true, 9, "INTRO", "GHOST"), "", {}));
    AddQuest(QuestLogic("fine", Answer(true, 1, "INTRO"), "", {}));
    Rebuild();
    director->NewQuest();
    EXPECT_EQ(director->CurrentQuest, QuestNamed("fine"));
    EXPECT_TRUE(LoggedError("No NPC for GHOST"));
}

// ---- set-up step and saves

TEST_F(DirectorTest, AFreshQuestIsSetUpInTheTickThatChoseItAndSaved) {
    LoqVar::TASK_ID.Set(7);
    // The set-up text copies TASK_ID into CMD_PARAM1, which makes the order visible: the copy
    // keeps the value TASK_ID had while the text was being walked, even after the director changed
    // it.
    AddQuest(QuestLogic(
        "q", Answer(true, 1, "INTRO"),
        "{QUEST_TITLE = \"Q\"}{QUEST_META_DESCRIPTION_IMAGE = \"KitchenIcon\"}{QUEST_RESUME = \"R\"}"
        "{CMD_PARAM1 = TASK_ID}",
        {TaskDef{"{TASK_TYPE = 2}"}}));
    Rebuild();
    shell->saves.clear();
    RunSeconds(1.1);
    SF::Quest* quest = QuestNamed("q");
    ASSERT_EQ(director->CurrentQuest, quest);
    EXPECT_EQ(quest->QuestState, State::SETUPPED);
    EXPECT_EQ(LoqVar::CMD_PARAM1.Get(), 7); // the set-up walk ran before TASK_ID changed
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 0);
    EXPECT_EQ(quest->TitleSaved, "Q");
    EXPECT_EQ(quest->SpriteSaved, "KitchenIcon");
    EXPECT_EQ(quest->CompletedFeedbackSaved, "R");
    // The resume text was taken over by the quest above, so the shared variable is emptied and
    // can't leak into another quest.
    EXPECT_EQ(LoqVar::QUEST_RESUME.Get(), "");
    // Still no task type, although task 0 is of type 2: setting up and asking for the task are two
    // separate ticks.
    EXPECT_EQ(LoqVar::TASK_TYPE.Get(), -1);
    EXPECT_TRUE(director->SlapstickNeedsSetup);
    EXPECT_EQ(shell->saves, std::vector<bool>{false});
    // The next tick asks for the task.
    RunSeconds(1.1);
    EXPECT_EQ(quest->QuestState, State::RUNNING_DO_TICK);
}

TEST_F(DirectorTest, TheFirstQuestAfterARestoreResumesAtTheSavedTaskWithoutASave) {
    AddQuest(QuestLogic("q", Answer(true, 1, "INTRO"), "{CMD_PARAM1 = TASK_ID}", {}));
    Rebuild();
    // A saved task id other than -1 asks the next set-up to resume there instead of at 0.
    shell->saved.TaskId = 3;
    shell->saves.clear();
    const float setAt = director->taskIdSetAt;
    RunSeconds(1.1);
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 3);
    // Here the walk already sees the restored id, whereas for a fresh quest it sees the id left
    // from before. Set-up text that depends on TASK_ID therefore runs as it would in the middle of
    // the quest.
    EXPECT_EQ(LoqVar::CMD_PARAM1.Get(), 3);
    EXPECT_EQ(shell->saved.TaskId, -1); // used once
    EXPECT_TRUE(shell->saves.empty());
    // Resuming doesn't count as a change of task, so the time of the last change is left as it
    // was.
    EXPECT_FLOAT_EQ(director->taskIdSetAt, setAt);
}

// ---- task types

struct TaskRow {
    // What one tick must do with a task type, given the scene it starts in: the quest state it
    // leaves, the scenes it asks for, and how often the house and the theatre were called.
    const char* name;
    int taskType;
    Focus focus;
    State state;
    std::vector<std::string> requests;
    int moves, setups, staged;
};

// Moves and free tasks belong in the house and ask for WORLD when started elsewhere; a talk goes
// to the theatre and a cut scene to CUTSCENES. Talks and cut scenes stop the ticking until they
// end. A quest left SETUPPED has not started its task, so a later tick asks again. The house is
// set up exactly in the rows that start in WORLD.
TEST_F(DirectorTest, EachTaskTypeIsHandedToItsStagingInItsScene) {
    const TaskRow rows[] = {
        {"moves in the house", 0, Focus::WORLD, State::RUNNING_DO_TICK, {}, 1, 1, 0},
        {"moves from the theatre", 0, Focus::THEATRE, State::RUNNING_DO_TICK, {"WORLD"}, 0, 0, 0},
        {"a talk from the house", 1, Focus::WORLD, State::RUNNING_NO_TICK, {"THEATRE"}, 0, 1, 1},
        {"a talk in the theatre", 1, Focus::THEATRE, State::RUNNING_NO_TICK, {}, 0, 0, 1},
        {"free task in the house", 2, Focus::WORLD, State::RUNNING_DO_TICK, {}, 1, 1, 0},
        {"free task from the cut scenes", 2, Focus::CUTSCENES, State::SETUPPED, {"WORLD"}, 0, 0, 0},
        {"a cut scene", 3, Focus::WORLD, State::RUNNING_NO_TICK, {"CUTSCENES"}, 0, 1, 0},
        {"no task", -1, Focus::WORLD, State::SETUPPED, {}, 0, 1, 0},
        {"an unknown task", 9, Focus::WORLD, State::SETUPPED, {}, 0, 1, 0},
    };
    int n = 0;
    for (const TaskRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = "t" + std::to_string(n++);
        director->AllQuestSources.clear();
        AddQuest(QuestLogic(
            name, Answer(true, 1, "INTRO"), "",
            {TaskDef{"{TASK_TYPE = " + std::to_string(row.taskType) + "}{QUEST_DIALOGUE = \"Talk\"}"}}));
        Rebuild();
        director->CurrentQuest = nullptr;
        director->CurrentFocusedScene = row.focus;
        // The active scene has to agree with the focused one, or the tick would count and do
        // nothing.
        shell->activeScene = Testing::SceneOf(SF::FocusedSceneName(row.focus));
        // Requests are recorded but not followed, so that the scene stays that of the row while
        // the result is read.
        shell->followRequests = false;
        director->NewQuest();
        director->lastTickedOn = -100;
        Frames(1); // set-up
        // The set-up tick may have touched the fakes as well. They are cleared here so that the
        // numbers below belong to the task's tick alone.
        house = Testing::FakeHouse{};
        theatre.staged.clear();
        theatre.redoSetups = 0;
        shell->requests.clear();
        director->FocusedEpisodeOnTransition = nullptr;
        director->lastTickedOn = -100;
        Frames(1); // the task
        SF::Quest* quest = QuestNamed(name);
        EXPECT_EQ(quest->QuestState, row.state);
        EXPECT_EQ(shell->requests, row.requests);
        EXPECT_EQ(house.moves, row.moves);
        EXPECT_EQ(house.setupsOnStart, row.setups);
        EXPECT_EQ(theatre.staged.size(), static_cast<std::size_t>(row.staged));
        if (row.staged) {
            ASSERT_NE(quest->CurrentTheatreDialogue, nullptr);
            EXPECT_EQ(quest->CurrentTheatreDialogue->DialogueTitle(), "Talk");
            // Already in the theatre, there is no scene change to set up the stage, so the
            // director hands over the episode and has the set-up redone itself. From the house
            // both are left out.
            const bool inTheatre = row.focus == Focus::THEATRE;
            EXPECT_EQ(director->FocusedEpisodeOnTransition != nullptr, inTheatre);
            EXPECT_EQ(theatre.redoSetups, inTheatre ? 1 : 0);
        }
    }
}

TEST_F(DirectorTest, ACompletedQuestIsScoredWrittenInTheDiaryAndDropped) {
    // The reference stays good after the quest is dropped, because completing it only clears
    // CurrentQuest; the list of possible quests still owns it.
    SF::Quest& quest = Running({TaskDef{"{TASK_TYPE = 4}"}});
    RunSeconds(1.1);
    EXPECT_EQ(director->CurrentQuest, nullptr);
    EXPECT_EQ(director->LatestCompletedQuest, &quest);
    EXPECT_EQ(quest.QuestState, State::RUNNING_NO_TICK);
    EXPECT_EQ(score->OppCount(SF::OpportuniyHitEvent::QUEST_COMPLETION), 3);
    EXPECT_EQ(score->HitCount(SF::OpportuniyHitEvent::QUEST_COMPLETION), 3);
    ASSERT_EQ(director->Achievements.size(), 1u);
    EXPECT_EQ(director->Achievements[0].Description, "Running");
    // No QUEST_RESUME: the plot is the QUEST_COMPLETED text (here its default's key).
    EXPECT_EQ(director->Achievements[0].Plot, "QUEST_COMPLETED_DEFAULT");
    EXPECT_EQ(director->LatestCompletedQuestFacts()->Id, "run");
    // It stays done for the rest of the run.
    RunSeconds(3);
    // The logic still answers runnable with the same priority and no other quest is on offer, so
    // it is the completion that keeps it from being chosen again.
    EXPECT_EQ(director->CurrentQuest, nullptr);
}

TEST_F(DirectorTest, WorldMovesEndOneSecondAfterTheLastArrivalWhenStillMoving) {
    SF::Quest& quest = Running(
        {TaskDef{"{TASK_TYPE = 0}{LOCATION_ACTOR_1_TARGET = \"HOUSE_LIVING\"}"}, TaskDef{"{TASK_TYPE = 2}"}});
    RunSeconds(1.1);
    EXPECT_EQ(house.moves, 1);
    // Two calls in a row must give one step: if the second also started a delay, TASK_ID could
    // reach 2 and skip a task.
    director->TheMovementsEnded();
    director->TheMovementsEnded(); // ignored while the first is pending
    EXPECT_TRUE(director->endingMovement());
    // The delay is one second from the first call: after 0.9 s the task is unchanged, after 1.1 s
    // it has moved on.
    RunSeconds(0.9);
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 0);
    RunSeconds(0.2);
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 1);
    EXPECT_EQ(quest.QuestState, State::RUNNING_DO_TICK);
    EXPECT_EQ(LoqVar::LOCATION_ACTOR_1_TARGET.Get(), ""); // task-scoped variables cleared
    EXPECT_FALSE(director->endingMovement());
    // When the task changed meanwhile, the end of the movements does nothing.
    RunSeconds(1.1); // task 1: a free task
    // Task 1 is a free task, so a late arrival has no movement to end. Waiting 1.5 s goes past the
    // delay and shows that nothing was merely postponed.
    director->TheMovementsEnded();
    RunSeconds(1.5);
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 1);
}

// A scene change kills the delayed end of movements; the guard must not stay set for good.
TEST_F(DirectorTest, AKilledEndOfMovementsDoesNotBlockTheNextOne) {
    Running({TaskDef{"{TASK_TYPE = 0}"}, TaskDef{"{TASK_TYPE = 0}"}});
    RunSeconds(1.1);
    director->TheMovementsEnded();
    RunSeconds(0.5);
    Engine::Tweens().KillAll(); // the scene change
    // With the 0.5 s before, this is 1.5 s since the call, so the delayed end would have run by
    // now had it survived.
    RunSeconds(1);
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 0); // that end was lost with the scene
    // The guard falls although its delayed call never ran, so it must not depend on that call to
    // be released; otherwise this quest could never leave its movement task.
    EXPECT_FALSE(director->endingMovement());
    director->TheMovementsEnded();
    RunSeconds(1.1);
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 1);
}

TEST_F(DirectorTest, WithoutAHouseTheActorsArriveAtOnce) {
    SF::TheStoryHooks().House = nullptr;
    Running({TaskDef{"{TASK_TYPE = 0}"}, TaskDef{"{TASK_TYPE = 2}"}});
    // Together with the 1.1 s in Running this makes 3.4 s: the set-up tick after 1 s, the task's
    // tick after 2 s and the one second that ends a movement. The test never reports an arrival
    // itself, so the director must do so when there is no house.
    RunSeconds(2.3);
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 1);
}

TEST_F(DirectorTest, ForcedTicksAreRearmedAfterAThirdOfAPeriodEvenAcrossASceneChange) {
    // The last regular tick came just after 1 s and the next is due after 2 s, so half a second
    // in, a tick on the very next frame can only come from the forcing.
    RunSeconds(1.5);
    director->ForceTickNow();
    EXPECT_TRUE(director->forcedTick());
    EXPECT_TRUE(LoqVar::TICK_SPED_UP.Get());
    const int before = Ticks();
    Frames(1);
    EXPECT_EQ(Ticks(), before + 1); // due at once
    EXPECT_FALSE(LoqVar::TICK_SPED_UP.Get());
    director->ForceTickNow(); // within a third of a period: nothing
    EXPECT_FALSE(LoqVar::TICK_SPED_UP.Get());
    Engine::Tweens().KillAll(); // a scene change
    // A little over a third of the period but well short of a whole one: the forcing is allowed
    // again, and no regular tick gets into the count checked below.
    RunSeconds(0.35);
    EXPECT_FALSE(director->forcedTick());
    director->ForceTickNow();
    EXPECT_TRUE(LoqVar::TICK_SPED_UP.Get());
    Frames(1);
    EXPECT_EQ(Ticks(), before + 2);
}

TEST_F(DirectorTest, AFreeTaskGoesOnWhenTheScriptSaysNextTaskAfterItsDelay) {
    // The condition is read on ticks and the delay starts at the tick that finds it true. The step
    // therefore comes half a second after some tick later than two seconds into the task, not at
    // 2.5 s sharp.
    Running({TaskDef{"{TASK_TYPE = 2}{NEXT_TASK = TASK_ELAPSED > 2}{NEXT_TASK_DELAY = 0.5}"},
             TaskDef{"{TASK_TYPE = -1}"}});
    RunSeconds(2.2);
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 0);
    RunSeconds(1.6); // the tick that sees it, then half a second
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 1);
    // The delay is cleared with the task, or the next one would inherit the half second.
    EXPECT_FLOAT_EQ(LoqVar::NEXT_TASK_DELAY.Get(), 0);
    EXPECT_EQ(shell->saves.back(), true); // a next task saves unless recent
}

TEST_F(DirectorTest, TheWorldMovesSendTheQueuedBarksOnceEach) {
    Running({TaskDef{"{TASK_TYPE = 0}", {{"DERA", "On my way."}, {"SHRINK", "She walks."}}}});
    RunSeconds(1.1);
    ASSERT_EQ(feed.posted.size(), 2u);
    // Sent barks leave the quest's list at once, so a later tick can't send the same entries
    // again.
    EXPECT_TRUE(director->CurrentQuest->TaskBarks.empty());
    RunSeconds(1.1); // the walk runs again: its barks are repeats now
    EXPECT_EQ(feed.posted.size(), 2u);
    // The feed is still updated and the cover hidden on the second tick, so repeated barks hold
    // back the posting but not the rest of the work.
    EXPECT_GE(feed.updates, 2);
    EXPECT_GE(shell->hideCover, 2);
}

// ---- next task

TEST_F(DirectorTest, NextTaskKeepsItsGuards) {
    // Cut scene tasks stop the ticking, so in this test TASK_ID moves through the direct calls to
    // NextTask and nothing else.
    SF::Quest& quest = Running({TaskDef{"{TASK_TYPE = 3}"}, TaskDef{"{TASK_TYPE = 3}"}});
    RunSeconds(1.1);
    ASSERT_EQ(quest.QuestState, State::RUNNING_NO_TICK);
    LoqVar::QUEST_GLOBAL_FAILURE.Set(true);
    director->NextTask();
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 0);
    LoqVar::QUEST_GLOBAL_FAILURE.Set(false);
    director->NextDebug = SF::DramaturgTypes::NextByHandDebug::PAUSED;
    director->NextTask();
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 0);
    // ONCE lets a single step through and falls back to PAUSED, so the next step needs a new
    // request.
    director->NextDebug = SF::DramaturgTypes::NextByHandDebug::ONCE;
    director->NextTask();
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 1);
    EXPECT_EQ(director->NextDebug, SF::DramaturgTypes::NextByHandDebug::PAUSED);
    // The debug mode is released again so that the last refusal can only come from the quest not
    // running yet.
    director->NextDebug = SF::DramaturgTypes::NextByHandDebug::AUTO;
    quest.QuestState = State::TO_BE_RUN;
    director->NextTask();
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 1);
}

TEST_F(DirectorTest, ACollapseTurnsTheNextTaskIntoTheCrisis) {
    // Added before Running, whose rebuild then picks it up. Its priority of 0.5 is below the 1 of
    // the running quest, so it loses the first choice and waits for the crisis.
    AddQuest(QuestLogic("crisis", Answer(true, 0.5f, "CRISIS"), "", {TaskDef{"{TASK_TYPE = 3}"}}));
    SF::Quest& quest = Running({TaskDef{"{TASK_TYPE = 3}"}});
    RunSeconds(1.1);
    // Twenty opportunities are put in without adding hits, which makes the share of hits in this
    // relationship collapse.
    score->OpportunitiesByType[SF::OpportuniyHitEvent::GIRL_RELATIONSHIP] = 20;
    director->NextTask();
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "CRISIS");
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 0); // not advanced
    ASSERT_NE(director->CurrentQuest, nullptr);
    // The crisis quest replaces the old one inside the same call, with no tick between.
    EXPECT_NE(director->CurrentQuest, &quest);
    EXPECT_TRUE(director->DoTick);
    RunSeconds(2.2); // the crisis quest is set up and reaches its cut scene
    // The score is as bad as before, yet this step goes through: once the phase is CRISIS the
    // collapse no longer diverts it, or the crisis itself could never advance.
    director->NextTask();
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 1);
}

TEST_F(DirectorTest, TheEndOfACutSceneGoesOnOrEndsTheStory) {
    Running({TaskDef{"{TASK_TYPE = 3}"}, TaskDef{"{TASK_TYPE = 3}"}});
    RunSeconds(1.1);
    // The name passed in decides: an ordinary cut scene leads to the next task, while ENDING_DEMO
    // marks the score as ended, asks for INTRO and leaves the task where it is.
    director->TheCutSceneEnded("GIRLS_INTRO");
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 1);
    shell->requests.clear();
    director->TheCutSceneEnded("ENDING_DEMO");
    EXPECT_TRUE(score->Ended);
    EXPECT_EQ(shell->requests, std::vector<std::string>{"INTRO"});
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 1);
}

TEST_F(DirectorTest, ARestartedQuestStartsAgainFromItsFirstTask) {
    // The logic is kept in a variable because the test looks at its local variables, which live in
    // the dialogue and would outlast a restart if they were not removed. VIRA is the character
    // whose failure count goes up.
    auto logic =
        QuestLogic("again", Answer(true, 1, "INTRO", "VIRA"), "{$seen = true}", {TaskDef{"{TASK_TYPE = 3}"}});
    AddQuest(logic);
    Rebuild();
    RunSeconds(2.2);
    SF::Quest& quest = *director->CurrentQuest;
    ASSERT_EQ(quest.QuestState, State::RUNNING_NO_TICK);
    EXPECT_TRUE(logic->localVars().GetBool("$seen"));
    shell->slowQueued = 3;
    shell->fastQueued = 1;
    // The restart has to clear this flag, since NextTask refuses to go on while it is set and the
    // quest would be stuck in its first task.
    LoqVar::QUEST_GLOBAL_FAILURE.Set(true);
    director->ResetQuest();
    EXPECT_EQ(world.resets, 1);
    EXPECT_EQ(shell->slowQueued, 0u);
    EXPECT_EQ(shell->reloads, 1);
    EXPECT_EQ(panels.taskSetups, 1);
    // Back to TO_BE_RUN, so the next tick sets the quest up from the start as if it had just been
    // chosen.
    EXPECT_EQ(quest.QuestState, State::TO_BE_RUN);
    EXPECT_FALSE(LoqVar::QUEST_GLOBAL_FAILURE.Get());
    EXPECT_EQ(Npc("Vira").QuestFailures, 1);
    EXPECT_FALSE(logic->localVars().Exists("$seen"));
    RunSeconds(1.1);
    EXPECT_EQ(feed.resets, 1); // a second after the restart
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 0);
}

// ---- the match road

TEST_F(DirectorTest, TheMatchQuestAsksForTheMatchAndIsNeverSaved) {
    // The answer is not runnable and the logic is not among the quest sources, so it can't win a
    // choice on merit; the match state alone brings it up.
    MatchLogicIs(QuestLogic("match", Answer(false, 0, ""), "{MATCH_TITLE = \"First bout\"}",
                            {TaskDef{"{TASK_TYPE = 4}"}}));
    LoqVar::QUEST_MATCH_STATE.Set("DIRECT");
    shell->saves.clear();
    RunSeconds(1.1);
    ASSERT_NE(director->CurrentQuest, nullptr);
    EXPECT_TRUE(director->CurrentQuest->JustForMatch);
    EXPECT_EQ(shell->requests, std::vector<std::string>{"MATCH"});
    EXPECT_EQ(director->CurrentFocusedScene, Focus::MATCH);
    // The title comes from the logic's set-up text, so the match quest is set up before the match
    // begins.
    EXPECT_EQ(LoqVar::MATCH_TITLE.Get(), "First bout");
    RunSeconds(3);
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 0); // no tick in the match
    // Back in the theatre after the match: the match logic goes on and completes without a diary entry.
    director->CurrentFocusedScene = Focus::THEATRE;
    // Both the focused and the active scene are moved by hand, because a tick needs them to agree.
    // The quest was set up before the match, so one tick is enough to reach its completing task.
    shell->activeScene = "Theatre";
    RunSeconds(1.1);
    EXPECT_EQ(director->CurrentQuest, nullptr);
    EXPECT_TRUE(director->Achievements.empty());
    // The list was cleared before the match was chosen, so this covers the choice, the set-up and
    // the completion.
    EXPECT_TRUE(shell->saves.empty());
}

} // namespace
