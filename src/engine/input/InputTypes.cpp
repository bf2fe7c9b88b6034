/*
 * Converts input enums to their names and back through constant tables, one per enum. A name's
 * slot in its table follows from the enum value, so turning a value into a name is an index with a
 * range check, and parsing is a linear search whose slot is cast back to the enum. Actions start
 * at 1 and are shifted by one slot; the other enums use their value directly. Parsing an unknown
 * name gives an empty optional.
 */
#include "engine/input/InputTypes.h"

#include <cctype>

namespace Engine {
namespace {

// Slot 0 is FIRE, whose value is 1. The order must follow InputAction, because ActionName and
// ParseAction link the two by position alone.
constexpr std::array<std::string_view, kInputActionCount> kActionNames = {
    "FIRE",          "CANCEL", "FIRE2", "CANCEL2", "FIRE_LEFT", "FIRE_RIGHT", "TRIGGER_LEFT",
    "TRIGGER_RIGHT", "UP",     "LEFT",  "DOWN",    "RIGHT",     "OPTIONS",    "META"};

// The order must match Key exactly, with "none" in slot 0. A missing entry at the end would still
// compile and leave an empty name.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "none",       "a",           "b",         "c",          "d",        "e",         "f",      "g",
    "h",          "i",           "j",         "k",          "l",        "m",         "n",      "o",
    "p",          "q",           "r",         "s",          "t",        "u",         "v",      "w",
    "x",          "y",           "z",         "0",          "1",        "2",         "3",      "4",
    "5",          "6",           "7",         "8",          "9",        "F1",        "F2",     "F3",
    "F4",         "F5",          "F6",        "F7",         "F8",       "F9",        "F10",    "F11",
    "F12",        "return",      "escape",    "backspace",  "tab",      "space",     "delete", "insert",
    "home",       "end",         "page up",   "page down",  "up",       "down",      "left",   "right",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt", "-",      "=",
    "[",          "]",           ";",         "'",          ",",        ".",         "/",      "\\",
    "`"};

constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> kPadButtonNames = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "left stick",
    "right stick",
    "left shoulder",
    "right shoulder",
    "dpad up",
    "dpad down",
    "dpad left",
    "dpad right"};

constexpr std::array<std::string_view, static_cast<std::size_t>(PadAxis::Count)> kPadAxisNames = {
    "left x", "left y", "right x", "right y", "trigger left", "trigger right"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal sizes are needed before the loop, which indexes both strings with the same i.
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for negative values, hence the casts to unsigned char for
    // characters above 127.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

template <class E, std::size_t N>
std::optional<E> FindIgnoringCase(const std::array<std::string_view, N>& names, std::string_view name,
                                  std::size_t first = 0) {
    for (std::size_t i = first; i < N; ++i)
        if (SameIgnoringCase(names[i], name)) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace

std::string_view ActionName(InputAction action) {
    // The index is signed so that a value of 0 becomes -1 and falls through to "NONE" instead of
    // wrapping round.
    const int i = ActionIndex(action);
    return i >= 0 && i < kInputActionCount ? kActionNames[static_cast<std::size_t>(i)]
                                           : std::string_view{"NONE"};
}

// The slot is turned back into a value by adding 1: "CANCEL" is found at slot 1 and gives 2.
// "NONE" is not in the table, so it does not parse.
std::optional<InputAction> ParseAction(std::string_view name) {
    for (int i = 0; i < kInputActionCount; ++i)
        if (kActionNames[static_cast<std::size_t>(i)] == name) return static_cast<InputAction>(i + 1);
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{"none"};
}

std::optional<Key> ParseKey(std::string_view name) {
    if (SameIgnoringCase(name, "enter")) return Key::Return;
    // The search starts at slot 1, so the text "none" is reported as unknown and not as Key::None.
    return FindIgnoringCase<Key>(kKeyNames, name, 1);
}

std::string_view PadButtonName(PadButton button) {
    const auto i = static_cast<std::size_t>(button);
    return i < kPadButtonNames.size() ? kPadButtonNames[i] : std::string_view{"?"};
}

std::optional<PadButton> ParsePadButton(std::string_view name) {
    return FindIgnoringCase<PadButton>(kPadButtonNames, name);
}

std::string_view PadAxisName(PadAxis axis) {
    const auto i = static_cast<std::size_t>(axis);
    return i < kPadAxisNames.size() ? kPadAxisNames[i] : std::string_view{"?"};
}

std::optional<PadAxis> ParsePadAxis(std::string_view name) {
    return FindIgnoringCase<PadAxis>(kPadAxisNames, name);
}

} // namespace Engine
