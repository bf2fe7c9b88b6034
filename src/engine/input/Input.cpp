/*
 * Merges keys, pads and injected actions into one held state per action, with down and up flags
 * that last one frame. A back end calls BeginFrame first, then the setters; these store the raw
 * state and call Refresh, which works out the action again from all its sources. The game side
 * only reads the results, by enum or by name. Mouse input bypasses the bindings and also fills a
 * list of pointer events. Vibration runs the other way: the game queues requests and the back end
 * takes them.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"

namespace Engine {
namespace {

// There is no range check here: a negative index would turn into a huge one. Callers test with
// ValidAction first or pass an action known to be in range.
std::size_t At(InputAction a) {
    return static_cast<std::size_t>(ActionIndex(a));
}
std::size_t At(Key k) {
    return static_cast<std::size_t>(k);
}
bool ValidAction(InputAction a) {
    return ActionIndex(a) >= 0 && ActionIndex(a) < kInputActionCount;
}
// None is refused too, so a binding that lists it can never hold an action.
bool ValidKey(Key k) {
    return k != Key::None && k < Key::Count;
}
bool ValidButton(int b) {
    return b >= 0 && b < kMouseButtonCount;
}

// When true, the raw key queries all answer false. SetKey ignores it, so actions bound to keys go
// on working.
constexpr bool kProduction =
#ifdef SKATEFABLE_PRODUCTION
    true;
#else
    false;
#endif

} // namespace

InputService::InputService() : bindings_(BindingTable::Default()) {}

// ---- game side ------------------------------------------------------------------------

bool InputService::ButtonDown(InputAction action) const {
    // The validity test must come first, as it guards the array index.
    return ValidAction(action) && down_[At(action)];
}
bool InputService::Button(InputAction action) const {
    return ValidAction(action) && held_[At(action)];
}
bool InputService::ButtonUp(InputAction action) const {
    return ValidAction(action) && up_[At(action)];
}

std::optional<InputAction> InputService::ActionByName(std::string_view name) const {
    // An unknown name yields an empty result, which the queries by name turn into false.
    auto action = ParseAction(name);
    if (!action) ReportUnknown("action", name);
    return action;
}

bool InputService::ButtonDown(std::string_view name) const {
    auto a = ActionByName(name);
    return a && ButtonDown(*a);
}
bool InputService::Button(std::string_view name) const {
    auto a = ActionByName(name);
    return a && Button(*a);
}
bool InputService::ButtonUp(std::string_view name) const {
    auto a = ActionByName(name);
    return a && ButtonUp(*a);
}

bool InputService::MouseButtonDown(int button) const {
    return ValidButton(button) && mouseDown_[static_cast<std::size_t>(button)];
}
bool InputService::MouseButton(int button) const {
    return ValidButton(button) && mouseHeld_[static_cast<std::size_t>(button)];
}
bool InputService::MouseButtonUp(int button) const {
    return ValidButton(button) && mouseUp_[static_cast<std::size_t>(button)];
}

std::optional<Key> InputService::KeyByName(std::string_view name) const {
    auto key = ParseKey(name);
    if (!key) ReportUnknown("key", name);
    return key;
}

bool InputService::KeyDown(Key key) const {
    return !kProduction && ValidKey(key) && keyDown_[At(key)];
}
bool InputService::KeyHeld(Key key) const {
    return !kProduction && ValidKey(key) && keyHeld_[At(key)];
}
bool InputService::KeyUp(Key key) const {
    return !kProduction && ValidKey(key) && keyUp_[At(key)];
}
bool InputService::KeyDown(std::string_view name) const {
    auto k = KeyByName(name);
    return k && KeyDown(*k);
}
bool InputService::KeyHeld(std::string_view name) const {
    auto k = KeyByName(name);
    return k && KeyHeld(*k);
}
bool InputService::KeyUp(std::string_view name) const {
    auto k = KeyByName(name);
    return k && KeyUp(*k);
}

bool InputService::ReportUnknown(std::string_view what, std::string_view name) const {
    // Polled every frame, so say it once per name rather than flooding the log.
    std::string tag = fmt::format("{}:{}", what, name);
    if (reported_.contains(tag)) return false;
    reported_.insert(tag);
    Log::Warning(fmt::format("input: unknown {} name \"{}\"; it never reads as pressed (see "
                             "engine/input/InputTypes.h for the names)",
                             what, name));
    return true;
}

void InputService::Vibrate(int motor, float level, float seconds) {
    // The finite test has to come before the clamps, since std::clamp lets NaN through and it
    // would reach the time arithmetic.
    if (motor < 0 || !std::isfinite(level) || !std::isfinite(seconds)) {
        Log::Warning(fmt::format("input: vibration request dropped (motor {}, level {}, seconds {}); motor "
                                 "must be >= 0 and the values finite",
                                 motor, level, seconds));
        return;
    }
    // An hour is longer than any rumble; the cap keeps the time arithmetic in range.
    vibrations_.push_back(
        {motor, std::clamp(level, 0.0f, 1.0f), std::clamp(seconds, 0.0f, 3600.0f), MainClock().Unscaled()});
}

std::vector<VibrationRequest> InputService::TakePendingVibrations() {
    // Entries before `vibrationsSent_` were handed out earlier. They stay in the list because
    // MotorLevel still reads them, so with three requests of which two were sent, this returns the
    // third, and nothing on the next call.
    std::vector<VibrationRequest> out(vibrations_.begin() + static_cast<std::ptrdiff_t>(vibrationsSent_),
                                      vibrations_.end());
    vibrationsSent_ = vibrations_.size();
    return out;
}

float InputService::MotorLevel(int motor) const {
    const Micros now = MainClock().Unscaled();
    // The latest request for the motor decides, as a new rumble replaces the running one.
    for (auto it = vibrations_.rbegin(); it != vibrations_.rend(); ++it) {
        if (it->motor != motor) continue;
        // A finished request ends the search as well. If a 10 s rumble starts at 0 s and a 1 s one
        // at 2 s, the level at 5 s is 0, although the first would still be running.
        return now < it->at + SecondsToMicros(it->seconds) ? it->level : 0.0f;
    }
    return 0.0f;
}

std::vector<ControllerInfo> InputService::Controllers() const {
    std::vector<ControllerInfo> out;
    // A pad can be in the map without being connected, because input from an unseen id creates its
    // entry.
    for (auto& [id, pad] : pads_)
        if (pad.connected) out.push_back(pad.info);
    return out;
}

void InputService::SetBindings(BindingTable table) {
    // Lets go of everything under the old table, so held actions get their up flag. A key that is
    // still physically down counts as released until the back end reports it down again.
    ReleaseAll();
    bindings_ = std::move(table);
    for (auto& [id, pad] : pads_)
        SizeEngaged(pad);
}

// ---- back-end side --------------------------------------------------------------------

void InputService::BeginFrame() {
    // Only the one-frame flags and events are cleared; held state carries over. Calling this after
    // the frame's setters would lose their presses and releases.
    down_.reset();
    up_.reset();
    keyDown_.reset();
    keyUp_.reset();
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    pointerEvents_.clear();
}

bool InputService::SourcesHold(InputAction action) const {
    // An action is held while at least one source holds it: an injection, a bound key, or a button
    // or axis on any pad.
    if (injected_[At(action)]) return true;
    const ActionBinding& row = bindings_.Of(action);
    for (Key k : row.keys)
        if (ValidKey(k) && keyHeld_[At(k)]) return true;
    for (auto& [id, pad] : pads_) {
        for (PadButton b : row.buttons)
            if (b < PadButton::Count && pad.buttons[static_cast<std::size_t>(b)]) return true;
        for (bool e : pad.engaged[At(action)])
            if (e) return true;
    }
    return false;
}

void InputService::Refresh(InputAction action) {
    const bool now = SourcesHold(action);
    const std::size_t i = At(action);
    // Only a change of the merged state sets a flag. With Return and Space both on FIRE, pressing
    // Space while Return is held gives no second press, and letting go of one gives no release. A
    // press and release within one frame leaves both flags set and the action not held.
    if (now == held_[i]) return;
    held_[i] = now;
    if (now)
        down_[i] = true;
    else
        up_[i] = true;
}

void InputService::SetKey(Key key, bool down) {
    if (!ValidKey(key)) return;
    if (keyHeld_[At(key)] == down) return; // key repeat from the OS is not a new press
    // Stored before the Refresh calls, since SourcesHold reads this array.
    keyHeld_[At(key)] = down;
    (down ? keyDown_ : keyUp_)[At(key)] = true;
    for (InputAction a : bindings_.ActionsForKey(key))
        Refresh(a);
}

InputService::Pad& InputService::PadFor(int controllerId) {
    auto [it, added] = pads_.try_emplace(controllerId);
    if (added) {
        it->second.info.id = controllerId;
        // The flags must be sized before any axis value arrives: RefreshAxes stops at the shorter
        // list and would skip every binding.
        SizeEngaged(it->second);
    }
    return it->second;
}

// Slot b of an action belongs to its b-th axis binding, so this must run again whenever the table
// changes. It also lets go of every axis.
void InputService::SizeEngaged(Pad& pad) const {
    for (InputAction a : kAllInputActions)
        pad.engaged[At(a)].assign(bindings_.Of(a).axes.size(), false);
}

void InputService::SetPadButton(int controllerId, PadButton button, bool down) {
    if (button >= PadButton::Count) return;
    Pad& pad = PadFor(controllerId);
    if (pad.buttons[static_cast<std::size_t>(button)] == down) return;
    pad.buttons[static_cast<std::size_t>(button)] = down;
    for (InputAction a : bindings_.ActionsForButton(button))
        Refresh(a);
}

void InputService::RefreshAxes(Pad& pad) {
    for (InputAction a : kAllInputActions) {
        const auto& axes = bindings_.Of(a).axes;
        auto& engaged = pad.engaged[At(a)];
        bool changed = false;
        for (std::size_t b = 0; b < axes.size() && b < engaged.size(); ++b) {
            const AxisBinding& bind = axes[b];
            const float pushed =
                pad.axes[static_cast<std::size_t>(bind.axis)] * static_cast<float>(bind.direction);
            // Two thresholds keep a wavering stick steady. With the defaults 0.5 and 0.4, a push
            // of 0.45 does not engage, 0.6 does, a return to 0.45 still holds and 0.39 lets go. A
            // direction of -1 turns an axis value of -0.7 into a push of 0.7.
            const bool now = engaged[b] ? pushed >= bind.releaseThreshold : pushed >= bind.threshold;
            if (now != engaged[b]) {
                engaged[b] = now;
                changed = true;
            }
        }
        // Called once all bindings of the action are up to date, so a stick swinging from one to
        // another causes no false release.
        if (changed) Refresh(a);
    }
}

void InputService::SetPadAxis(int controllerId, PadAxis axis, float value) {
    if (axis >= PadAxis::Count) return;
    // A broken reading counts as a centred stick, which lets go of whatever the axis was holding.
    if (!std::isfinite(value)) value = 0;
    Pad& pad = PadFor(controllerId);
    pad.axes[static_cast<std::size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
    RefreshAxes(pad);
}

void InputService::SetPointer(Vec3 position) {
    // Zeroed before the comparison, so a change in z alone is not a move.
    position.z = 0;
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    if (position == mouse_) return;
    const Vec3 delta = position - mouse_;
    mouse_ = position;
    pointerEvents_.push_back({PointerEventType::Move, 0, mouse_, delta, HeldMask()});
}

// Bit b stands for button b: with buttons 0 and 2 held the mask is 1 + 4 = 5.
std::uint8_t InputService::HeldMask() const {
    std::uint8_t mask = 0;
    for (int b = 0; b < kMouseButtonCount; ++b)
        if (mouseHeld_[static_cast<std::size_t>(b)]) mask = static_cast<std::uint8_t>(mask | (1u << b));
    return mask;
}

void InputService::SetMouseButton(int button, bool down) {
    if (!ValidButton(button)) return;
    const auto i = static_cast<std::size_t>(button);
    if (mouseHeld_[i] == down) return;
    // Set before the event is built, so the mask of a Down includes its own button and that of an
    // Up does not.
    mouseHeld_[i] = down;
    (down ? mouseDown_ : mouseUp_)[i] = true;
    pointerEvents_.push_back(
        {down ? PointerEventType::Down : PointerEventType::Up, button, mouse_, {}, HeldMask()});
}

void InputService::SetAction(InputAction action, bool down) {
    if (!ValidAction(action)) return;
    // The injection outlasts the frame and holds until it is set to false or ReleaseAll runs.
    // Ending it does not release an action that a key or pad still holds.
    injected_[At(action)] = down;
    Refresh(action);
}

void InputService::ConnectController(ControllerInfo info) {
    Pad& pad = PadFor(info.id);
    pad.info = info;
    pad.connected = true;
    // Raised last, so a handler that asks for Controllers() already finds this pad.
    ControllerConnected.Raise(info);
}

void InputService::DisconnectController(int controllerId) {
    auto it = pads_.find(controllerId);
    if (it == pads_.end()) {
        Log::Warning(
            fmt::format("input: controller {} disconnected but was never connected; ignored", controllerId));
        return;
    }
    // Copied because erasing the pad destroys the entry, and the event below still needs the info.
    const ControllerInfo info = it->second.info;
    const bool connected = it->second.connected;
    // A pad pulled out mid-press must not leave its actions held for ever.
    pads_.erase(it);
    // Runs after the erase, so SourcesHold no longer counts this pad; actions held by another
    // source stay held.
    for (InputAction a : kAllInputActions)
        Refresh(a);
    if (!connected) {
        Log::Warning(
            fmt::format("input: controller {} disconnected but was never connected; its buttons were let go",
                        controllerId));
        return;
    }
    ControllerDisconnected.Raise(info);
}

void InputService::ReleaseAll() {
    // All sources are cleared before the first Refresh at the end. Refreshing in between would
    // find an action still held by a source not yet cleared.
    injected_.reset();
    for (std::size_t k = 0; k < keyHeld_.size(); ++k)
        if (keyHeld_[k]) {
            keyHeld_[k] = false;
            keyUp_[k] = true;
        }
    for (auto& [id, pad] : pads_) {
        pad.buttons.reset();
        pad.axes.fill(0);
        for (auto& e : pad.engaged)
            std::fill(e.begin(), e.end(), false);
    }
    for (InputAction a : kAllInputActions)
        Refresh(a);
}

void InputService::Reset() {
    ControllerConnected.Clear();
    ControllerDisconnected.Clear();
    *this = InputService{};
}

InputService& TheInput() {
    // Built on the first call and then shared by all callers, so Reset changes this same object
    // and references to it stay valid.
    static InputService input;
    return input;
}

} // namespace Engine
