// The story's debug panel on a headless story: its text (phase, quest, the variables filtered and
// sorted), the step controls driving the director (by hand, one tick, next task, quest done, to
// the match), the phase list, the inventory fill, the movement states, the console it enables
// once, the keyboard and pad, and nothing at all in a Production build.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StoryTest.h"
#include "app/Hooks.h"
#include "debug_console/Console.h"
#include "debug_console/RuntimeConsole.h"
#include "engine/Platform.h"
#include "engine/gui/GuiOverlay.h"
#include "engine/headless/RecordingGui.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"
#include "framework/input/InputCollectRaise.h"
#include "story/Story.h"
#include "story/StoryDebugManager.h"

namespace {

namespace LoqVar = KX::Loquent::LoqVar;
using State = SF::Quest::State;
using Kind = SF::OpportuniyHitEvent;

// Drives the story's debug panel as a developer would and compares its texts with the state of the
// director, the score and the shell. Panel builds it through the same function the scenes use and
// gives it one frame; Press then calls a control's handler directly, while Label and the panel's
// public fields show the result. The director ticks about once a second of simulated time, so the
// lengths passed to RunSeconds decide how many ticks a test sees. Flags shared by the whole
// process are reset on both sides of a test.
class DebugPanelTest : public Testing::StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        // The skip leaves SetUp before a game is created. Only tests whose names begin with
        // "APlayers" run in such a build, so the name of a test decides this.
        if constexpr (Engine::Platform::Production())
            if (!std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())
                     .starts_with("APlayers"))
                GTEST_SKIP() << "a Production build has no panel";
        SF::InventoryObjectAsset skates;
        skates.Name = skates.ID = "SKATES";
        skates.InitialLocation = SF::WorldLocationName::HOUSE_LIVING;
        // Added before NewGame, so that the new run already knows the object the inventory fill is
        // to hand over.
        assets->Objects.push_back(skates);
        SF::StoryDebugManager::showDebug = false;
        SF::StoryDebugManager::DoSpeedUp = false;
        NewGame();
    }
    // These settings are static or belong to the engine and would otherwise carry over into the
    // next test, as would an enabled console.
    void TearDown() override {
        SF::StoryDebugManager::showDebug = false;
        SF::StoryDebugManager::DoSpeedUp = false;
        Engine::RenderSettings::SetShowFrameRate(false);
        Engine::ResetGui();
        DebugConsole::Console::ResetForTests();
        StoryTest::TearDown();
    }

    // The scene's panel, after its first frame; shown unless asked otherwise (hidden controls
    // cannot be found by name).
    SF::StoryDebugManager& Panel(bool shown = true) {
        // Set before the panel is built, so that its first frame already finds the wanted state.
        SF::StoryDebugManager::showDebug = shown;
        SF::BuildStoryDebugPanel();
        Frames(1);
        SF::StoryDebugManager* panel = SF::StoryDebugManager::I();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // Clicks a control as its button does.
    static void Press(const std::string& name) {
        Engine::GameObject* o = Engine::GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        auto* button = o->GetComponent<SF::SpriteButton>();
        ASSERT_NE(button, nullptr) << name;
        button->onClick();
    }
    // The marker keeps a missing label apart from one that is empty; the paging test depends on
    // that difference.
    static std::string Label(const std::string& name) {
        Engine::GameObject* o = Engine::GameObject::Find(name);
        auto* text = o ? o->GetComponent<Engine::WorldText>() : nullptr;
        return text ? std::string(text->text()) : "<none>";
    }
    int Ticks() const { return director->Run().TICK_NUMBER; }
    // Two quests of the opening phase, `first` ranked above `second`, each with one free task.
    void TwoQuests() {
        // The 2 against the 1 in the second quest's answer is what puts this one first. It gets
        // two tasks, so a test can move TASK_ID from 0 to 1.
        AddQuest(QuestLogic("first", Answer(true, 2, "INTRO"), "{QUEST_TITLE = \"First\"}",
                            {{"{TASK_TYPE = 2}", {}}, {"{TASK_TYPE = 2}", {}}}));
        AddQuest(QuestLogic("second", Answer(true, 1, "INTRO"), "{QUEST_TITLE = \"Second\"}",
                            {{"{TASK_TYPE = 2}", {}}}));
        // The new game was set up before these quests were added, so the list of candidates is
        // built again from the sources. Clearing it first avoids duplicates.
        director->AllPossibleQuests.clear();
        for (auto& source : director->AllQuestSources)
            director->AllPossibleQuests.push_back(std::make_unique<SF::Quest>(source.DialogueRef));
    }
    // The variable lines of a debug text (after "LoqVar:").
    static std::vector<std::string> VariableLines(const std::string& text) {
        std::vector<std::string> out;
        // The marker has 9 characters including both line breaks, so the lines start 9 behind its
        // position. From "LoqVar:" followed by A=1 and B=2 the result is those two strings; a
        // final line break adds no empty entry.
        const std::size_t at = text.find("\nLoqVar:\n");
        if (at == std::string::npos) return out;
        std::size_t start = at + 9;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            out.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }
};

// ---- the text

TEST_F(DebugPanelTest, TheTextHoldsThePhaseTheQuestAndTheNonEmptyVariablesSortedAndFiltered) {
    // An empty variable, which has to be left out even when no filter is given.
    LoqVar::TASK_MESSAGE_WHAT.Set("");
    LoqVar::QUEST_DIALOGUE.Set("Kitchen talk");

    struct Row {
        const char* filter;
        std::vector<std::string> kept, dropped;
    };
    // The filters differ in case from the variable names, so a match has to ignore it. They apply
    // to the name and not to the value.
    const Row rows[] = {
        {"", {"STORY_PHASE=INTRO", "QUEST_DIALOGUE=Kitchen talk", "TASK_ID=0"}, {"TASK_MESSAGE_WHAT="}},
        {"task", {"TASK_ID=0", "TASK_TYPE=0"}, {"STORY_PHASE=INTRO", "QUEST_DIALOGUE=Kitchen talk"}},
        {"Dialogue", {"QUEST_DIALOGUE=Kitchen talk"}, {"TASK_ID=0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.filter);
        const std::optional<std::string> text = SF::StoryDebugManager::StoryText(nullptr, row.filter);
        ASSERT_TRUE(text);
        // Called without a quest, so the second line is the fixed NO QUEST.
        EXPECT_TRUE(text->starts_with("PHASE: INTRO\nNO QUEST\n\nLoqVar:\n")) << *text;
        const std::vector<std::string> lines = VariableLines(*text);
        for (const std::string& kept : row.kept)
            EXPECT_NE(std::find(lines.begin(), lines.end(), kept), lines.end()) << kept;
        for (const std::string& dropped : row.dropped)
            EXPECT_EQ(std::find(lines.begin(), lines.end(), dropped), lines.end()) << dropped;
        // Every line holds the filter, in sorted order.
        EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
        // Only the part before the equals sign is searched, as a value might contain the filter by
        // chance. An empty filter is found in any name.
        for (const std::string& line : lines)
            EXPECT_NE(SF::Upper(line.substr(0, line.find('='))).find(SF::Upper(row.filter)),
                      std::string::npos)
                << line;
    }
    // The director keeps the text of every tick, taken before the tick's own work.
    TwoQuests();
    // Long enough for two ticks. The first sets up the quest and the second runs it, but the text
    // was taken at the start of the second and so still says SETUPPED.
    RunSeconds(2.1);
    ASSERT_NE(director->CurrentQuest, nullptr);
    EXPECT_TRUE(director->StoryDebug.starts_with("PHASE: INTRO\nQUEST: First QuestState: SETUPPED TASK #0"))
        << director->StoryDebug.substr(0, 120);
}

TEST_F(DebugPanelTest, APlayersBuildPutsNoPanelInTheScenes) {
    SF::UseStory();
    // Called twice on purpose: the hook must be registered once, or a scene would get two panels.
    SF::UseStory();
    if constexpr (Engine::Platform::Production()) {
        EXPECT_TRUE(SF::Hooks().SceneParts.empty());
        SF::BuildStoryDebugPanel();
        EXPECT_EQ(Engine::GameObject::Find("StoryDebug"), nullptr);
    } else {
        EXPECT_EQ(SF::Hooks().SceneParts.size(), 1u) << "one panel a scene, in a development build";
    }
}

TEST_F(DebugPanelTest, InAProductionBuildThereIsNoTextAndNoControlDoesAnything) {
    SF::StoryDebugManager& panel = Panel();
    TwoQuests();
    RunSeconds(1.1);
    // The flag is switched at run time, after the panel exists, so a development build can test
    // the refusal of every control. The branch on the build itself is covered by the test above.
    shell->production = true;
    const bool shown = SF::StoryDebugManager::showDebug;
    EXPECT_FALSE(SF::StoryDebugManager::Debug(director->CurrentQuest, ""));
    // Copied before the presses, so that a control which merely refreshed the text would be
    // noticed as well.
    const std::string text = panel.DebugText;
    for (const char* control :
         {"TickByHandButton", "OneTickButton", "NextTaskButton", "PhaseNextButton", "QuestDoneButton",
          "QuestDoneToMatchButton", "FillInventoryButton", "SpeedUpButton", "FpsButton", "ConsoleButton",
          "ClearSavesButton", "StoryDebugTab"})
        Press(control);
    EXPECT_FALSE(director->TickingByHand);
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 0);
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "INTRO");
    EXPECT_NE(director->CurrentQuest, nullptr);
    EXPECT_EQ(shell->clearedSaves, 0);
    EXPECT_FALSE(SF::StoryDebugManager::DoSpeedUp);
    // The tab would toggle this flag, so it is compared with its value before the presses.
    EXPECT_EQ(SF::StoryDebugManager::showDebug, shown);
    EXPECT_FALSE(Engine::RenderSettings::showFrameRate());
    EXPECT_EQ(panel.DebugText, text);
}

// ---- step controls

TEST_F(DebugPanelTest, TickByHandHoldsTheStoryOneTickStepsItAndNextTaskAdvancesTheTask) {
    SF::StoryDebugManager& panel = Panel();
    (void)panel;
    TwoQuests();
    // The label names what a press will do, not the present mode: it offers TICK BY HAND while the
    // story ticks by itself, and AUTO TICK while it is held.
    EXPECT_EQ(Label("TickByHandButtonText"), "TICK BY HAND");

    Press("TickByHandButton");
    EXPECT_EQ(Label("TickByHandButtonText"), "AUTO TICK");
    // Time for several ticks, none of which may happen while the story is held.
    RunSeconds(3);
    EXPECT_EQ(Ticks(), 0) << "held by hand";
    EXPECT_EQ(director->CurrentQuest, nullptr);

    // One tick each: the first chooses and sets up the quest, the second runs its task. The
    // second is asked before its tick is due, and waits for it.
    Press("OneTickButton");
    // Two frames suffice, because during the three held seconds the tick has long been due. The
    // next step is asked for right after this one and needs about a second.
    Frames(2);
    EXPECT_EQ(Ticks(), 1);
    ASSERT_NE(director->CurrentQuest, nullptr);
    EXPECT_EQ(director->CurrentQuest->QuestState, State::SETUPPED);
    Press("OneTickButton");
    RunSeconds(1.2);
    EXPECT_EQ(Ticks(), 2);
    EXPECT_EQ(director->CurrentQuest->QuestState, State::RUNNING_DO_TICK);
    // The request must be used up by one tick; if it stayed set, the count would go on rising
    // here.
    RunSeconds(2);
    EXPECT_EQ(Ticks(), 2) << "one tick per press";
    EXPECT_NE(panel.DebugText.find("QUEST: First QuestState: SETUPPED"), std::string::npos)
        << "the panel shows what the tick found";

    Press("NextTaskButton");
    // The control changes the variable without a tick, so the panel has to refresh its text on its
    // own.
    EXPECT_EQ(LoqVar::TASK_ID.Get(), 1);
    EXPECT_NE(panel.DebugText.find("TASK_ID=1"), std::string::npos) << "the text follows the control";

    Press("TickByHandButton");
    EXPECT_EQ(Label("TickByHandButtonText"), "TICK BY HAND");
    RunSeconds(2.1);
    EXPECT_GE(Ticks(), 3) << "ticking on its own again";
}

TEST_F(DebugPanelTest, QuestDoneCompletesTheQuestScoresItAndKeepsOrJumpsThePhase) {
    SF::StoryDebugManager& panel = Panel();
    // Without a quest only the phase changes; the list starts at the story's phase.
    EXPECT_EQ(Label("PhaseText"), "START");
    Press("PhaseNextButton");
    EXPECT_EQ(Label("PhaseText"), "TOWARDS_FIRST_MATCH");
    // With no quest running the button has nothing to complete or score; it just copies the chosen
    // phase into the story.
    Press("QuestDoneButton");
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "TOWARDS_FIRST_MATCH");
    EXPECT_EQ(score->Opportunities(), 0);
    // START is the opening phase, which STORY_PHASE calls INTRO; the list wraps.
    Press("PhasePreviousButton");
    Press("QuestDoneButton");
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "INTRO");
    Press("PhasePreviousButton");
    EXPECT_EQ(Label("PhaseText"), "END");
    // Back to START, so that completing the quest below keeps the story in INTRO, where both test
    // quests belong.
    Press("PhaseNextButton");

    TwoQuests();
    RunSeconds(1.1);
    // Still read after CurrentQuest is cleared, so completing a quest must not destroy it.
    SF::Quest* first = director->CurrentQuest;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Id(), "first");
    director->KeepPendingEvent("ORB_FOUND"); // a special event's callbacks on this quest
    Press("QuestDoneButton");
    EXPECT_TRUE(director->Run().PendingSpecialEvents.empty()) << "they go with the quest";
    EXPECT_EQ(first->QuestState, State::COMPLETED);
    EXPECT_EQ(director->CurrentQuest, nullptr);
    // Three of three: a quest finished by the control scores as a full success, not as a missed
    // chance.
    EXPECT_EQ(score->OpportunitiesByType[Kind::QUEST_COMPLETION], 3);
    EXPECT_EQ(score->HitsByType[Kind::QUEST_COMPLETION], 3);
    EXPECT_EQ(LoqVar::STORY_PHASE.Get(), "INTRO");
    EXPECT_NE(panel.DebugText.find("NO QUEST"), std::string::npos);
    RunSeconds(1.1);
    ASSERT_NE(director->CurrentQuest, nullptr);
    EXPECT_EQ(director->CurrentQuest->Id(), "second") << "a completed quest is never chosen again";

    // To the match: the next choice is the match quest, which asks for the match.
    Press("QuestDoneToMatchButton");
    EXPECT_EQ(LoqVar::QUEST_MATCH_STATE.Get(), "DIRECT");
    // Put in place before the next tick, when the DIRECT state makes the director take this quest
    // in preference to the ordinary ones.
    director->MatchLogic = SF::LogicDialogue::Held(
        QuestLogic("match", Answer(true, 0, ""), "{QUEST_TITLE = \"Match\"}", {{"{TASK_TYPE = 2}", {}}}));
    RunSeconds(1.1);
    ASSERT_NE(director->CurrentQuest, nullptr);
    EXPECT_TRUE(director->CurrentQuest->JustForMatch);
    // The last request counts, since the shell may have recorded others before it.
    EXPECT_EQ(shell->requests.back(), "MATCH");
}

TEST_F(DebugPanelTest, TheOtherControlsClearSavesSpeedUpShowTheFrameRateAndFillTheInventory) {
    // Installs the hooks, among them the one through which the speed-up is read below.
    SF::UseStory();
    Panel();
    Press("ClearSavesButton");
    EXPECT_EQ(shell->clearedSaves, 1);

    Press("SpeedUpButton");
    // An empty function would throw when called, so its presence is required first.
    ASSERT_TRUE(SF::Hooks().StoryDebugSpeedUp);
    EXPECT_TRUE(SF::Hooks().StoryDebugSpeedUp()) << "the root's development time control reads it";
    Press("SpeedUpButton");
    EXPECT_FALSE(SF::Hooks().StoryDebugSpeedUp());

    Press("FpsButton");
    EXPECT_TRUE(Engine::RenderSettings::showFrameRate());
    Press("FpsButton");
    EXPECT_FALSE(Engine::RenderSettings::showFrameRate());

    // The new game hid the cat; the story has no orb, which is said and skipped.
    SF::StoryRun& run = director->Run();
    // The starting state is checked, or the fill could appear to work on a cat that was there all
    // along.
    ASSERT_FALSE(run.GetObject("CAT").Exists);
    // Existing but hidden, the other state the fill has to undo, next to the cat that does not
    // exist at all.
    run.GetObject("SKATES").Hidden = true;
    Press("FillInventoryButton");
    for (const char* id : {"CAT", "SKATES"}) {
        SCOPED_TRACE(id);
        const SF::InventoryObject& object = run.GetObject(id);
        EXPECT_TRUE(object.Exists);
        // An object held by someone lies nowhere, so its location has to be cleared together with
        // the change of owner.
        EXPECT_EQ(object.CurrentLocation, SF::WorldLocationName::NONE);
        EXPECT_EQ(object.GetInPossessionOf(), SF::NPC::Vido());
    }
    EXPECT_FALSE(run.GetObject("SKATES").Hidden);
    EXPECT_TRUE(LoggedWarning("no object ORB"));
}

TEST_F(DebugPanelTest, TheMovementPanelShowsTheQuestFiguresAndVidoInTheHouseOnly) {
    struct MovingHouse final : SF::HouseStaging {
        void SetupEpisode(bool) override {}
        void MoveCharacters() override {}
        void SetVidoInteractable(bool) override {}
        void PlaceVido(SF::WorldLocationName) override {}
        // Four figures for four outcomes. Vido is listed though his flag is false; Dera is listed
        // because hers is true. The third has a false flag and the fourth an empty state, and both
        // are left out.
        std::vector<MovementState> MovementStates() const override {
            return {{"VidoFigure", SF::NPC::Vido(), false, "WALKING"},
                    {"DeraFigure", &SF::NPC::GetNPCFromName("Dera", true), true, "IDLE"},
                    {"ZarezuFigure", &SF::NPC::GetNPCFromName("Zarezu", true), false, "RUNNING"},
                    {"VeraFigure", &SF::NPC::GetNPCFromName("Vira", true), true, ""}};
        }
    };
    SF::StoryDebugManager& panel = Panel();
    EXPECT_TRUE(panel.MovePanel.Get()->activeSelf()) << "the fixture's house reports no figures";
    EXPECT_EQ(panel.MoveDebug, "Move debug\n");

    // The destroyed house needs a frame to go before another is created, so that the instance the
    // panel asks for is the new one.
    Engine::GameObject::Destroy(&SF::HouseStaging::I()->gameObject());
    Frames(1);
    Engine::GameObject::Create("House")->AddComponent<MovingHouse>();
    // Called directly to refresh the panel at once, without waiting for a tick.
    panel.DoDebug(nullptr, "");
    EXPECT_TRUE(panel.MovePanel.Get()->activeSelf());
    EXPECT_EQ(panel.MoveDebug, "Move debug\n\nVidoFigure: WALKING\n\nDeraFigure: IDLE\n");
    EXPECT_EQ(Label("MoveDebug0"), "Move debug");
    // Labels are numbered by line of the text: 0 is the heading, 1 the blank line and 2 the first
    // figure.
    EXPECT_EQ(Label("MoveDebug2"), "VidoFigure: WALKING");

    Engine::GameObject::Destroy(&SF::HouseStaging::I()->gameObject());
    Frames(1);
    panel.DoDebug(nullptr, "");
    EXPECT_FALSE(panel.MovePanel.Get()->activeSelf()) << "no house, no movements";
}

TEST_F(DebugPanelTest, TheTextScrollsByPagesWithinItsLines) {
    SF::StoryDebugManager& panel = Panel();
    // A precondition: with less than three pages of text the jumps below would meet the end too
    // early.
    ASSERT_GT(std::count(panel.DebugText.begin(), panel.DebugText.end(), '\n'),
              3 * SF::StoryDebugManager::kTextLines);
    EXPECT_EQ(Label("DebugText0"), "PHASE: INTRO");
    Press("TextDownButton");
    // A page moves two lines less than it shows, so the last two lines stay in view at the top of
    // the next page.
    EXPECT_EQ(panel.FirstLine, SF::StoryDebugManager::kTextLines - 2);
    // Far more presses than there are pages, to run against the lower end. The first line must
    // stop where the last label still has text.
    for (int i = 0; i < 50; ++i)
        Press("TextDownButton");
    EXPECT_NE(Label("DebugText" + std::to_string(SF::StoryDebugManager::kTextLines - 1)), "")
        << "the last page stays full";
    // More presses up than were made down, so the top is reached for certain and must hold at 0.
    for (int i = 0; i < 60; ++i)
        Press("TextUpButton");
    EXPECT_EQ(panel.FirstLine, 0);
    EXPECT_EQ(Label("DebugText0"), "PHASE: INTRO");
}

// ---- the console, the keyboard and the pad, one panel per scene

TEST_F(DebugPanelTest, ThePanelEnablesTheConsoleOnceOnPhonesAndItsButtonOpensIt) {
    Engine::Headless::RecordingGui gui;
    gui.SetScreenSize({1280, 720});
    // The console needs a GUI to draw in; the next test shows what happens without one.
    Engine::SetGuiBackend(&gui);

    // A desktop panel leaves the console to its button.
    Panel(false);
    EXPECT_FALSE(DebugConsole::Console::isConsoleActive());
    // Stands for leaving a scene: the panel goes, while the console belongs to the whole run.
    Engine::GameObject::Destroy(&SF::StoryDebugManager::I()->gameObject());
    Frames(1);

    // On a phone every scene's panel would enable it; only the first does, and none warns.
    shell->handheld = true;
    // Built hidden, which shows that enabling the console on a phone does not depend on the panel
    // being open.
    SF::StoryDebugManager& first = Panel(false);
    EXPECT_TRUE(DebugConsole::Console::isConsoleActive());
    EXPECT_NE(first.console(), nullptr);
    Engine::GameObject::Destroy(&first.gameObject());
    Frames(1);
    // Shown this time, because the console button must be found by name. The missing warning
    // proves that this panel did not try to enable the console again.
    SF::StoryDebugManager& second = Panel();
    EXPECT_FALSE(LoggedWarning("already been activated"));
    EXPECT_EQ(second.console(), nullptr) << "the console of the run is the first scene's";

    Press("ConsoleButton");
    EXPECT_TRUE(DebugConsole::Console::isConsoleOpen());
    EXPECT_FALSE(SF::StoryDebugManager::showDebug) << "the panel steps aside for the console";
    EXPECT_FALSE(second.DebugPanel.Get()->activeSelf());
    // Closed here so that the open window does not reach into the teardown.
    DebugConsole::RuntimeConsole::Instance()->Close();
}

TEST_F(DebugPanelTest, TheConsoleButtonWithoutAWindowSaysSoAndOpensNothing) {
    // The fixture sets no GUI backend, so this panel has nowhere to show a console.
    Panel();
    Press("ConsoleButton");
    EXPECT_FALSE(DebugConsole::Console::isConsoleActive());
    EXPECT_TRUE(LoggedWarning("no window to show the debug console in"));
}

TEST_F(DebugPanelTest, MOrThePadsBackShowsThePanelWhoseControlsTakeFireAndCancel) {
    // Keys and pad buttons reach the panel through this component, unlike in the tests that call
    // the handlers directly.
    Engine::GameObject::Create("InputCollectRaise")->AddComponent<BW::InputCollectRaise>();
    SF::StoryDebugManager& panel = Panel(false);
    // Key and button are both filled in, and the operation decides which one counts. The frames
    // that follow are part of the press: a shorter wait could send the next input while the new
    // context still ignores it.
    auto press = [this](Engine::ScriptOp op, Engine::Key key,
                        Engine::PadButton button = Engine::PadButton::A) {
        Engine::ScriptEvent e;
        e.at = Engine::ScriptTime::Frame(1);
        e.op = op;
        e.key = key;
        e.button = button;
        backend.Script().Add(e);
        Frames(40); // past the context's guard after it becomes current
    };
    backend.LoadInputScript({});
    press(Engine::ScriptOp::KeyPress, Engine::Key::M);
    EXPECT_TRUE(SF::StoryDebugManager::showDebug);
    EXPECT_TRUE(panel.DebugPanel.Get()->activeSelf());

    // The first control has the focus: the pad's A presses it, Escape hides the panel.
    press(Engine::ScriptOp::PadPress, Engine::Key::None, Engine::PadButton::A);
    // Shows which control was focused, since the first one holds the story. The hold outlasts
    // hiding the panel, and the last step relies on it.
    EXPECT_TRUE(director->TickingByHand);
    press(Engine::ScriptOp::KeyPress, Engine::Key::Escape);
    EXPECT_FALSE(panel.DebugPanel.Get()->activeSelf());

    press(Engine::ScriptOp::PadPress, Engine::Key::None, Engine::PadButton::Back);
    EXPECT_TRUE(panel.DebugPanel.Get()->activeSelf());
    // Down moves to the next control (one tick), which steps the held story once, even when
    // asked between two ticks.
    press(Engine::ScriptOp::KeyPress, Engine::Key::Down);
    // Counted after the move, so that the difference comes from Return alone.
    const int before = Ticks();
    press(Engine::ScriptOp::KeyPress, Engine::Key::Return);
    // Enough for two ticks of a story running freely, so a difference of exactly one shows both
    // that the request was served and that the story is still held.
    RunSeconds(2.5);
    EXPECT_EQ(Ticks(), before + 1);
}

TEST_F(DebugPanelTest, ASecondPanelInTheSceneSaysSoAndGoes) {
    SF::StoryDebugManager& first = Panel();
    SF::BuildStoryDebugPanel();
    // The duplicate finds out about the first panel when it starts, which takes a frame.
    Frames(1);
    EXPECT_TRUE(LoggedWarning("StoryDebugManager DUPLICATED!"));
    // The instance must still be the older panel, or the controls already in use would be cut off
    // from it.
    EXPECT_EQ(SF::StoryDebugManager::I(), &first);
}

} // namespace
