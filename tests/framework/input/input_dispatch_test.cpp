/*
 * Drives the input dispatcher and its contexts with scripted key presses and checks what is
 * raised, which context is current and which button launches. An action passes from the script
 * through the dispatcher's poll to its GameEvent, and from there to the subscribed contexts, of
 * which the current one reacts. The base fixture supplies builders and records raises and
 * launches; a derived fixture adds a menu with a ring of three buttons. Hooks and dispatcher
 * statics are shared by the whole process, so they are reset before and after each test. Many
 * checks depend on time, counted in simulated frames of 1/60 second.
 */
#include <string>
#include <vector>

#include <ostream>

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "framework/FrameworkTest.h"
#include "framework/Hooks.h"
#include "framework/core/SimpleGameManager.h"
#include "framework/input/InputCollectRaise.h"

namespace {

using BW::InputCollectRaise;
using BW::InputReactionConfig;
using BW::InputTypeEvent;
using E = InputTypeEvent;

// Stands in for a sprite button: tests set its disabled state and read back whether it is selected
// and how often it was launched.
class FakeButton : public BW::SpriteButtonBase {
  public:
    std::vector<std::string>* journal = nullptr;
    bool disabled = false;
    bool selected = false;
    int launches = 0;
    std::function<void()> onLaunch;
    void Selected(bool) override { selected = true; }
    void UnSelected() override { selected = false; }
    void Launched() override {
        // Counting and journalling come before the callback, so a launch that throws is still
        // counted, and a launch nested inside the callback is journalled after its cause.
        ++launches;
        if (journal) journal->push_back("launch " + gameObject().name());
        if (onLaunch) onLaunch();
    }
    bool Disabled() const override { return disabled; }
};

// A manager that leaves the play state alone: the start overrides are empty, so that a test can
// decide when the state begins to run.
class Root : public BW::SimpleGameManager {
  protected:
    void SetConcreteInstance() override { InjectedReferrableInstance = this; }
    void OnStart() override {}
    void SetPlayStateToRunAndFirstStartTime() override {}
};

class DispatchTest : public Testing::FrameworkTest {
  protected:
    // The hook reads the member at each call, so a test can still set mobile after this has run.
    void SetUp() override {
        FrameworkTest::SetUp();
        BW::ResetHooks();
        BW::Hooks().IsSwitchOrMobile = [this](bool) { return mobile; };
        InputCollectRaise::ResetStatics();
    }
    // The hooks capture the fixture and sometimes a test's locals, so they are dropped before the
    // engine side is taken down.
    void TearDown() override {
        BW::ResetHooks();
        InputCollectRaise::ResetStatics();
        FrameworkTest::TearDown();
    }
    InputCollectRaise* MakeDispatcher() {
        auto* d = Engine::GameObject::Create("Input")->AddComponent<InputCollectRaise>();
        // Records every raise, before any context.
        d->GameEvent.Subscribe([this](InputTypeEvent e) { raised.push_back(e); });
        return d;
    }
    // The object is inactive while the component is added, so enabling happens only after the
    // activation type has been set. Otherwise a context would be enabled with its default type.
    InputReactionConfig* MakeContext(
        const std::string& name,
        InputReactionConfig::WhenBecomesCurrent when = InputReactionConfig::WhenBecomesCurrent::PILOTED) {
        auto* go = Engine::GameObject::Create(name);
        go->SetActive(false);
        auto* c = go->AddComponent<InputReactionConfig>();
        c->WhenBecomesCurrentType = when;
        go->SetActive(true);
        return c;
    }
    FakeButton* MakeButton(const std::string& name) {
        auto* b = Engine::GameObject::Create(name)->AddComponent<FakeButton>();
        b->journal = &journal;
        return b;
    }
    // Frame numbers count from the moment the script is loaded, so "frame 1" is the next frame to
    // run. A failed ASSERT leaves only this helper and does not stop the calling test.
    void Script(const std::string& text) {
        auto parsed = Engine::InputScript::Parse(text);
        ASSERT_TRUE(parsed.ok());
        backend.LoadInputScript(parsed.script);
    }
    bool mobile = false;
    std::vector<InputTypeEvent> raised;
    std::vector<std::string> journal;
};

// ---- the poll and the double press ----------------------------------------------------

struct PollCase {
    const char* name;
    bool speedsUp;
    bool mobile;
    const char* script;
    std::vector<InputTypeEvent> expected;
    float scaleAfter; // engine time scale right after the presses
};

// GoogleTest finds this overload by argument type and prints the name instead of dumping the
// struct in failure messages.
void PrintTo(const PollCase& c, std::ostream* os) {
    *os << c.name;
}

class PollTable : public DispatchTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollTable, RaisesAndSpeedsUp) {
    const auto& c = GetParam();
    mobile = c.mobile;
    MakeDispatcher();
    // Set after the dispatcher exists and before any press, so that the table's value is the one
    // in force while the script plays.
    InputCollectRaise::DoubleClickSpeedsUp = c.speedsUp;
    Frames(1);
    Script(c.script);
    // Runs past the latest press, in frame 31, yet ends before a speed-up from frame 25 is over,
    // so the scale can still be read as 2.
    Frames(40);
    EXPECT_EQ(raised, c.expected);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), c.scaleAfter);
    EXPECT_FLOAT_EQ(Engine::Time::tweenTimeScale(), c.scaleAfter);
}

// A second FIRE within half a second is used up by the speed-up and not raised; at exactly 0.5 s
// it counts as a new press. The double press also ends that frame's poll, so a RIGHT beside it is
// lost. Presses in one frame are raised in the poll's order, not the script's, and FIRE2 arrives
// as CANCEL2. On mobile FIRE and CANCEL are swapped before the double press is judged, so two
// CANCEL presses speed up and two FIRE presses do not.
INSTANTIATE_TEST_SUITE_P(
    Frames, PollTable,
    ::testing::Values(
        // 24 frames = 0.4 s, 30 frames = exactly 0.5 s
        PollCase{"double_press", true, false, "frame 1 press FIRE\nframe 25 press FIRE\n", {E::FIRE}, 2.0f},
        PollCase{"exactly_half_second",
                 true,
                 false,
                 "frame 1 press FIRE\nframe 31 press FIRE\n",
                 {E::FIRE, E::FIRE},
                 1.0f},
        PollCase{"speed_up_off",
                 false,
                 false,
                 "frame 1 press FIRE\nframe 25 press FIRE\n",
                 {E::FIRE, E::FIRE},
                 1.0f},
        PollCase{"double_press_ends_poll",
                 true,
                 false,
                 "frame 1 press FIRE\nframe 25 press FIRE\nframe 25 press RIGHT\n",
                 {E::FIRE},
                 2.0f},
        PollCase{"same_frame_in_order",
                 false,
                 false,
                 "frame 1 press RIGHT\nframe 1 press FIRE\nframe 1 press FIRE2\n",
                 {E::FIRE, E::CANCEL2, E::RIGHT},
                 1.0f},
        PollCase{"mobile_swap",
                 true,
                 true,
                 "frame 1 press FIRE\nframe 3 press CANCEL\n",
                 {E::CANCEL, E::FIRE},
                 1.0f},
        PollCase{"mobile_double_cancel",
                 true,
                 true,
                 "frame 1 press CANCEL\nframe 10 press CANCEL\n",
                 {E::FIRE},
                 2.0f},
        PollCase{"mobile_fire_is_no_double",
                 true,
                 true,
                 "frame 1 press FIRE\nframe 10 press FIRE\n",
                 {E::CANCEL, E::CANCEL},
                 1.0f}),
    [](const auto& p) { return std::string(p.param.name); });

// The speed-up also doubles the tween scale that its own restoring call runs on, so the delay
// halves in real time. The checks at about 0.9 and 1.1 seconds lie on either side of the one
// second that remains.
TEST_F(DispatchTest, SpeedUpRestoresAfterTwoSecondsOfDelayedCallTime) {
    MakeDispatcher();
    InputCollectRaise::DoubleClickSpeedsUp = true;
    Frames(1);
    Script("frame 1 press FIRE\nframe 25 press FIRE\n");
    Frames(26);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 2.0f);
    // Delayed calls run on unscaled time x tween scale (2): 2 s of theirs is 1 s real.
    RunSeconds(0.9);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 2.0f);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Engine::Time::tweenTimeScale(), 1.0f);
}

TEST_F(DispatchTest, MobileDoublePressIsLogged) {
    mobile = true;
    MakeDispatcher();
    InputCollectRaise::DoubleClickSpeedsUp = true;
    Script("frame 1 press CANCEL\nframe 5 press CANCEL\n");
    Frames(10);
    EXPECT_EQ(CountLogged("double click detected"), 1);
}

TEST_F(DispatchTest, SuspendedListeningPollsNothing) {
    auto* d = MakeDispatcher();
    d->SuspendListening = true;
    Script("frame 1 press FIRE\n");
    Frames(5);
    EXPECT_TRUE(raised.empty());
}

// The cursor is hidden by hand first, so only the scripted move can explain its return. The check
// after two frames falls before the press in frame 3.
TEST_F(DispatchTest, MouseMoveShowsCursorAndNextPressHidesIt) {
    MakeDispatcher();
    Frames(1);
    Engine::TheInput().SetCursorVisible(false);
    Script("frame 1 move 100 40\nframe 3 press UP\n");
    Frames(2);
    EXPECT_TRUE(Engine::TheInput().CursorVisible());
    Frames(3);
    EXPECT_FALSE(Engine::TheInput().CursorVisible());
}

// Calls refused during a transition must not count as a first click. After two of them the next
// call still returns false, being the first click, and only the one after it starts the speed-up.
TEST_F(DispatchTest, ShortSpeedUpIsRefusedDuringTransition) {
    auto* d = MakeDispatcher();
    InputCollectRaise::DoubleClickSpeedsUp = true;
    bool transitioning = true;
    BW::Hooks().Transitioning = [&] { return transitioning; };
    Frames(1);
    EXPECT_FALSE(d->ShortSpeedUp());
    EXPECT_FALSE(d->ShortSpeedUp());
    transitioning = false;
    EXPECT_FALSE(d->ShortSpeedUp()); // the first accepted click
    EXPECT_TRUE(d->ShortSpeedUp());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 2.0f);
}

TEST_F(DispatchTest, DuplicateDispatcherDestroysItself) {
    auto* first = MakeDispatcher();
    auto* second = Engine::GameObject::Create("Input2")->AddComponent<InputCollectRaise>();
    // A Ref turns false once its component is destroyed, so it can be tested where the plain
    // pointer should no longer be used.
    Engine::Ref<InputCollectRaise> secondRef(second);
    Frames(1);
    EXPECT_EQ(InputCollectRaise::I(), first);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(CountLogged("InputCollectRaise DUPLICATED!"), 1);
}

TEST_F(DispatchTest, ControllerLossPausesTheMatchOnceAndLogs) {
    int pauses = 0;
    BW::Hooks().ControllerDisconnected = [&] { ++pauses; };
    MakeDispatcher();
    Script("frame 1 connect 3 Pad PS4\nframe 2 disconnect 3\n");
    Frames(4);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(CountLogged("A controller was disconnected! Name = Pad Id = 3 Type = PS4"), 1);
    // The handler is replaced by one that throws, and another controller is lost: the exception
    // must not escape from the frame loop.
    BW::Hooks().ControllerDisconnected = [] { throw std::runtime_error("boom"); };
    Script("frame 1 connect 4 Pad PS4\nframe 2 disconnect 4\n");
    Frames(4); // swallowed, no crash and no error line from the handler
}

// Inputs for deciding whether double presses speed the game up, and the expected answer.
struct DecisionCase {
    const char* phase;
    int task;
    const char* scene;
    bool expected;
};

void PrintTo(const DecisionCase& c, std::ostream* os) {
    *os << c.phase << " " << c.task << " " << c.scene;
}

class DecisionTable : public DispatchTest, public ::testing::WithParamInterface<DecisionCase> {};

// The decision waits for the play state, because story phase and task are read through hooks when
// it falls. The scene is registered and loaded for real, so its name and root come from the
// engine.
TEST_P(DecisionTable, DecidedOnceThePlayStateRuns) {
    const auto& c = GetParam();
    BW::Hooks().StoryPhase = [&] { return std::string(c.phase); };
    BW::Hooks().TaskId = [&] { return c.task; };
    Engine::Scenes::Register(c.scene, [this] {
        auto* go = Engine::GameObject::Create("Root");
        go->AddComponent<Root>();
        MakeDispatcher();
    });
    Engine::Scenes::LoadScene(c.scene);
    // Loading takes an unspecified number of frames, so this waits for the scene's name, with a
    // cap of 200 so that a load that fails cannot hang the test.
    for (int i = 0; i < 200 && Engine::Scenes::ActiveSceneName() != c.scene; ++i)
        Frames(1);
    Frames(1);
    auto* d = InputCollectRaise::I();
    ASSERT_NE(d, nullptr);
    // Preset to the wrong answer, so the final check passes only if the decision has really
    // written the flag.
    InputCollectRaise::DoubleClickSpeedsUp = !c.expected;
    Frames(1);
    EXPECT_FALSE(d->DoubleClickDecided()); // the play state does not run yet
    auto* root = BW::SimpleGameManager::Root();
    ASSERT_NE(root, nullptr);
    // Completing the setup comes before Run; only then may the next frame make the decision.
    root->FrameworkAndPlayState.SetupCompleted(true);
    root->FrameworkAndPlayState.Run();
    Frames(1);
    EXPECT_TRUE(d->DoubleClickDecided());
    EXPECT_EQ(InputCollectRaise::DoubleClickSpeedsUp, c.expected);
}

// In World the intro phase allows the speed-up at task 5 but not at task 4, while the EPISODE row
// allows it even at task 0. Title does not get it, and the row with WORLD shows that the scene's
// letter case is no obstacle.
INSTANTIATE_TEST_SUITE_P(Scenes, DecisionTable,
                         ::testing::Values(DecisionCase{"INTRO", 4, "World", false},
                                           DecisionCase{"intro", 5, "World", true},
                                           DecisionCase{"EPISODE", 0, "WORLD", true},
                                           DecisionCase{"EPISODE", 0, "Title", false}),
                         [](const auto& p) { return std::to_string(p.index); });

// ---- the context stack ----------------------------------------------------------------

TEST_F(DispatchTest, PushAndRemoveFollowTheStackRules) {
    auto* d = MakeDispatcher();
    auto* a = MakeContext("A");
    auto* b = MakeContext("B");
    int currents = 0;
    a->CallbackOnCurrent = [&] { ++currents; };
    EXPECT_EQ(d->GetCurrentConfig(), nullptr);
    // Setting null is accepted quietly and pushes nothing, whereas removing null throws, as the
    // last check shows.
    d->SetCurrentConfig(nullptr);
    d->SetCurrentConfig(a);
    d->SetCurrentConfig(a); // already current: callback again, no growth
    EXPECT_EQ(currents, 2);
    EXPECT_EQ(d->HistoryOfThisSceneConfigs.size(), 1u);
    d->SetCurrentConfig(b);
    d->SetCurrentConfig(a); // lower in the stack: pushed again
    EXPECT_EQ(d->HistoryOfThisSceneConfigs.size(), 3u);
    d->RemoveConfig(a, false); // every occurrence
    EXPECT_EQ(d->HistoryOfThisSceneConfigs.size(), 1u);
    EXPECT_EQ(d->GetCurrentConfig(), b);
    EXPECT_TRUE(a->Paused);
    d->SetCurrentConfig(a); // paused: refused
    EXPECT_EQ(d->GetCurrentConfig(), b);
    // Just over half a second, enough for the pause to run out.
    RunSeconds(0.55);
    EXPECT_FALSE(a->Paused);
    d->SetCurrentConfig(a);
    EXPECT_EQ(d->GetCurrentConfig(), a);
    EXPECT_EQ(ThrownMessage([&] { d->RemoveConfig(nullptr, false); }), "config to remove is null");
}

// With the second argument true, a removal activates the context left on top again after 0.35 s,
// which shows as another call of its callback. A push in the meantime cancels that, so the newer
// context is not displaced.
TEST_F(DispatchTest, ReactivationAfterRemovalUnlessSomethingWasPushed) {
    auto* d = MakeDispatcher();
    auto* a = MakeContext("A");
    auto* b = MakeContext("B");
    auto* c = MakeContext("C");
    int aCurrents = 0;
    a->CallbackOnCurrent = [&] { ++aCurrents; };
    d->SetCurrentConfig(a);
    d->SetCurrentConfig(b);
    d->RemoveConfig(b, true);
    RunSeconds(0.3);
    // The removal alone does not call back: at 0.3 s the count is still the one from the first
    // push.
    EXPECT_EQ(aCurrents, 1);
    RunSeconds(0.1);
    EXPECT_EQ(aCurrents, 2); // re-pushed 0.35 s later

    d->SetCurrentConfig(c);
    d->RemoveConfig(c, true);
    RunSeconds(0.1);
    // By now 0.5 s have passed since this context was itself removed, so it is accepted again.
    d->SetCurrentConfig(b); // a push within 0.35 s
    RunSeconds(0.5);
    EXPECT_EQ(aCurrents, 2);
    EXPECT_EQ(d->GetCurrentConfig(), b);
}

// ---- contexts and focus rings ---------------------------------------------------------

class RingTest : public DispatchTest {
  protected:
    // Each reaction listens to FIRE, so the focus decides which of the three launches. Setup
    // subscribes the context to the dispatcher and SetAsCurrent puts it on the stack; without the
    // second it would receive actions but not act on them.
    void SetUp() override {
        DispatchTest::SetUp();
        d = MakeDispatcher();
        ctx = MakeContext("Menu");
        for (const char* n : {"B0", "B1", "B2"}) {
            auto* b = MakeButton(n);
            buttons.push_back(b);
            auto& r = ctx->AddReaction();
            r.FiringEvent = E::FIRE;
            r.BelongsToRoll = true;
            r.LaunchedSpriteButton = b;
        }
        ctx->Setup();
        ctx->SetAsCurrent();
    }
    // The index of the focused reaction, found by identity and not by its button, since two
    // reactions may share one. It is -1 when the focus is on none of them.
    int Focus() {
        for (std::size_t i = 0; i < ctx->EventsInThisContext.size(); ++i)
            if (ctx->EventsInThisContext[i] == ctx->focusedEvent) return static_cast<int>(i);
        return -1;
    }
    // The press falls in the first of the two frames, and the second leaves room for its effects.
    void Press(const std::string& action) {
        Script("frame 1 press " + action + "\n");
        Frames(2);
    }
    InputCollectRaise* d = nullptr;
    InputReactionConfig* ctx = nullptr;
    std::vector<FakeButton*> buttons;
};

// Ring settings, a starting index and one action, with the index expected to hold the focus
// afterwards.
struct RingCase {
    bool circle;
    bool upDown;
    bool switchDir;
    int start;
    const char* action;
    int expected;
};

void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.action << " from " << c.start;
}

class RingTable : public RingTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingTable, MovesTheFocus) {
    const auto& c = GetParam();
    ctx->CircleFocused = c.circle;
    ctx->UpDownForTabbing = c.upDown;
    ctx->UpDownForTabbingSwitchDirection = c.switchDir;
    ctx->SetFocused(ctx->EventsInThisContext[static_cast<std::size_t>(c.start)]);
    Press(c.action);
    EXPECT_EQ(Focus(), c.expected);
    EXPECT_TRUE(buttons[static_cast<std::size_t>(c.expected)]->selected);
}

// With circling, RIGHT from 2 wraps to 0 and LEFT from 0 to 2; without it the focus stays at the
// end. DOWN acts as a step forward only when tabbing by up and down is on, and the switch reverses
// it: from 1, DOWN then leads to 0 and UP to 2.
INSTANTIATE_TEST_SUITE_P(
    Rings, RingTable,
    ::testing::Values(RingCase{true, false, false, 2, "RIGHT", 0}, RingCase{true, false, false, 0, "LEFT", 2},
                      RingCase{false, false, false, 2, "RIGHT", 2},
                      RingCase{false, false, false, 0, "LEFT", 0}, RingCase{false, true, false, 0, "DOWN", 1},
                      RingCase{false, true, true, 1, "DOWN", 0}, RingCase{false, true, true, 1, "UP", 2}),
    [](const auto& p) { return std::to_string(p.index); });

TEST_F(RingTest, DefaultFocusIsTheFirstEnabledRingMember) {
    EXPECT_EQ(Focus(), 0);
}

// Without up-down tabbing UP is an ordinary action, and as no reaction listens for it the miss is
// logged.
TEST_F(RingTest, UpDownWithoutTabbingFallThroughToNothingMatched) {
    Press("UP");
    EXPECT_EQ(Focus(), 0);
    EXPECT_EQ(CountLogged("Nothing matched: UP"), 1);
}

// The ring is rebuilt from the reactions that still qualify, so the focused one may be missing
// from it. A forward step then looks for a member with the same button and continues from there; a
// backward step does not.
TEST_F(RingTest, FocusThatLeftTheRingMovesByItsButton) {
    // B1's reaction leaves the ring; another member shares B1's button.
    ctx->EventsInThisContext[1]->ExcludeFromRollIfDisabled = true;
    auto& twin = ctx->AddReaction();
    twin.BelongsToRoll = true;
    twin.LaunchedSpriteButton = buttons[1];
    twin.FiringEvent = E::META;
    ctx->SetFocused(ctx->EventsInThisContext[1]);
    buttons[1]->disabled = true; // disabled after focusing: out of the ring, focus kept
    auto* b3 = MakeButton("B3");
    auto& last = ctx->AddReaction();
    last.BelongsToRoll = true;
    last.LaunchedSpriteButton = b3;
    // Ring is now B0, B2, twin(B1, disabled but not excluded), B3: RIGHT goes after the twin.
    Press("RIGHT");
    // Index 4 is B3: the reactions are B0, B1, B2, the twin and B3, counted from 0.
    EXPECT_EQ(Focus(), 4);
    ctx->SetFocused(ctx->EventsInThisContext[1]);
    ctx->CircleFocused = true;
    Press("LEFT"); // backward move has no search by button
    // The move wraps to the last member. Had the twin been found, LEFT would have led to B2, index
    // 2.
    EXPECT_EQ(Focus(), 4);
}

// The focused reaction wins if it listens for the action, so FIRE launches B2 and not B0. For
// CANCEL the focus does not match, and the first listener in list order launches alone.
TEST_F(RingTest, FocusedReactionFiresBeforeTheFirstMatch) {
    auto& cancel1 = ctx->AddReaction();
    cancel1.FiringEvent = E::CANCEL;
    cancel1.LaunchedSpriteButton = MakeButton("C1");
    auto& cancel2 = ctx->AddReaction();
    cancel2.FiringEvent = E::CANCEL;
    cancel2.LaunchedSpriteButton = MakeButton("C2");
    ctx->SetFocused(ctx->EventsInThisContext[2]);
    Press("FIRE");
    Press("CANCEL");
    EXPECT_EQ(journal, (std::vector<std::string>{"launch B2", "launch C1"}));
}

// A trap that returns true ends the handling before the focus moves and before ReactionsDebug is
// rewritten, so the marker text survives.
TEST_F(RingTest, TrapSwallowsTheActionAndTheDebugRefresh) {
    ctx->CircleFocused = true;
    ctx->TrappingInjectedCheckOnEvent = [](InputReactionConfig&, InputTypeEvent e) { return e == E::RIGHT; };
    ctx->ReactionsDebug = "untouched";
    Press("RIGHT");
    EXPECT_EQ(Focus(), 0);
    EXPECT_EQ(ctx->ReactionsDebug, "untouched");
}

TEST_F(RingTest, OptionsGoesToTheSettingsScreenWhenThereIsOne) {
    auto& opt = ctx->AddReaction();
    opt.FiringEvent = E::OPTIONS;
    opt.LaunchedSpriteButton = MakeButton("Opt");
    Press("OPTIONS"); // no settings screen: an ordinary action
    int toggles = 0;
    // Returning true reports that the settings screen took the action, so the context's own
    // OPTIONS reaction must not launch a second time.
    BW::Hooks().OpenCloseSettings = [&] { return ++toggles > 0; };
    Press("OPTIONS");
    EXPECT_EQ(journal, (std::vector<std::string>{"launch Opt"}));
    EXPECT_EQ(toggles, 1);
}

// With move management on, directions leave the focus alone and go to hooks. The pep talk is asked
// first, and when it returns true the house is not told, so UP appears once.
TEST_F(RingTest, MoveManagementRoutesDirectionsToThePepTalkOrTheHouse) {
    ctx->MoveManagement = true;
    std::vector<std::string> moves;
    BW::Hooks().MoveInHouse = [&](BW::EventsReaction*, InputTypeEvent e, InputReactionConfig&) {
        moves.push_back("house " + std::string(BW::InputTypeEventName(e)));
    };
    Press("LEFT");
    BW::Hooks().MoveInPepTalk = [&](InputTypeEvent e) {
        moves.push_back("pep " + std::string(BW::InputTypeEventName(e)));
        return true;
    };
    Press("UP");
    EXPECT_EQ(moves, (std::vector<std::string>{"house LEFT", "pep UP"}));
    EXPECT_EQ(Focus(), 0);
}

// The overlay's state is looked at for each action, so hiding it makes the context work again
// without another activation.
TEST_F(RingTest, DisableIfActiveInhibitsEveryAction) {
    auto* overlay = Engine::GameObject::Create("Overlay");
    ctx->DisableIfActive = overlay;
    Press("FIRE");
    EXPECT_TRUE(journal.empty());
    overlay->SetActive(false);
    Press("FIRE");
    EXPECT_EQ(journal.size(), 1u);
}

// The focus goes to the first reaction holding that button, index 2, and not to the mover at index
// 3, which merely names the target.
TEST_F(RingTest, MoveFocusOnlyFocuses) {
    auto& mover = ctx->AddReaction();
    mover.FiringEvent = E::META;
    mover.MoveFocus = true;
    mover.LaunchedSpriteButton = buttons[2];
    Press("META");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Focus(), 2); // the first reaction with that button
}

// An exception from one button must neither end the dispatch loop nor leave the context unusable.
// The count of 2 includes the failed launch.
TEST_F(RingTest, AFailingLaunchIsLoggedAndTheContextStaysUsable) {
    buttons[0]->onLaunch = [] { throw std::runtime_error("button broke"); };
    Press("FIRE");
    EXPECT_EQ(CountLogged("button broke"), 1);
    EXPECT_EQ(d->GetCurrentConfig(), ctx);
    buttons[0]->onLaunch = nullptr;
    Press("FIRE");
    EXPECT_EQ(buttons[0]->launches, 2);
}

// Whether a context is current is judged when its turn comes, not when the raise begins, and turns
// follow the order of subscription. The order of the Setup calls therefore matters: one FIRE
// launches in both contexts because the popup subscribed after the menu.
TEST_F(RingTest, PushMidDispatchMakesTheNewContextCurrentForLaterSubscribers) {
    auto* popup = MakeContext("Popup");
    auto& r = popup->AddReaction();
    r.FiringEvent = E::FIRE;
    r.LaunchedSpriteButton = MakeButton("P0");
    popup->Setup(); // subscribed after the menu
    buttons[0]->onLaunch = [&] { d->SetCurrentConfig(popup); };
    Press("FIRE");
    // The menu launched and pushed the popup; the popup, later in the same raise, is current.
    EXPECT_EQ(journal, (std::vector<std::string>{"launch B0", "launch P0"}));
}

TEST_F(RingTest, JumpAndDisappearOnFire) {
    auto* next = MakeContext("Next");
    auto& jr = next->AddReaction();
    jr.FiringEvent = E::FIRE;
    jr.BelongsToRoll = true;
    jr.LaunchedSpriteButton = MakeButton("N0");
    auto& fire = *ctx->EventsInThisContext[0];
    // Leaves the jump as the reaction's only target.
    fire.LaunchedSpriteButton.Reset();
    fire.OnFireJumpTo = next;
    fire.OnFireDisappear = true;
    fire.TheOneToDisappear = ctx;
    EXPECT_TRUE(fire.SeemsEnabled()); // only the jump target: counts as enabled
    Press("FIRE");
    // The menu goes at once and the target arrives after a short delay, so for a moment there is
    // no current context at all.
    EXPECT_EQ(d->GetCurrentConfig(), nullptr);
    RunSeconds(0.12);
    EXPECT_EQ(d->GetCurrentConfig(), next);
    // The test never calls Setup on the target, so the jump itself must have subscribed it.
    EXPECT_TRUE(next->IsSubscribed());
    RunSeconds(0.4); // the re-activation sees the jump and does nothing
    EXPECT_EQ(d->GetCurrentConfig(), next);
}

// Disabling must cancel the pending activation: at 0.3 s the original 0.2 s delay is long over,
// yet nothing has become current. Enabling the object again starts a new delay.
TEST_F(DispatchTest, OnEnableContextDisabledWithinItsDelayNeverBecomesCurrent) {
    auto* d = MakeDispatcher();
    auto* c = MakeContext("Panel", InputReactionConfig::WhenBecomesCurrent::ON_ENABLE);
    c->DelayInBecomingCurrent = 0.2f;
    Frames(2);
    c->gameObject().SetActive(false);
    RunSeconds(0.3);
    EXPECT_EQ(d->GetCurrentConfig(), nullptr);
    c->gameObject().SetActive(true);
    RunSeconds(0.3);
    EXPECT_EQ(d->GetCurrentConfig(), c);
}

// No frame passes after the object is disabled, so it must leave the stack at once and uncover the
// context below.
TEST_F(DispatchTest, DisabledDefaultContextLeavesTheStack) {
    auto* d = MakeDispatcher();
    auto* below = MakeContext("Below");
    below->Setup();
    below->SetAsCurrent();
    auto* top = MakeContext("Top", InputReactionConfig::WhenBecomesCurrent::DEFAULT);
    RunSeconds(0.1);
    EXPECT_EQ(d->GetCurrentConfig(), top);
    top->gameObject().SetActive(false);
    EXPECT_EQ(d->GetCurrentConfig(), below);
}

TEST_F(DispatchTest, MouseClickPushesTheOldestContextWithThatButton) {
    auto* d = MakeDispatcher();
    auto* shared = MakeButton("Room");
    auto* a = MakeContext("A");
    auto* b = MakeContext("B");
    for (auto* c : {a, b}) {
        c->AddReaction().LaunchedSpriteButton = MakeButton("Other");
        c->AddReaction().LaunchedSpriteButton = shared;
    }
    d->SetCurrentConfig(b);
    d->SetCurrentConfig(a);
    // The history now reads B, A, B from the bottom, and both contexts hold the shared button.
    d->SetCurrentConfig(b);
    d->MouseClicked(&shared->gameObject());
    EXPECT_EQ(d->GetCurrentConfig(), b); // b is the oldest entry
    // Index 0 holds a different button, so the focus has to land on the reaction that carries the
    // clicked one.
    EXPECT_EQ(b->focusedEvent, b->EventsInThisContext[1]);
    d->MouseClicked(Engine::GameObject::Create("Plain")); // no sprite button: ignored
}

TEST_F(RingTest, DebugTextDescribesTheStack) {
    InputCollectRaise::DoubleClickSpeedsUp = true;
    // The text is refreshed by the frame and not by the stack change, hence a frame before each
    // comparison.
    Frames(1);
    EXPECT_EQ(d->InputDebug, "All configs in scene:\nMenu, \n\nCurrent:Menu focused: FIRE B0 DCSU: True");
    d->RemoveConfig(ctx, false);
    Frames(1);
    EXPECT_EQ(d->InputDebug, "NO CONFIGS");
}

// The argument is a duration, and the motor runs at full level. The second call happens while the
// editor hook returns true and adds no record, so the single entry keeps 0.3 seconds.
TEST_F(DispatchTest, VibrationDrivesMotorZeroOutsideTheEditor) {
    auto* d = MakeDispatcher();
    d->Vibrate(0.3f);
    BW::Hooks().IsEditor = [] { return true; };
    d->Vibrate(0.5f);
    ASSERT_EQ(Engine::TheInput().Vibrations().size(), 1u);
    EXPECT_EQ(Engine::TheInput().Vibrations()[0].motor, 0);
    EXPECT_FLOAT_EQ(Engine::TheInput().Vibrations()[0].level, 1.0f);
    EXPECT_FLOAT_EQ(Engine::TheInput().Vibrations()[0].seconds, 0.3f);
}

} // namespace
