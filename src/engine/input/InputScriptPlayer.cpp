// The player of input scripts: each frame it feeds the events due into the input service, and it
// lets go of whatever a script still holds when it is cleared.
#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScreenLocator.h"

namespace Engine {
namespace {

// Seconds from a script as microseconds; far-future times stay far in the future instead of
// overflowing the conversion.
Micros DueMicros(double seconds) {
    constexpr double kNever = 1e12; // about 11.6 days
    return seconds >= kNever ? SecondsToMicros(kNever) : SecondsToMicros(seconds);
}

} // namespace

// Only the address of the service is kept, so the service must outlive the player.
InputScriptPlayer::InputScriptPlayer(InputService& input) : input_(&input) {}
InputScriptPlayer::InputScriptPlayer() : input_(&TheInput()) {}

void InputScriptPlayer::Load(InputScript script) {
    // Clear goes first because Insert adds to the queues: without it the old events would mix with
    // the new ones, and old holds would stay down.
    Clear();
    // Both origins are read once, so Feed compares plain offsets. Loaded at frame count 100, an
    // event for frame 3 becomes due at count 103.
    originFrame_ = MainClock().FrameCount();
    originTime_ = MainClock().Unscaled();
    for (const ScriptEvent& e : script.Events())
        Insert(e);
}

void InputScriptPlayer::Add(ScriptEvent event) {
    Insert(std::move(event));
}

void InputScriptPlayer::Insert(ScriptEvent event) {
    // The order number grows with each insert, so it stands for the event's place in the script,
    // and an event from Add ranks after those already loaded. Feed sorts on it.
    Entry entry{std::move(event), nextOrder_++};
    if (entry.event.at.byFrame) {
        // upper_bound lands behind entries of the same frame, so equal times keep script order: a
        // new 3 put into 1, 3, 5 goes between the old 3 and the 5. Feed looks only at the front
        // and relies on this sorting.
        auto it = std::upper_bound(byFrame_.begin(), byFrame_.end(), entry.event.at.frame,
                                   [](int f, const Entry& x) { return f < x.event.at.frame; });
        byFrame_.insert(it, std::move(entry));
    } else {
        auto it = std::upper_bound(byTime_.begin(), byTime_.end(), entry.event.at.seconds,
                                   [](double s, const Entry& x) { return s < x.event.at.seconds; });
        byTime_.insert(it, std::move(entry));
    }
}

void InputScriptPlayer::Clear() {
    // The loop walks a copy because Apply erases the matching entry from held_, which would break
    // iteration over held_ itself.
    for (auto held = held_; auto& e : held)
        Apply(e, false);
    // Pending releases can be dropped unfired, since the loop above has already let go of what is
    // held.
    releases_.clear();
    byFrame_.clear();
    byTime_.clear();
}

namespace {
// What a down half holds: actions, keys, pad buttons and mouse buttons are four kinds of thing.
int Kind(ScriptOp op) {
    switch (op) {
    case ScriptOp::Press:
    case ScriptOp::Hold:
    case ScriptOp::Down:
    case ScriptOp::Up:
        return 0;
    case ScriptOp::KeyPress:
    case ScriptOp::KeyDown:
    case ScriptOp::KeyUp:
        return 1;
    case ScriptOp::PadPress:
    case ScriptOp::PadDown:
    case ScriptOp::PadUp:
        return 2;
    case ScriptOp::Click:
    case ScriptOp::ClickOn:
    case ScriptOp::MouseDown:
    case ScriptOp::MouseUp:
        return 3;
    // Axis, Move, Connect and Disconnect have no down half; Apply returns early on -1, so they
    // never enter held_.
    default:
        return -1;
    }
}
bool SameThing(const ScriptEvent& a, const ScriptEvent& b) {
    // Only the kind is compared, not the op, so an Up of FIRE matches the Press, Hold or Down that
    // pressed it.
    if (Kind(a.op) != Kind(b.op)) return false;
    switch (Kind(a.op)) {
    case 0:
        return a.action == b.action;
    case 1:
        return a.key == b.key;
    case 2:
        return a.pad == b.pad && a.button == b.button;
    case 3:
        return a.mouseButton == b.mouseButton;
    default:
        return false;
    }
}
} // namespace

void InputScriptPlayer::Apply(const ScriptEvent& e, bool down) {
    if (Kind(e.op) < 0) return;
    // Dropping an earlier entry first keeps at most one per thing, so two downs of a key need only
    // one up.
    std::erase_if(held_, [&](const ScriptEvent& h) { return SameThing(h, e); });
    if (down) held_.push_back(e);
    InputService& in = *input_;
    switch (e.op) {
    case ScriptOp::Press:
    case ScriptOp::Hold:
    case ScriptOp::Down:
    case ScriptOp::Up:
        in.SetAction(e.action, down);
        break;
    case ScriptOp::KeyPress:
    case ScriptOp::KeyDown:
    case ScriptOp::KeyUp:
        in.SetKey(e.key, down);
        break;
    case ScriptOp::PadPress:
    case ScriptOp::PadDown:
    case ScriptOp::PadUp:
        in.SetPadButton(e.pad, e.button, down);
        break;
    case ScriptOp::Click:
    case ScriptOp::ClickOn:
    case ScriptOp::MouseDown:
    case ScriptOp::MouseUp:
        in.SetMouseButton(e.mouseButton, down);
        break;
    case ScriptOp::Axis:
    case ScriptOp::Move:
    case ScriptOp::Connect:
    case ScriptOp::Disconnect:
        break;
    }
}

void InputScriptPlayer::Fire(const ScriptEvent& e, Micros since) {
    ++fired_;
    InputService& in = *input_;
    switch (e.op) {
    case ScriptOp::Press:
    case ScriptOp::KeyPress:
    case ScriptOp::PadPress:
        Apply(e, true);
        // Feed handles releases before it fires events, so one queued here stays down until the
        // next Feed.
        releases_.push_back({e, 0, true});
        break;
    case ScriptOp::Hold:
        Apply(e, true);
        // The hold is measured from the poll that fired it, not from the scripted time: fired at
        // 1.516 s with 0.5 s, it ends at the first poll at or after 2.016 s.
        releases_.push_back({e, since + DueMicros(e.seconds), false});
        break;
    case ScriptOp::Down:
    case ScriptOp::KeyDown:
    case ScriptOp::PadDown:
    case ScriptOp::MouseDown:
        Apply(e, true);
        break;
    case ScriptOp::Up:
    case ScriptOp::KeyUp:
    case ScriptOp::PadUp:
    case ScriptOp::MouseUp:
        Apply(e, false);
        break;
    case ScriptOp::Axis:
        in.SetPadAxis(e.pad, e.axis, e.value);
        break;
    case ScriptOp::Move:
        in.SetPointer(e.position);
        break;
    case ScriptOp::Click:
        // The pointer moves before the button goes down, so the press happens at the new position.
        in.SetPointer(e.position);
        Apply(e, true);
        releases_.push_back({e, 0, true});
        break;
    case ScriptOp::ClickOn: {
        // The object is looked up when the click fires, not at load, so it may appear or move
        // while the script runs.
        auto where = LocateOnScreen(e.object);
        if (!where) {
            Log::Warning(fmt::format(
                "input script: no active object named \"{}\" to click on; the click is dropped", e.object));
            break;
        }
        in.SetPointer(*where);
        Apply(e, true);
        releases_.push_back({e, 0, true});
        break;
    }
    case ScriptOp::Connect:
        in.ConnectController(e.controller);
        break;
    case ScriptOp::Disconnect:
        in.DisconnectController(e.controller.id);
        break;
    }
}

void InputScriptPlayer::Feed() {
    const int frame = MainClock().FrameCount() - originFrame_;
    const Micros since = MainClock().Unscaled() - originTime_;

    // Let go first, so a tap followed by a press in the next frame reads as up and down again.
    std::vector<Release> due;
    std::erase_if(releases_, [&](Release& r) {
        if (!r.nextFrame && r.at > since) return false;
        due.push_back(std::move(r));
        return true;
    });
    for (auto& r : due)
        Apply(r.event, false);

    std::vector<Entry> fire;
    // Comparing with <= lets an event that is already late, such as one from Add, fire at this
    // poll.
    while (!byFrame_.empty() && byFrame_.front().event.at.frame <= frame) {
        fire.push_back(std::move(byFrame_.front()));
        byFrame_.pop_front();
    }
    while (!byTime_.empty() && DueMicros(byTime_.front().event.at.seconds) <= since) {
        fire.push_back(std::move(byTime_.front()));
        byTime_.pop_front();
    }
    // The queues were drained one after the other, so sorting restores script order: a time event
    // of order 0 fires before a frame event of order 1, though it was collected second.
    std::ranges::sort(fire, {}, &Entry::order);
    for (auto& entry : fire)
        Fire(entry.event, since);
}

} // namespace Engine
