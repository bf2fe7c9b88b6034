/*
 * Checks the path from raw input to game actions: name tables, key and pad bindings, press and
 * release edges, scripted replay, controllers, pointer and vibration. Some tests drive the input
 * service by hand, calling BeginFrame and then feeding keys, pad buttons or axes. Others load an
 * InputScript into the backend, run frames and let a component note in Update what the service
 * reported. Script times count from the moment of loading, either in frames or in seconds at 60
 * frames a second. The service and the screen locator are global state, so the fixture resets both
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScreenLocator.h"
#include "support/EngineTest.h"

using namespace Engine;
using Engine::InputScript;
using Engine::ScriptTime;

namespace {

// Runs a function in every Update, after the input phase filled the service.
class Probe : public Component {
  public:
    explicit Probe(std::function<void()> f) : f_(std::move(f)) {}

  protected:
    void Update() override { f_(); }

  private:
    std::function<void()> f_;
};

// An empty locator brings back the default lookup, so a test that installs its own cannot affect
// the next one. In TearDown the script is cleared before the service is reset, as clearing it lets
// go of inputs it still holds in that service.
class InputTest : public Testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        TheInput().Reset();
        SetScreenLocator({});
    }
    void TearDown() override {
        backend.Script().Clear();
        TheInput().Reset();
        SetScreenLocator({});
        EngineTest::TearDown();
    }

    // Every frame: (frame, action) for each action that went down.
    using Presses = std::vector<std::pair<int, InputAction>>;
    // Adds an object that notes each action as it goes down; read the list through Watched() after
    // running frames. The list is shared between the component and the fixture, so it stays
    // readable even when the engine destroys the object. Actions of the same frame are listed in
    // kAllInputActions order, not in the order they were pressed.
    Presses WatchPresses() {
        auto presses = std::make_shared<Presses>();
        GameObject::Create("watch")->AddComponent<Probe>([presses] {
            for (InputAction a : kAllInputActions)
                if (TheInput().ButtonDown(a)) presses->push_back({Time::frameCount(), a});
        });
        watched_ = presses;
        return {};
    }
    // Returns a copy, so a later replay leaves it unchanged. WatchPresses must have run first,
    // because watched_ is null until then.
    Presses Watched() const { return *watched_; }

    // Runs `script` from a clean engine for `frames` frames and returns what went down.
    Presses Replay(const InputScript& script, int frames) {
        // The order matters: the engine reset comes first because it would take the watching
        // object with it, and the script is loaded last so that its frame 1 is the first frame run
        // below. Frame counts start over here, which lets two replays be compared by frame number.
        ResetEngine();
        TheInput().Reset();
        WatchPresses();
        backend.LoadInputScript(script);
        Frames(frames);
        return Watched();
    }

    // Counts warnings containing the given text, for tests that need to know a message was logged
    // an exact number of times and not merely that it appeared.
    int Warnings(const std::string& part) {
        int n = 0;
        for (auto& e : logs)
            if (e.type == LogType::Warning && e.message.find(part) != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<Presses> watched_;
};

// Values follow list order starting at 1, so FIRE is 1 and META is 14. Inserting or reordering an
// action shifts the values after it and fails here. The size check has to be an ASSERT because the
// loop indexes kAllInputActions by position in names.
TEST(InputNamesTest, ActionsKeepTheirOrderValuesAndExactNames) {
    const std::vector<std::string_view> names = {
        "FIRE",          "CANCEL", "FIRE2", "CANCEL2", "FIRE_LEFT", "FIRE_RIGHT", "TRIGGER_LEFT",
        "TRIGGER_RIGHT", "UP",     "LEFT",  "DOWN",    "RIGHT",     "OPTIONS",    "META"};
    ASSERT_EQ(names.size(), kAllInputActions.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const InputAction a = kAllInputActions[i];
        EXPECT_EQ(static_cast<int>(a), static_cast<int>(i) + 1) << names[i];
        EXPECT_EQ(ActionName(a), names[i]);
        EXPECT_EQ(ParseAction(names[i]), a);
    }
    EXPECT_FALSE(ParseAction("fire")) << "action names are exact";
    EXPECT_FALSE(ParseAction("NONE"));
}

// The loop starts at 1, leaving out value 0, and runs up to Key::Count, so a key added to the enum
// without a name fails here. A name used twice would make ParseKey ambiguous; the set catches
// that.
TEST(InputNamesTest, EveryKeyNameParsesBackAndIgnoresCase) {
    std::set<std::string_view> seen;
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        const std::string_view name = KeyName(key);
        ASSERT_FALSE(name.empty()) << "key " << k << " has no name";
        EXPECT_TRUE(seen.insert(name).second) << "two keys are called " << name;
        EXPECT_EQ(ParseKey(name), key) << name;
    }
    EXPECT_EQ(ParseKey("J"), Key::J);
    EXPECT_EQ(ParseKey("f11"), Key::F11);
    EXPECT_EQ(ParseKey("Enter"), Key::Return);
    EXPECT_FALSE(ParseKey("none"));
    EXPECT_FALSE(ParseKey("hyper"));
}

// J, F11 and Num1 expect an empty list: a key without a binding is a normal result and not an
// error. A stick axis gives two actions, one for each direction, while a trigger axis gives one.
TEST(BindingTableTest, DefaultLookups) {
    const BindingTable& t = BindingTable::Default();
    using A = InputAction;
    struct Case {
        Key key;
        std::vector<A> actions;
    };
    for (const Case& c : std::vector<Case>{{Key::Return, {A::FIRE}},
                                           {Key::Space, {A::FIRE}},
                                           {Key::Escape, {A::CANCEL}},
                                           {Key::W, {A::UP}},
                                           {Key::Left, {A::LEFT}},
                                           {Key::Tab, {A::OPTIONS}},
                                           {Key::J, {}},
                                           {Key::F11, {}},
                                           {Key::Num1, {}}})
        EXPECT_EQ(t.ActionsForKey(c.key), c.actions) << KeyName(c.key);
    EXPECT_EQ(t.ActionsForButton(PadButton::A), std::vector<A>{A::FIRE});
    EXPECT_EQ(t.ActionsForButton(PadButton::Start), std::vector<A>{A::OPTIONS});
    EXPECT_EQ(t.ActionsForButton(PadButton::DPadDown), std::vector<A>{A::DOWN});
    EXPECT_EQ(t.ActionsForAxis(PadAxis::LeftY), (std::vector<A>{A::UP, A::DOWN}));
    EXPECT_EQ(t.ActionsForAxis(PadAxis::TriggerRight), std::vector<A>{A::TRIGGER_RIGHT});
}

// Axes are left out of the owner maps because one axis may serve two actions, as LeftY does for UP
// and DOWN. emplace refuses a key that is already present, so a key listed twice in the same row
// fails as well.
TEST(BindingTableTest, EveryActionIsReachableAndNoInputDrivesTwoActions) {
    const BindingTable& t = BindingTable::Default();
    std::map<Key, InputAction> keyOwner;
    std::map<PadButton, InputAction> buttonOwner;
    for (InputAction a : kAllInputActions) {
        const ActionBinding& row = t.Of(a);
        EXPECT_EQ(row.action, a);
        EXPECT_FALSE(row.keys.empty()) << ActionName(a) << " has no key";
        EXPECT_FALSE(row.buttons.empty() && row.axes.empty()) << ActionName(a) << " has no pad input";
        for (Key k : row.keys)
            EXPECT_TRUE(keyOwner.emplace(k, a).second) << KeyName(k) << " drives two actions";
        for (PadButton b : row.buttons)
            EXPECT_TRUE(buttonOwner.emplace(b, a).second) << PadButtonName(b) << " drives two actions";
    }
}

// The press at frame 3 is held for that frame alone and is up at 4. The hold starts at frame 6 and
// lasts 0.1 * 60 = 6 frames, so it is held on 6 to 11 and up on 12. Down and up are each reported
// on a single frame.
TEST_F(InputTest, ActionsGoDownOnlyOnTheFrameOfThePress) {
    std::vector<int> down, held, up;
    GameObject::Create("probe")->AddComponent<Probe>([&] {
        if (TheInput().ButtonDown(InputAction::FIRE)) down.push_back(Time::frameCount());
        if (TheInput().Button("FIRE")) held.push_back(Time::frameCount());
        if (TheInput().ButtonUp(InputAction::FIRE)) up.push_back(Time::frameCount());
    });
    InputScript script;
    script.Press(ScriptTime::Frame(3), InputAction::FIRE)
        .Hold(ScriptTime::Frame(6), InputAction::FIRE, 0.1) // 6 frames of 1/60 s
        .PressKey(ScriptTime::Frame(15), Key::Return);      // the keyboard binding
    backend.LoadInputScript(script);
    Frames(20);
    EXPECT_EQ(down, (std::vector<int>{3, 6, 15}));
    EXPECT_EQ(held, (std::vector<int>{3, 6, 7, 8, 9, 10, 11, 15}));
    EXPECT_EQ(up, (std::vector<int>{4, 12, 16}));
}

// Down and up are remembered for the rest of the frame, while Button gives the state at this
// moment. A tap shorter than a frame is therefore seen as both edges though it never reads as
// held. BeginFrame drops the edges; without it they would be reported again.
TEST_F(InputTest, PressAndReleaseInsideOneFrameStillCountsOnce) {
    InputService& in = TheInput();
    in.BeginFrame();
    in.SetKey(Key::Space, true);
    in.SetKey(Key::Space, false);
    EXPECT_TRUE(in.ButtonDown(InputAction::FIRE));
    EXPECT_FALSE(in.Button(InputAction::FIRE));
    EXPECT_TRUE(in.ButtonUp(InputAction::FIRE));
    in.BeginFrame();
    EXPECT_FALSE(in.ButtonDown(InputAction::FIRE));
    EXPECT_FALSE(in.ButtonUp(InputAction::FIRE));
}

// An action is held while at least one of its bound inputs is down, and edges come from that
// combined state. Joining inputs add no press, and letting go of some adds no release; only the
// last one, here the pad's A, brings ButtonUp.
TEST_F(InputTest, SecondBoundInputWhileHeldIsNotANewPress) {
    InputService& in = TheInput();
    in.BeginFrame();
    in.SetKey(Key::Return, true);
    EXPECT_TRUE(in.ButtonDown(InputAction::FIRE));
    in.BeginFrame();
    in.SetPadButton(0, PadButton::A, true); // the pad joins in
    in.SetKey(Key::Space, true);
    EXPECT_FALSE(in.ButtonDown(InputAction::FIRE));
    in.BeginFrame();
    in.SetKey(Key::Return, false);
    in.SetKey(Key::Space, false);
    EXPECT_TRUE(in.Button(InputAction::FIRE)) << "the pad still holds it";
    EXPECT_FALSE(in.ButtonUp(InputAction::FIRE));
    in.BeginFrame();
    in.SetPadButton(0, PadButton::A, false);
    EXPECT_TRUE(in.ButtonUp(InputAction::FIRE));
}

TEST_F(InputTest, StickNearTheThresholdDoesNotChatter) {
    InputService& in = TheInput();
    struct Step {
        float value;
        bool down, held, up;
    };
    // Pressed at 0.5, let go only below 0.4.
    const std::vector<Step> steps = {{0.3f, false, false, false}, {0.6f, true, true, false},
                                     {0.45f, false, true, false}, {0.52f, false, true, false},
                                     {0.3f, false, false, true},  {0.55f, true, true, false},
                                     {-0.9f, false, false, true}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        in.BeginFrame();
        in.SetPadAxis(0, PadAxis::LeftX, steps[i].value);
        EXPECT_EQ(in.ButtonDown(InputAction::RIGHT), steps[i].down) << "step " << i;
        EXPECT_EQ(in.Button(InputAction::RIGHT), steps[i].held) << "step " << i;
        EXPECT_EQ(in.ButtonUp(InputAction::RIGHT), steps[i].up) << "step " << i;
    }
    EXPECT_TRUE(in.Button(InputAction::LEFT)) << "the other direction of the same axis";
}

// Mixes frame times with times in seconds: at 60 frames a second 0.2 s is frame 12, 0.4 s frame 24
// and 0.6 s frame 36. The second FIRE falls on the frame where the first is let go and still has
// to count as a new press. The hold runs from 0.6 to 0.85 s, so the press at 0.7 falls inside it.
InputScript MixedScript() {
    InputScript s;
    s.Press(ScriptTime::Frame(2), InputAction::UP)
        .Press(ScriptTime::Seconds(0.05), InputAction::CANCEL) // lands between frame boundaries
        .Press(ScriptTime::Frame(3), InputAction::FIRE)
        .Press(ScriptTime::Frame(4), InputAction::FIRE) // again the very next frame
        .PressKey(ScriptTime::Seconds(0.2), Key::Tab)
        .PressPad(ScriptTime::Frame(20), PadButton::Back)
        .Axis(ScriptTime::Seconds(0.4), PadAxis::LeftY, 1.0f)
        .Axis(ScriptTime::Frame(30), PadAxis::LeftY, 0.0f)
        .Hold(ScriptTime::Seconds(0.6), InputAction::TRIGGER_LEFT, 0.25)
        .Press(ScriptTime::Seconds(0.7), InputAction::TRIGGER_LEFT); // while still held: no new press
    return s;
}

TEST_F(InputTest, ReplayingAScriptGivesTheSameWentDownFrames) {
    const InputScript script = MixedScript();
    const Presses first = Replay(script, 60);
    const Presses second = Replay(script, 60);
    // FIRE comes before CANCEL on frame 3 because the watcher goes through actions in enum order,
    // although the script adds CANCEL first. LeftY at 1.0 is DOWN: positive values on that axis
    // point down. The axis returning to 0 at frame 30 is a release and leaves no entry.
    const Presses expected = {{2, InputAction::UP},       {3, InputAction::FIRE},
                              {3, InputAction::CANCEL},   {4, InputAction::FIRE},
                              {12, InputAction::OPTIONS}, {20, InputAction::META},
                              {24, InputAction::DOWN},    {36, InputAction::TRIGGER_LEFT}};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, first);

    // The text form replays the same.
    auto parsed = InputScript::Parse(script.ToText());
    // The message is built only if the assertion fails, so errors.front() is not evaluated on an
    // empty list.
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    // Equal events show that the text form loses nothing; the replay below shows that the parsed
    // script also behaves the same.
    EXPECT_EQ(parsed.script.Events(), script.Events());
    EXPECT_EQ(Replay(parsed.script, 60), first);
}

// Ten frames have passed at loading, so script frame 1 is engine frame 11, and 0.1 s is six frames
// after the load, engine frame 16. The watcher notes engine frames, which is why the expected
// numbers are not the script's own.
TEST_F(InputTest, ScriptLoadedMidRunCountsFromTheLoad) {
    Frames(10);
    WatchPresses();
    InputScript s;
    s.Press(ScriptTime::Frame(1), InputAction::FIRE).Press(ScriptTime::Seconds(0.1), InputAction::CANCEL);
    backend.LoadInputScript(s);
    Frames(10);
    EXPECT_EQ(Watched(), (Presses{{11, InputAction::FIRE}, {16, InputAction::CANCEL}}));
    EXPECT_TRUE(backend.Script().Finished());
}

// The script holds one input of each kind: an action, a key, a pad button and a mouse button.
// DPadUp is checked through UP, the action it is bound to.
TEST_F(InputTest, ReloadingOrClearingLetsGoOfWhatTheScriptHeld) {
    backend.LoadInputScript(InputScript{}
                                .Down(ScriptTime::Frame(1), InputAction::FIRE)
                                .KeyDown(ScriptTime::Frame(1), Key::J)
                                .PadDown(ScriptTime::Frame(1), PadButton::DPadUp, 0)
                                .MouseDown(ScriptTime::Frame(1), 1));
    Frames(2);
    ASSERT_TRUE(TheInput().Button(InputAction::FIRE) && TheInput().Button(InputAction::UP) &&
                TheInput().MouseButton(1));
    backend.LoadInputScript(InputScript{}.Hold(ScriptTime::Frame(1), InputAction::CANCEL, 10.0));
    // No frame has run since the second load, so these checks show that loading itself releases
    // what the old script held. Otherwise the matching release events would be gone and FIRE would
    // stay down.
    EXPECT_FALSE(TheInput().Button(InputAction::FIRE));
    EXPECT_FALSE(TheInput().Button(InputAction::UP));
    EXPECT_FALSE(TheInput().MouseButton(1));
    Frames(1);
    ASSERT_TRUE(TheInput().Button(InputAction::CANCEL));
    // The hold lasts 10 s, so CANCEL is still down when the script is cleared and the release must
    // come from Clear(). A cleared script counts as finished.
    backend.Script().Clear();
    EXPECT_FALSE(TheInput().Button(InputAction::CANCEL));
    EXPECT_TRUE(backend.Script().Finished());
}

// Each bad line sits between two good ones. Parsing has to report one error, go on, and still
// deliver both good events.
TEST_F(InputTest, TextParsingReportsBadLinesAndKeepsTheRest) {
    struct Case {
        std::string line;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"frame x press FIRE", "frame \"x\" is not a whole number"},
        {"frame 1 press FIER", "unknown action \"FIER\""},
        {"frame 1 press", "\"press\" needs an action"},
        {"frame 1 jump FIRE", "unknown operation \"jump\""},
        {"frame 1 clickon \"Start", "double quote is not closed"},
        {"hop 1 press FIRE", "starts with \"frame\" or \"time\""},
        {"time -1 press FIRE", "seconds >= 0"},
        {"frame 1 key hyper", "unknown key \"hyper\""},
        {"frame 1 click 10 nope", "is not two numbers"},
        {"frame 1 hold FIRE long", "not a number of seconds"},
        {"frame 1 click 1 2 thumb", "unknown mouse button"},
        {"frame 1 press FIRE CANCEL", "\"CANCEL\" is one too many"},
        {"frame 1 clickon Start Button", "names with spaces go in double quotes"},
    };
    for (const Case& c : cases) {
        // The bad line is the fourth: the header comment and the blank line count too, so reported
        // numbers match what an editor shows. The last line also covers a quoted key name with a
        // space and a comment after the operation.
        const std::string text =
            "# header\nframe 1 press FIRE\n\n" + c.line + "\ntime 0.5 key \"left shift\"  # trailing\n";
        auto r = InputScript::Parse(text);
        ASSERT_EQ(r.errors.size(), 1u) << c.line;
        EXPECT_NE(r.errors[0].find("line 4: "), std::string::npos) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
        ASSERT_EQ(r.script.Events().size(), 2u) << c.line;
        EXPECT_EQ(r.script.Events()[1].key, Key::LeftShift);
    }
}

// Both forms describe the same nine operations and must give equal event lists. Events are
// compared instead of replays, so a difference in pad, mouse button or controller data shows even
// if it would not change an action.
TEST_F(InputTest, JsonScriptMatchesTheTextForm) {
    const auto text = InputScript::Parse(R"(frame 2 press FIRE
time 0.25 hold "CANCEL" 0.5
frame 3 pad start 1
frame 4 axis "left x" -0.75 1
frame 5 click 10 20 right
frame 6 clickon "Start Button"
frame 7 connect 3 "Pad One" PS4
frame 8 disconnect 3
frame 9 key F11
)");
    const auto json = InputScript::ParseJson(R"([
        {"frame": 2, "op": "press", "action": "FIRE"},
        {"time": 0.25, "op": "hold", "action": "CANCEL", "seconds": 0.5},
        {"frame": 3, "op": "pad", "button": "start", "pad": 1},
        {"frame": 4, "op": "axis", "axis": "left x", "value": -0.75, "pad": 1},
        {"frame": 5, "op": "click", "x": 10, "y": 20, "mouse": "right"},
        {"frame": 6, "op": "clickon", "object": "Start Button"},
        {"frame": 7, "op": "connect", "id": 3, "name": "Pad One", "type": "PS4"},
        {"frame": 8, "op": "disconnect", "id": 3},
        {"frame": 9, "op": "key", "key": "F11"}
    ])");
    ASSERT_TRUE(text.ok()) << text.errors.front();
    ASSERT_TRUE(json.ok()) << json.errors.front();
    EXPECT_EQ(json.script.Events(), text.script.Events());

    const auto bad =
        InputScript::ParseJson(R"([{"op": "press", "action": "FIRE"}, {"frame": 1, "op": "press"}, 7])");
    // Each of the three entries fails on its own: the first has no frame or time, the second no
    // action, and the third is a plain number. Entries are numbered from 1. Text that is not JSON
    // at all is reported as an error as well.
    ASSERT_EQ(bad.errors.size(), 3u);
    EXPECT_NE(bad.errors[0].find("entry 1"), std::string::npos);
    EXPECT_NE(bad.errors[1].find("needs \"action\""), std::string::npos);
    EXPECT_NE(bad.errors[2].find("not an object"), std::string::npos);
    EXPECT_FALSE(InputScript::ParseJson("{not json").ok());
}

// The id given to Connect is also the pad number for PadDown, which is how the service knows what
// to release when controller 3 goes. The script sends no pad release, so the ButtonUp on frame 4
// comes from the disconnect alone.
TEST_F(InputTest, ControllerDisconnectCarriesNameIdAndTypeAndLetsGo) {
    std::vector<ControllerInfo> gone;
    std::vector<int> fireUp;
    TheInput().ControllerDisconnected.Subscribe([&](const ControllerInfo& c) { gone.push_back(c); });
    GameObject::Create("probe")->AddComponent<Probe>([&] {
        if (TheInput().ButtonUp(InputAction::FIRE)) fireUp.push_back(Time::frameCount());
    });
    backend.LoadInputScript(InputScript{}
                                .Connect(ScriptTime::Frame(1), {"Wireless Pad", 3, "PS4"})
                                .PadDown(ScriptTime::Frame(2), PadButton::A, 3)
                                .Disconnect(ScriptTime::Frame(4), 3)
                                .Disconnect(ScriptTime::Frame(5), 9));
    // Stops after frame 3, between the press and the disconnect, to show the pad listed and FIRE
    // held before both go away.
    Frames(3);
    ASSERT_EQ(TheInput().Controllers().size(), 1u);
    EXPECT_TRUE(TheInput().Button(InputAction::FIRE));
    Frames(3);
    // Id 9 was never connected, so its disconnect logs a warning and the subscriber is not called:
    // one entry, not two.
    ASSERT_EQ(gone.size(), 1u) << "an id never connected raises nothing";
    EXPECT_EQ(gone[0], (ControllerInfo{"Wireless Pad", 3, "PS4"}));
    EXPECT_EQ(fireUp, std::vector<int>{4}) << "a pulled pad must not leave FIRE held";
    EXPECT_FALSE(TheInput().Button(InputAction::FIRE));
    EXPECT_TRUE(TheInput().Controllers().empty());
    EXPECT_TRUE(LoggedWarning("controller 9 disconnected but was never connected"));
}

// The probe adds one entry per frame, so seen[i] belongs to frame i + 1. The entry copies the
// event list because the service refills it for the next frame.
TEST_F(InputTest, ClicksMoveThePointerAndPressForOneFrame) {
    struct Seen {
        int frame;
        bool down, held, up;
        Vec3 at;
        std::vector<PointerEvent> events;
    };
    std::vector<Seen> seen;
    GameObject::Create("probe")->AddComponent<Probe>([&] {
        InputService& in = TheInput();
        seen.push_back({Time::frameCount(), in.MouseButtonDown(0), in.MouseButton(0), in.MouseButtonUp(0),
                        in.MousePosition(), in.PointerEvents()});
    });
    backend.LoadInputScript(
        InputScript{}.MoveTo(ScriptTime::Frame(1), {5, 5, 0}).Click(ScriptTime::Frame(2), {10, 20, 0}));
    Frames(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].frame, 2);
    EXPECT_TRUE(seen[1].down && seen[1].held && !seen[1].up);
    EXPECT_EQ(seen[1].at, (Vec3{10, 20, 0}));
    ASSERT_EQ(seen[1].events.size(), 2u);
    // The move comes before the press, so the press happens at the new position. Its delta is
    // taken from the previous pointer position: (10, 20) - (5, 5) = (5, 15).
    EXPECT_EQ(seen[1].events[0].type, PointerEventType::Move);
    EXPECT_EQ(seen[1].events[0].delta, (Vec3{5, 15, 0}));
    EXPECT_EQ(seen[1].events[1].type, PointerEventType::Down);
    EXPECT_EQ(seen[1].events[1].held, 1);
    EXPECT_TRUE(!seen[2].down && !seen[2].held && seen[2].up);
    EXPECT_TRUE(seen[0].events.size() == 1 && !seen[0].down);
}

// The name is looked up when the click is due, not when the script is loaded. If no object is
// found, a warning is logged and no button goes down.
TEST_F(InputTest, ClickOnResolvesTheObjectThroughTheLocator) {
    GameObject* start = GameObject::Create("Start");
    start->transform().localPosition = {100, 50, 0};
    backend.LoadInputScript(
        InputScript{}.ClickOn(ScriptTime::Frame(1), "Start").ClickOn(ScriptTime::Frame(3), "Missing"));
    Frames(1);
    EXPECT_EQ(TheInput().MousePosition(), (Vec3{100, 50, 0})) << "by default the transform position";
    EXPECT_TRUE(TheInput().MouseButtonDown(0));
    Frames(2);
    EXPECT_FALSE(TheInput().MouseButtonDown(0));
    EXPECT_TRUE(LoggedWarning("no active object named \"Missing\""));

    // A locator replaces the default lookup: Start still has its transform at (100, 50), yet the
    // click now lands at (640, 360). Returning nullopt means the name was not found.
    SetScreenLocator([](std::string_view name) -> std::optional<Vec3> {
        if (name == "Start") return Vec3{640, 360, 0};
        return std::nullopt;
    });
    backend.LoadInputScript(InputScript{}.ClickOn(ScriptTime::Frame(1), "Start"));
    Frames(1);
    EXPECT_EQ(TheInput().MousePosition(), (Vec3{640, 360, 0}));
}

#ifndef SKATEFABLE_PRODUCTION
// Keys read by name need no binding: neither F11 nor J drives an action in the default table. J is
// held on frames 3 and 4, because the release on frame 5 takes effect before Update runs.
TEST_F(InputTest, DevelopmentKeysByName) {
    std::vector<int> f11, jHeld;
    GameObject::Create("probe")->AddComponent<Probe>([&] {
        if (TheInput().KeyDown("F11")) f11.push_back(Time::frameCount());
        if (TheInput().KeyHeld("j")) jHeld.push_back(Time::frameCount());
        (void)TheInput().KeyDown("hyper"); // unknown: false, said once
    });
    backend.LoadInputScript(InputScript{}
                                .PressKey(ScriptTime::Frame(2), Key::F11)
                                .KeyDown(ScriptTime::Frame(3), Key::J)
                                .KeyUp(ScriptTime::Frame(5), Key::J));
    Frames(6);
    EXPECT_EQ(f11, std::vector<int>{2});
    EXPECT_EQ(jHeld, (std::vector<int>{3, 4}));
    EXPECT_TRUE(TheInput().KeyUp(Key::J) == false);
    // The unknown name is asked for on all six frames but logged once; a check made every frame
    // would otherwise flood the log. Unknown action names follow the same rule, as the two JUMP
    // calls show.
    EXPECT_EQ(Warnings("unknown key name \"hyper\""), 1);
    EXPECT_FALSE(TheInput().ButtonDown("JUMP"));
    EXPECT_FALSE(TheInput().ButtonDown("JUMP"));
    EXPECT_EQ(Warnings("unknown action name \"JUMP\""), 1);
}
#endif

// Arguments are pad, level and seconds. A level above 1 is lowered to 1 and the request kept, but
// a NaN level or a negative pad drops the request with a warning each time.
TEST_F(InputTest, VibrationIsRecordedClampedAndTimed) {
    InputService& in = TheInput();
    in.Vibrate(0, 1.0f, 0.5f);
    in.Vibrate(1, 2.0f, 0.3f);          // level clamped
    in.Vibrate(0, std::nanf(""), 1.0f); // dropped
    in.Vibrate(-1, 1.0f, 1.0f);         // dropped
    ASSERT_EQ(in.Vibrations().size(), 2u);
    EXPECT_EQ(in.Vibrations()[1], (VibrationRequest{1, 1.0f, 0.3f, 0}));
    EXPECT_EQ(Warnings("vibration request dropped"), 2);
    // Taking the pending requests empties that queue, so a request is not sent to a device twice.
    EXPECT_EQ(in.TakePendingVibrations().size(), 2u);
    EXPECT_TRUE(in.TakePendingVibrations().empty()) << "forwarded once";
    EXPECT_EQ(in.MotorLevel(0), 1.0f);
    // At 0.4 s the 0.3 s request on pad 1 has run out while the 0.5 s one on pad 0 still runs.
    // After 0.2 s more, at 0.6 s, pad 0 is off too.
    RunSeconds(0.4);
    EXPECT_EQ(in.MotorLevel(0), 1.0f);
    EXPECT_EQ(in.MotorLevel(1), 0.0f);
    RunSeconds(0.2);
    EXPECT_EQ(in.MotorLevel(0), 0.0f);
}

TEST_F(InputTest, CursorVisibilityAndBindingSwapLetGo) {
    InputService& in = TheInput();
    EXPECT_TRUE(in.CursorVisible());
    in.SetCursorVisible(false);
    EXPECT_FALSE(in.CursorVisible());

    in.BeginFrame();
    in.SetKey(Key::Return, true);
    ASSERT_TRUE(in.Button(InputAction::FIRE));
    // The new table has a single row, FIRE on K. Return is still down at the swap but no longer
    // bound to anything, so its later release could not end FIRE; the swap has to let go of it.
    in.SetBindings(BindingTable({{InputAction::FIRE, {Key::K}, {}, {}}}));
    EXPECT_FALSE(in.Button(InputAction::FIRE)) << "a swapped table must not leave FIRE stuck";
    in.BeginFrame();
    in.SetKey(Key::K, true);
    EXPECT_TRUE(in.ButtonDown(InputAction::FIRE));
    in.SetKey(Key::Return, true);
    EXPECT_TRUE(in.Bindings().ActionsForKey(Key::Return).empty());
}

} // namespace
