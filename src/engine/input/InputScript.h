// Scripted input: a list of timed input events that tests and the auto-player use to drive any
// screen, on either back end, and the player that feeds them into the input service each frame.
//
//   InputScript       the events, built in code or parsed from text or JSON (format below)
//   InputScriptPlayer plays a script from the moment it is loaded; the auto-player may append
//
// Times count from the load (from the engine's start if nothing was loaded): "frame N" fires in the N-th
// frame polled after it (a frame number of 1 or less fires in the first), "time S" in the first frame whose
// real time since the load is at least S seconds. Events due in the same frame fire in script order. With the
// same script and frame step a run replays exactly.
//
// Text format, one event per line; '#' starts a comment; names with spaces go in double quotes:
//   frame 3 press FIRE            tap: down this frame, up the next
//   time 1.5 hold CANCEL 0.5      down, up 0.5 s later
//   frame 4 down UP  /  up UP     the action's two halves
//   frame 5 key F11               key tap; also keydown / keyup
//   frame 6 pad a 0               pad button tap (controller 0); also paddown / padup
//   frame 7 axis "left x" -1 0    axis value (controller 0)
//   frame 8 move 120 40           pointer to (120, 40)
//   frame 9 click 120 40 left     move, press, release the next frame (left, right, middle, 0-2)
//   frame 9 mousedown left  /  mouseup left
//   frame 10 clickon "Start"      click where the named object is (see ScreenLocator.h)
//   frame 11 connect 3 "Pad" PS4  /  frame 12 disconnect 3
// JSON: an array of objects with "frame" or "time", "op" (the words above) and the arguments as
// "action", "key", "button", "pad", "axis", "value", "x", "y", "mouse", "object", "id", "name",
// "type", "seconds".
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/input/InputTypes.h"

namespace Engine {

class InputService;

struct ScriptTime {
    bool byFrame = true;
    int frame = 1;
    double seconds = 0;
    static ScriptTime Frame(int n) { return {true, n, 0}; }
    static ScriptTime Seconds(double s) { return {false, 0, s}; }
    friend bool operator==(const ScriptTime&, const ScriptTime&) = default;
};

enum class ScriptOp : std::uint8_t {
    Press,
    Hold,
    Down,
    Up,
    KeyPress,
    KeyDown,
    KeyUp,
    PadPress,
    PadDown,
    PadUp,
    Axis,
    Move,
    Click,
    MouseDown,
    MouseUp,
    ClickOn,
    Connect,
    Disconnect,
};
std::string_view ScriptOpName(ScriptOp op);

struct ScriptEvent {
    ScriptTime at;
    ScriptOp op = ScriptOp::Press;
    InputAction action = InputAction::FIRE;
    Key key = Key::None;
    PadButton button = PadButton::A;
    PadAxis axis = PadAxis::LeftX;
    int pad = 0;        // controller id for pad events
    float value = 0;    // axis value
    double seconds = 0; // hold length
    int mouseButton = 0;
    Vec3 position{};
    std::string object;        // ClickOn
    ControllerInfo controller; // Connect (all fields), Disconnect (id)
    friend bool operator==(const ScriptEvent&, const ScriptEvent&) = default;
};

class InputScript {
  public:
    // Builders; each returns the script so calls chain.
    InputScript& Press(ScriptTime at, InputAction action);
    InputScript& Hold(ScriptTime at, InputAction action, double seconds);
    InputScript& Down(ScriptTime at, InputAction action);
    InputScript& Up(ScriptTime at, InputAction action);
    InputScript& PressKey(ScriptTime at, Key key);
    InputScript& KeyDown(ScriptTime at, Key key);
    InputScript& KeyUp(ScriptTime at, Key key);
    InputScript& PressPad(ScriptTime at, PadButton button, int pad = 0);
    InputScript& PadDown(ScriptTime at, PadButton button, int pad = 0);
    InputScript& PadUp(ScriptTime at, PadButton button, int pad = 0);
    InputScript& Axis(ScriptTime at, PadAxis axis, float value, int pad = 0);
    InputScript& MoveTo(ScriptTime at, Vec3 position);
    InputScript& Click(ScriptTime at, Vec3 position, int mouseButton = 0);
    InputScript& MouseDown(ScriptTime at, int mouseButton = 0);
    InputScript& MouseUp(ScriptTime at, int mouseButton = 0);
    InputScript& ClickOn(ScriptTime at, std::string objectName, int mouseButton = 0);
    InputScript& Connect(ScriptTime at, ControllerInfo controller);
    InputScript& Disconnect(ScriptTime at, int controllerId);
    InputScript& Add(ScriptEvent event);

    const std::vector<ScriptEvent>& Events() const { return events_; }
    bool Empty() const { return events_.empty(); }

    // The text format above; Parse(ToText()) gives the same events back.
    std::string ToText() const;

    struct ParseResult;
    // Bad lines are skipped and listed in `errors` ("input script line 3: ..."); the rest loads.
    static ParseResult Parse(std::string_view text);
    static ParseResult ParseJson(std::string_view text);

  private:
    std::vector<ScriptEvent> events_;
};

struct InputScript::ParseResult {
    InputScript script;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// Plays a script into the input service. The headless back end owns one and runs Feed in its
// input poll, after the service's BeginFrame.
class InputScriptPlayer {
  public:
    explicit InputScriptPlayer(InputService& input);
    InputScriptPlayer(); // feeds TheInput()

    // Replaces whatever was playing (letting go of what it held); times count from now.
    void Load(InputScript script);
    // Appends one event to the running script (the auto-player reacting to the screen); times
    // still count from the load, so an event already due fires at the next poll.
    void Add(ScriptEvent event);
    // Stops playing, letting go of everything the script holds (actions, keys, pad and mouse buttons).
    void Clear();

    // Fires what is due this frame.
    void Feed();

    // Nothing left to fire and no timed release pending (a plain Down may still be held).
    bool Finished() const { return byFrame_.empty() && byTime_.empty() && releases_.empty(); }
    int FiredCount() const { return fired_; }

  private:
    struct Entry {
        ScriptEvent event;
        long order = 0;
    };
    struct Release {
        ScriptEvent event; // the Down/KeyDown/PadDown/MouseDown to undo
        Micros at = 0;     // real time since the load; ignored with `nextFrame`
        bool nextFrame = false;
    };
    void Insert(ScriptEvent event);
    void Fire(const ScriptEvent& e, Micros since);
    void Apply(const ScriptEvent& e, bool down);

    InputService* input_;
    std::deque<Entry> byFrame_; // sorted by frame, then order
    std::deque<Entry> byTime_;  // sorted by time, then order
    std::vector<Release> releases_;
    std::vector<ScriptEvent> held_; // the down halves the script has not let go of yet
    long nextOrder_ = 0;
    int originFrame_ = 0;
    Micros originTime_ = 0;
    int fired_ = 0;
};

} // namespace Engine
