// The input-mapping service: what player 0 pressed this frame, the mouse, development keys,
// controllers and vibration. Game code only reads it; a back end fills it in the input phase.
//
//   game side      ButtonDown/Button/ButtonUp by action or name, mouse, cursor, KeyDown/KeyHeld,
//                  Vibrate, ControllerDisconnected
//   back-end side  BeginFrame, then SetKey/SetPadButton/SetPadAxis/SetPointer/SetMouseButton/
//                  SetAction and Connect/DisconnectController as events arrive
//
// "Went down" means the action became held during this frame, so a press and release inside one
// frame still counts once; holding one bound key and then pressing another does not count again.
#pragma once

#include <array>
#include <bitset>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/input/Bindings.h"
#include "engine/input/InputTypes.h"

namespace Engine {

struct VibrationRequest {
    int motor = 0;
    float level = 0;   // 0..1
    float seconds = 0; // >= 0
    Micros at = 0;     // real time of the request
    friend bool operator==(const VibrationRequest&, const VibrationRequest&) = default;
};

class InputService {
  public:
    InputService();

    // ---- game side -------------------------------------------------------------------
    // Player 0's actions: went down this frame, held now, went up this frame.
    bool ButtonDown(InputAction action) const;
    bool Button(InputAction action) const;
    bool ButtonUp(InputAction action) const;
    // By exact action name ("FIRE"); an unknown name reads false and is reported once.
    bool ButtonDown(std::string_view actionName) const;
    bool Button(std::string_view actionName) const;
    bool ButtonUp(std::string_view actionName) const;

    // Screen pixels, bottom-left origin, y up, z 0: the cameras' screen points. Back ends flip
    // window coordinates; the immediate-mode GUI flips back to its top-left origin.
    Vec3 MousePosition() const { return mouse_; }
    bool MouseButtonDown(int button) const;
    bool MouseButton(int button) const;
    bool MouseButtonUp(int button) const;
    // This frame's mouse events in the order they happened (the GUI replays them).
    const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }

    // The back end shows or hides the system cursor from this.
    bool CursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

    // Direct key polling for development shortcuts. Always false in Production builds, so a
    // stray debug key cannot reach players. Unknown names read false and are reported once.
    bool KeyDown(Key key) const;
    bool KeyHeld(Key key) const;
    bool KeyUp(Key key) const;
    bool KeyDown(std::string_view keyName) const;
    bool KeyHeld(std::string_view keyName) const;
    bool KeyUp(std::string_view keyName) const;

    // Rumble of player 0's controller. The level is clamped to 0..1 and the duration to >= 0;
    // a bad value is logged and the request dropped.
    void Vibrate(int motor, float level, float seconds);
    // Every request since the last reset (tests), and the ones the back end has not yet sent.
    const std::vector<VibrationRequest>& Vibrations() const { return vibrations_; }
    std::vector<VibrationRequest> TakePendingVibrations();
    // The level a motor runs at now (real time), 0 when idle.
    float MotorLevel(int motor) const;

    // Raised in the input phase when the back end reports the change.
    Event<const ControllerInfo&> ControllerConnected;
    Event<const ControllerInfo&> ControllerDisconnected;
    std::vector<ControllerInfo> Controllers() const;

    const BindingTable& Bindings() const { return bindings_; }
    // Replaces the table; everything held is let go first, so no action stays stuck.
    void SetBindings(BindingTable table);

    // ---- back-end side ---------------------------------------------------------------
    // Start of the input phase: clears the went-down/went-up flags and the frame's mouse events.
    void BeginFrame();
    void SetKey(Key key, bool down);
    void SetPadButton(int controllerId, PadButton button, bool down);
    void SetPadAxis(int controllerId, PadAxis axis, float value);
    void SetPointer(Vec3 position);
    void SetMouseButton(int button, bool down);
    // A virtual source for an action (scripts, the auto-player); it bypasses the binding table.
    void SetAction(InputAction action, bool down);
    void ConnectController(ControllerInfo info);
    // Lets go of everything that controller held, then raises ControllerDisconnected.
    // An id that was never connected is logged and raises nothing.
    void DisconnectController(int controllerId);

    // Back to the first state: nothing held, default bindings, no handlers, cursor shown.
    void Reset();

  private:
    struct Pad {
        ControllerInfo info;
        bool connected = false;
        std::bitset<static_cast<std::size_t>(PadButton::Count)> buttons;
        std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes{};
        // Engaged state of each axis binding, per action: [action][binding].
        std::array<std::vector<bool>, kInputActionCount> engaged;
    };
    using ActionBits = std::bitset<kInputActionCount>;
    using KeyBits = std::bitset<static_cast<std::size_t>(Key::Count)>;

    Pad& PadFor(int controllerId);
    void SizeEngaged(Pad& pad) const;
    void RefreshAxes(Pad& pad);
    bool SourcesHold(InputAction action) const;
    void Refresh(InputAction action);
    void ReleaseAll();
    std::uint8_t HeldMask() const;
    bool ReportUnknown(std::string_view what, std::string_view name) const;
    std::optional<InputAction> ActionByName(std::string_view name) const;
    std::optional<Key> KeyByName(std::string_view name) const;

    BindingTable bindings_;
    ActionBits held_, down_, up_;
    ActionBits injected_; // held by SetAction
    KeyBits keyHeld_, keyDown_, keyUp_;
    std::map<int, Pad> pads_;
    Vec3 mouse_{};
    std::array<bool, kMouseButtonCount> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    std::vector<PointerEvent> pointerEvents_;
    bool cursorVisible_ = true;
    std::vector<VibrationRequest> vibrations_;
    std::size_t vibrationsSent_ = 0;
    mutable std::set<std::string, std::less<>> reported_; // unknown names already logged
};

// The process-wide service the back ends fill and game code reads.
InputService& TheInput();

} // namespace Engine
