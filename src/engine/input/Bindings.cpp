#include "engine/input/Bindings.h"

#include <algorithm>

namespace Engine {

BindingTable::BindingTable(std::vector<ActionBinding> rows) {
    // Normalise to one row per action in action order, merging duplicates, so lookups stay simple.
    rows_.resize(kInputActionCount);
    for (int i = 0; i < kInputActionCount; ++i)
        rows_[static_cast<std::size_t>(i)].action = kAllInputActions[static_cast<std::size_t>(i)];
    for (auto& row : rows) {
        const int i = ActionIndex(row.action);
        if (i < 0 || i >= kInputActionCount) continue;
        auto& into = rows_[static_cast<std::size_t>(i)];
        into.keys.insert(into.keys.end(), row.keys.begin(), row.keys.end());
        into.buttons.insert(into.buttons.end(), row.buttons.begin(), row.buttons.end());
        into.axes.insert(into.axes.end(), row.axes.begin(), row.axes.end());
    }
}

// Keyboard: arrows and WASD move, Return/Space confirm, Escape/Backspace go back; the other
// actions sit on letters around WASD. Digits, "c", "g", "j", "k", "v" and the F keys stay
// free for the development shortcuts.
// Pad: south button confirms, east goes back, shoulders and triggers are the side actions,
// d-pad and left stick move, Start opens options, Back is META.
const BindingTable& BindingTable::Default() {
    using A = InputAction;
    static const BindingTable table({
        {A::FIRE, {Key::Return, Key::Space}, {PadButton::A}, {}},
        {A::CANCEL, {Key::Escape, Key::Backspace}, {PadButton::B}, {}},
        {A::FIRE2, {Key::F}, {PadButton::X}, {}},
        {A::CANCEL2, {Key::R}, {PadButton::Y}, {}},
        {A::FIRE_LEFT, {Key::Q}, {PadButton::LeftShoulder}, {}},
        {A::FIRE_RIGHT, {Key::E}, {PadButton::RightShoulder}, {}},
        {A::TRIGGER_LEFT, {Key::Z}, {}, {{PadAxis::TriggerLeft, 1}}},
        {A::TRIGGER_RIGHT, {Key::X}, {}, {{PadAxis::TriggerRight, 1}}},
        {A::UP, {Key::Up, Key::W}, {PadButton::DPadUp}, {{PadAxis::LeftY, -1}}},
        {A::LEFT, {Key::Left, Key::A}, {PadButton::DPadLeft}, {{PadAxis::LeftX, -1}}},
        {A::DOWN, {Key::Down, Key::S}, {PadButton::DPadDown}, {{PadAxis::LeftY, 1}}},
        {A::RIGHT, {Key::Right, Key::D}, {PadButton::DPadRight}, {{PadAxis::LeftX, 1}}},
        {A::OPTIONS, {Key::Tab}, {PadButton::Start}, {}},
        {A::META, {Key::M}, {PadButton::Back}, {}},
    });
    return table;
}

const ActionBinding& BindingTable::Of(InputAction action) const {
    static const ActionBinding empty{};
    const int i = ActionIndex(action);
    if (i < 0 || static_cast<std::size_t>(i) >= rows_.size()) return empty;
    return rows_[static_cast<std::size_t>(i)];
}

std::vector<InputAction> BindingTable::ActionsForKey(Key key) const {
    std::vector<InputAction> out;
    for (auto& row : rows_)
        if (std::ranges::find(row.keys, key) != row.keys.end()) out.push_back(row.action);
    return out;
}

std::vector<InputAction> BindingTable::ActionsForButton(PadButton button) const {
    std::vector<InputAction> out;
    for (auto& row : rows_)
        if (std::ranges::find(row.buttons, button) != row.buttons.end()) out.push_back(row.action);
    return out;
}

std::vector<InputAction> BindingTable::ActionsForAxis(PadAxis axis) const {
    std::vector<InputAction> out;
    for (auto& row : rows_)
        if (std::ranges::any_of(row.axes, [axis](const AxisBinding& b) { return b.axis == axis; }))
            out.push_back(row.action);
    return out;
}

} // namespace Engine
