// The vocabulary of input: the player's named actions, keyboard keys, controller buttons and axes,
// pointer events and controller descriptions. Names are the ones scripts, bindings and logs use.
//
//   InputAction    the 14 actions of player 0, in poll order
//   Key            keyboard keys by name ("1", "j", "F11", "return", ...)
//   PadButton      game-controller buttons; PadAxis its axes
//   PointerEvent   one mouse event of a frame, in the order it happened
//   ControllerInfo what a connect/disconnect notice carries
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace Engine {

// Values match the game's own action enum (NONE is 0 there); the poll walks them in this order.
enum class InputAction : std::uint8_t {
    FIRE = 1,
    CANCEL,
    FIRE2,
    CANCEL2,
    FIRE_LEFT,
    FIRE_RIGHT,
    TRIGGER_LEFT,
    TRIGGER_RIGHT,
    UP,
    LEFT,
    DOWN,
    RIGHT,
    OPTIONS,
    META,
};
inline constexpr int kInputActionCount = 14;
inline constexpr std::array<InputAction, kInputActionCount> kAllInputActions = {
    InputAction::FIRE,      InputAction::CANCEL,     InputAction::FIRE2,        InputAction::CANCEL2,
    InputAction::FIRE_LEFT, InputAction::FIRE_RIGHT, InputAction::TRIGGER_LEFT, InputAction::TRIGGER_RIGHT,
    InputAction::UP,        InputAction::LEFT,       InputAction::DOWN,         InputAction::RIGHT,
    InputAction::OPTIONS,   InputAction::META};

// 0-based slot of an action in per-action arrays.
constexpr int ActionIndex(InputAction a) {
    return static_cast<int>(a) - 1;
}
// "FIRE", "CANCEL", ...: exactly the member names.
std::string_view ActionName(InputAction action);
// Exact, case-sensitive match of a member name.
std::optional<InputAction> ParseAction(std::string_view name);

// Keyboard keys. The SDL back end maps its key codes onto these.
enum class Key : std::uint16_t {
    None = 0,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Return, Escape, Backspace, Tab, Space, Delete, Insert, Home, End, PageUp, PageDown,
    Up, Down, Left, Right,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash, BackQuote,
    // clang-format on
    Count
};
// "a".."z", "0".."9", "F1".."F12", "return", "escape", "space", "up", "left shift", "-", ...
std::string_view KeyName(Key key);
// Case-insensitive ("J" and "j", "f11" and "F11" are the same key); "enter" is another name for "return".
std::optional<Key> ParseKey(std::string_view name);

// Game-controller buttons, in the layout of a standard pad (south button A, east B, ...).
enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> ParsePadButton(std::string_view name); // case-insensitive

// Axes read -1..1 (sticks, y down positive) or 0..1 (triggers).
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
std::string_view PadAxisName(PadAxis axis);
std::optional<PadAxis> ParsePadAxis(std::string_view name); // case-insensitive

// Mouse buttons: 0 primary, 1 secondary, 2 middle.
inline constexpr int kMouseButtonCount = 3;

enum class PointerEventType : std::uint8_t { Move, Down, Up };

// Screen pixels, origin at the top left of the window, y downwards (the GUI's and SDL's convention).
struct PointerEvent {
    PointerEventType type = PointerEventType::Move;
    int button = 0; // Down and Up only
    Vec3 position{};
    Vec3 delta{};          // Move: motion since the previous position
    std::uint8_t held = 0; // mouse buttons held after the event, bit n for button n
    friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

// A game controller as the back end reports it. `type` is the maker's family ("PS4", "Xbox One", ...).
struct ControllerInfo {
    std::string name;
    int id = 0;
    std::string type;
    friend bool operator==(const ControllerInfo&, const ControllerInfo&) = default;
};

} // namespace Engine
